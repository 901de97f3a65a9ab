/*
 * Fixes how a row is built, read from text, multiplied, compared, hashed and written. Most cases
 * go through text: a row is read from symbols, worked on, and its text compared with the expected
 * one. Bells and places count from 0 inside a row, while the symbols start at 1.
 */
#include "ringing/row.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <unordered_set>

#include "ringing/change.h"

namespace {

using ringing::bell;
using ringing::change;
using ringing::row;

TEST(Row, RoundsOnNBells) {
    EXPECT_EQ(row(6).text(), "123456");
    EXPECT_TRUE(row(6).is_rounds());
    EXPECT_EQ(row::rounds(12).text(), "1234567890ET");
    EXPECT_EQ(row(33).text(), std::string(bell::symbols));
    EXPECT_EQ(row(33).bells(), 33);

    const row none(0);
    EXPECT_EQ(none.bells(), 0);
    EXPECT_TRUE(none.is_rounds());
    EXPECT_EQ(none.text(), "");
    EXPECT_EQ(none, row());
    EXPECT_EQ(none, row(""));
}

TEST(Row, RoundsBeyondTheLargestStageThrows) {
    // The values -1 and 34 lie just outside the accepted range of 0 to 33.
    for (const int n : {-1, 34, 1000}) {
        try {
            row r(n);
            ADD_FAILURE() << n;
        } catch (const row::invalid& e) {
            EXPECT_STREQ(e.what(), "The row supplied was invalid");
        }
    }
}

TEST(Row, ReadsPermutationsFromText) {
    const row r("1243");
    EXPECT_EQ(r.bells(), 4);
    // The symbol 4 is bell number 3, and it stands in the third place, which has index 2.
    EXPECT_EQ(r[2], 3);
    EXPECT_EQ(r.at(3), 2);
    EXPECT_FALSE(r.is_rounds());
    EXPECT_EQ(r.text(), "1243");
    EXPECT_EQ(row("21436587e0t9").text(), "21436587E0T9");
    EXPECT_EQ(row(std::string("2143")), row("2143"));
    EXPECT_THROW(static_cast<void>(r.at(4)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(r.at(-1)), std::out_of_range);
}

TEST(Row, TextsThatAreNoPermutationThrowQuotingTheText) {
    // All 33 symbols and a repeated 1 make 34, one more than the largest stage.
    const std::string tooLong = std::string(bell::symbols) + "1";
    for (const std::string& text :
         {std::string("1233"), std::string("1245"), std::string("2"), std::string("11"), tooLong}) {
        SCOPED_TRACE(text);
        try {
            row r(text);
            ADD_FAILURE() << "no exception";
        } catch (const row::invalid& e) {
            EXPECT_EQ(e.what(), "The row '" + text + "' was invalid");
        }
    }
    EXPECT_THROW(row("12!4"), bell::invalid);
    EXPECT_THROW(row("12x"), bell::invalid);
    // Every character is read as a bell first, even in a text far too long.
    EXPECT_THROW(row(std::string(40, '1') + "!"), bell::invalid);
}

TEST(Row, FailedAssignmentLeavesTheRowAsItWas) {
    row r("2143");
    // Each assignment fails in a different way, the first as a row and the second at a single
    // bell, and neither may leave part of the new text in r.
    EXPECT_THROW(r = "1233", row::invalid);
    EXPECT_THROW(r = std::string("12I"), bell::invalid);
    EXPECT_EQ(r.text(), "2143");
    r = "321";
    EXPECT_EQ(r.text(), "321");
}

TEST(Row, MultipliesWithTheShorterRowExtendedByRounds) {
    struct Case {
        const char* a;
        const char* b;
        const char* product;
    };
    // Place i of a * b holds the bell that a has at place b[i]. For 2143 * 1324, b reads places 0,
    // 2, 1, 3 of a and gives 2413.
    const Case cases[] = {
        {"2143", "1324", "2413"},   {"12", "2143", "2143"}, {"2143", "12", "2143"},
        {"21", "1243", "2143"},     {"231", "231", "312"},  {"2143", "2143", "1234"},
        {"", "312", "312"},         {"312", "", "312"},     {"", "", ""},
        {"654321", "21", "564321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " * " + c.b);
        EXPECT_EQ((row(c.a) * row(c.b)).text(), c.product);
        row inPlace(c.a);
        inPlace *= row(c.b);
        EXPECT_EQ(inPlace.text(), c.product);
    }
    // Here the row being written is also the one being read, so places already replaced must not
    // feed into later ones.
    row self("231");
    self *= self;
    EXPECT_EQ(self.text(), "312");
}

TEST(Row, AppliesChangesExtendingTheRowFirst) {
    EXPECT_EQ((row() * change(6, "X")).text(), "214365");
    // The row is first filled up to 132456, and then the pairs are swapped to give 314265.
    EXPECT_EQ((row("132") * change(6, "X")).text(), "314265");
    EXPECT_EQ((row(6) * change(6, "14")).text(), "132465");
    // A change on fewer bells leaves the back bells where they are.
    EXPECT_EQ((row(6) * change(4, "1")).text(), "132456");
    EXPECT_EQ((row(5) * change(5, "X")).text(), "21435");
    EXPECT_EQ((row("21") * change()).text(), "21");
    EXPECT_EQ((row() * change()).text(), "");

    row r(4);
    r *= change(4, "X");
    // The X turns 1234 into 2143, and 14 then swaps only the middle pair, giving 2413.
    r *= change(4, "14");
    EXPECT_EQ(r.text(), "2413");
}

TEST(Row, ComparesPlaceByPlaceByBellNumber) {
    EXPECT_EQ(row("1243"), row("1243"));
    EXPECT_NE(row("12"), row("123"));
    EXPECT_LT(row("12"), row("123"));
    EXPECT_LT(row("1234"), row("1243"));
    EXPECT_LT(row("1243"), row("2134"));
    EXPECT_LT(row(""), row("1"));
    // By bell number, not by symbol: the tenth (0) comes after the ninth (9).
    EXPECT_LT(row("1234567890"), row("1234567809"));
    EXPECT_FALSE(row("2134") < row("2134"));

    std::multimap<row, int> table;
    table.emplace(row("2134"), 1);
    table.emplace(row("1234"), 2);
    table.emplace(row("2134"), 3);
    EXPECT_EQ(table.count(row("2134")), 2u);
    // The smallest key comes first, so the entry for 1234 leads although it was added second.
    EXPECT_EQ(table.begin()->second, 2);
}

TEST(Row, HashesEqualRowsAlike) {
    // The repeated 1234 is kept once. The row 12 stays apart from 1234, although it begins alike.
    std::unordered_set<row> rows{row("1234"), row("2143"), row("1234"), row("12")};
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows.contains(row("2143")));
}

TEST(Row, StreamsAsItsText) {
    std::ostringstream out;
    // The bars show that a row of no bells writes nothing at all.
    out << row("2143") << '|' << row() << '|';
    EXPECT_EQ(out.str(), "2143||");
}

}  // namespace
