/*
 * Checks how a change is read from place notation for a number of bells, and how it is written
 * back. Reading yields the pairs that swap, with places that are implied filled in, and text gives
 * the complete places. Bad places raise change::invalid, while characters that are no bell raise
 * bell::invalid.
 */
#include "ringing/change.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using ringing::bell;
using ringing::change;

// Copies the swaps into plain ints so that gtest can compare and print them.
std::vector<int> swapsOf(const change& c) {
    return {c.swaps().begin(), c.swaps().end()};
}

struct ChangeCase {
    int bells;
    const char* notation;
    // The first place of each swapping pair, counted from 0: {1, 3} swaps the second bell with the
    // third and the fourth with the fifth.
    std::vector<int> swaps;
    const char* text;
};

TEST(Change, ReadsPlacesAndFillsImpliedOnes) {
    // Places left over at either end are filled in. For "3" on six, the first two bells swap, the
    // third stays, the next two swap, and the sixth has no partner, so the text is "36". For "4"
    // the first is left alone in the same way, giving "14". A cross on an odd stage leaves the
    // last place.
    const ChangeCase cases[] = {
        {6, "1", {1, 3}, "16"},
        {6, "2", {2, 4}, "12"},
        {6, "4", {1, 4}, "14"},
        {6, "3", {0, 3}, "36"},
        {6, "X", {0, 2, 4}, ""},
        {6, "x", {0, 2, 4}, ""},
        {6, "-", {0, 2, 4}, ""},
        {6, "14", {1, 4}, "14"},
        {6, "16", {1, 3}, "16"},
        {6, "6", {1, 3}, "16"},
        {6, "5", {0, 2}, "56"},
        {6, "12", {2, 4}, "12"},
        {6, "123456", {}, "123456"},
        {5, "X", {0, 2}, "5"},
        {5, "1", {1, 3}, "1"},
        {5, "3", {0, 3}, "3"},
        {5, "125", {2}, "125"},
        {2, "X", {0}, ""},
        {1, "X", {}, "1"},
        {1, "1", {}, "1"},
        {0, "", {}, ""},
        {0, "x", {}, ""},
        {12, "1t", {1, 3, 5, 7, 9}, "1T"},
        {12, "10et", {1, 3, 5, 7}, "10ET"},
        {33, "1", {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31}, "1"},
        {33, "X", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}, "Z"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bells) + " " + c.notation);
        const change ch(c.bells, c.notation);
        EXPECT_EQ(ch.bells(), c.bells);
        EXPECT_EQ(swapsOf(ch), c.swaps);
        EXPECT_EQ(ch.text(), c.text);
    }
}

TEST(Change, ReadsFromEveryStringForm) {
    const std::string text = "14";
    EXPECT_EQ(change(6, text), change(6, "14"));
    EXPECT_EQ(change(6, std::string_view(text)), change(6, "14"));
    EXPECT_NE(change(6, "14"), change(6, "16"));
    // The number of bells is part of a change, so crosses on six and eight differ.
    EXPECT_NE(change(6, "X"), change(8, "X"));
    EXPECT_EQ(change(), change(0, ""));
}

TEST(Change, MalformedPlacesThrowWithTheirText) {
    struct Case {
        int bells;
        const char* notation;
        const char* message;
    };
    // The places between two given ones must pair off. "1E" on twelve leaves the nine from 2 to
    // 10, and "1Z" on 33 leaves 31, both odd; on eight there is no eleventh place at all. With no
    // text the message names none, even for 40 bells.
    const Case cases[] = {
        {6, "13", "The change '13' was invalid"},    // second place alone between two
        {6, "21", "The change '21' was invalid"},    // descending
        {6, "11", "The change '11' was invalid"},    // a place twice
        {6, "7", "The change '7' was invalid"},      // no seventh on six
        {6, "", "The change supplied was invalid"},  // nothing to read
        {8, "1E", "The change '1E' was invalid"},
        {12, "1E", "The change '1E' was invalid"},
        {33, "1Z", "The change '1Z' was invalid"},
        {1, "2", "The change '2' was invalid"},
        {0, "1", "The change '1' was invalid"},
        {34, "X", "The change 'X' was invalid"},  // more bells than any row holds
        {-1, "X", "The change 'X' was invalid"},
        {40, "", "The change supplied was invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bells) + " " + c.notation);
        try {
            change(c.bells, c.notation);
            ADD_FAILURE() << "no exception";
        } catch (const change::invalid& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Change, CharactersThatAreNoBellThrowBellInvalid) {
    EXPECT_THROW(change(6, "1I"), bell::invalid);
    EXPECT_THROW(change(6, "!"), bell::invalid);
    EXPECT_THROW(change(6, "xx"), bell::invalid);  // a cross only stands alone
    EXPECT_THROW(change(6, "1 4"), bell::invalid);
}

TEST(Change, NullTextReadsAsEmpty) {
    // Empty text is a valid change only for no bells; six bells need something to read.
    EXPECT_EQ(change(0, static_cast<const char*>(nullptr)), change());
    EXPECT_THROW(change(6, static_cast<const char*>(nullptr)), change::invalid);
}

TEST(Change, StreamsAsItsText) {
    std::ostringstream out;
    // A cross on eight bells has an empty text, so the two dots stand side by side.
    out << change(8, "18") << '.' << change(8, "X") << '.' << change(7, "7");
    EXPECT_EQ(out.str(), "18..7");
}

}  // namespace
