/*
 * Checks read_place_notation, which turns the text for a number of bells into a list of changes.
 * Commas part the text into blocks; one that starts with & is read forwards and then backwards,
 * others are taken as they stand. One form returns a vector, the other reads any iterator range
 * and appends through an output iterator. At the end whole methods are rung by applying the
 * changes to a row until it comes round.
 */
#include "ringing/place_notation.h"

#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "ringing/row.h"

namespace {

using ringing::bell;
using ringing::change;
using ringing::read_place_notation;
using ringing::row;
namespace place_notation = ringing::place_notation;

// Builds the expected list with one notation per change, so that it does not depend on the reader
// under test.
std::vector<change> changes(int n, std::initializer_list<const char*> notations) {
    std::vector<change> out;
    for (const char* notation : notations) out.emplace_back(n, notation);
    return out;
}

TEST(PlaceNotation, ReadsBlocksCrossesAndSeparators) {
    struct Case {
        const char* name;
        int bells;
        const char* text;
        std::vector<change> expected;
    };
    // A symmetric block does not repeat its last change when it turns: "&-1-1-1" has 6 changes and
    // gives 6 + 5 = 11, and the plain block "2" adds the twelfth. A single change thus stays
    // single. Crosses need no separator beside them, other neighbouring changes need a dot or a
    // blank.
    const Case cases[] = {
        {"symmetric block and lead end", 6, "&-1-1-1,2",
         changes(6, {"X", "16", "X", "16", "X", "16", "X", "16", "X", "16", "X", "12"})},
        {"symmetric block turns on its last change", 4, "&x1x1x1",
         changes(4, {"X", "1", "X", "1", "X", "1", "X", "1", "X", "1", "X"})},
        {"dots", 6, "x.14.x.14", changes(6, {"X", "14", "X", "14"})},
        {"crosses part places", 6, "x14x14", changes(6, {"X", "14", "X", "14"})},
        {"blanks", 6, "x 14 x 14", changes(6, {"X", "14", "X", "14"})},
        {"dots among blanks", 6, " x . 14\t.\nx ", changes(6, {"X", "14", "X"})},
        {"every cross symbol", 6, "-xX", changes(6, {"X", "X", "X"})},
        {"cross on an odd stage makes the back place", 5, "x", changes(5, {"5"})},
        {"plus block", 6, "+x14", changes(6, {"X", "14"})},
        {"plus and dot", 6, "+.x.14", changes(6, {"X", "14"})},
        {"symmetric block after a separator", 6, "& . x16", changes(6, {"X", "16", "X"})},
        {"single change symmetric", 6, "&14", changes(6, {"14"})},
        {"lower-case places", 12, "1t", changes(12, {"1T"})},
        {"lower-case T next to a cross", 12, "x1tx", changes(12, {"X", "1T", "X"})},
        {"two plain blocks", 8, "x18,+18", changes(8, {"X", "18", "18"})},
        {"blank after a comma", 8, "&x18, 12", changes(8, {"X", "18", "X", "12"})},
        {"empty", 6, "", {}},
        {"white space only", 6, " \t\n ", {}},
        {"ampersand only", 6, "&", {}},
        {"commas only", 6, ",,", {}},
        {"empty blocks between", 6, "x,,14", changes(6, {"X", "14"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_place_notation(c.bells, c.text), c.expected);
    }
}

TEST(PlaceNotation, CharactersOutOfPlaceThrow) {
    // Only one dot may stand between changes or after the opening sign, with blanks around it at
    // will, and none may open a block without a sign. The signs & and + belong at the start of a
    // block.
    for (const char* text :
         {"x..14", "x!14", "14&x", "x+14", "1.2..3", "., x", "x;14", "&..x", "14 \xe9"}) {
        SCOPED_TRACE(text);
        try {
            read_place_notation(6, text);
            ADD_FAILURE() << "no exception";
        } catch (const place_notation::invalid& e) {
            EXPECT_STREQ(e.what(), "The place notation supplied was invalid");
        }
    }
}

TEST(PlaceNotation, BadChangesPassTheirOwnErrorsOn) {
    try {
        // The characters are fine for the reader, so it is the change that objects, and its
        // message names only "13" and not the whole text.
        read_place_notation(6, "x13x");
        ADD_FAILURE() << "no exception";
    } catch (const change::invalid& e) {
        EXPECT_STREQ(e.what(), "The change '13' was invalid");
    }
    EXPECT_THROW(read_place_notation(6, "7"), change::invalid);
    EXPECT_THROW(read_place_notation(6, "1I"), bell::invalid);
    // A letter is taken as a place and fails as a bell, unlike '!' or ';', which the reader itself
    // refuses.
    EXPECT_THROW(read_place_notation(6, "x1o"), bell::invalid);
}

TEST(PlaceNotation, AppendsThroughAnyIteratorsAndKeepsBlocksReadBeforeAnError) {
    const std::string text = "&x16,12";
    // The list already holds a change, which must stay in front of those read.
    std::list<change> out{change(6, "14")};
    read_place_notation(6, text.begin(), text.end(), std::back_inserter(out));
    const std::vector<change> expected = changes(6, {"14", "X", "16", "X", "12"});
    EXPECT_EQ(std::vector<change>(out.begin(), out.end()), expected);

    // A list has no random access, so the reader must get by with stepping through the characters.
    const std::list<char> spelled{'x', '1', '4'};
    std::vector<change> fromList;
    read_place_notation(6, spelled.begin(), spelled.end(), std::back_inserter(fromList));
    EXPECT_EQ(fromList, changes(6, {"X", "14"}));

    const char bad[] = "x14,x!";
    std::vector<change> partial;
    // The size of the array counts the closing NUL, which must not be read as notation.
    EXPECT_THROW(read_place_notation(6, bad, bad + sizeof bad - 1, std::back_inserter(partial)),
                 place_notation::invalid);
    // The second block failed at the '!', but the cross read before it has been passed on too.
    EXPECT_EQ(partial, changes(6, {"X", "14", "X"}));
}

// Rings the plain course of a method from its lead and checks it: the number of leads, no
// row twice, and the first lead head.
void expectPlainCourse(int bells, const char* notation, int leads, const char* leadHead) {
    SCOPED_TRACE(notation);
    const std::vector<change> lead = read_place_notation(bells, notation);
    std::set<row> seen;
    // Starts as rounds, which is not put into seen; it gets there only as the last row of the
    // course.
    row r(bells);
    int leadsRung = 0;
    do {
        for (const change& c : lead) {
            r *= c;
            // insert reports false when the row was already there, that is, when the method rings
            // a row twice.
            EXPECT_TRUE(seen.insert(r).second) << r;
        }
        if (++leadsRung == 1) {
            // The lead head is the row at the end of the first lead.
            EXPECT_EQ(r.text(), leadHead);
        }
    } while (!r.is_rounds() && leadsRung < 100);
    EXPECT_EQ(leadsRung, leads);
    // Counts the rows once more as a whole: the first method below has leads of 12 changes and 5
    // leads, so 60 different rows.
    EXPECT_EQ(seen.size(), lead.size() * static_cast<std::size_t>(leads));
}

// The limit of 100 leads in the helper ends the loop even if a wrongly read method never comes
// round. The four methods cover an odd stage, places such as 1258 with four bells, and the symbols
// T, E and 0 on twelve.
TEST(PlaceNotation, MethodsComeRoundTrue) {
    expectPlainCourse(6, "&x16x16x16,12", 5, "135264");
    expectPlainCourse(5, "&5.1.5.1.5,125", 4, "13524");
    expectPlainCourse(8, "&x38x14x1258x36x14x58x16x78,12", 7, "15738264");
    expectPlainCourse(12, "&x1Tx1Tx1Tx1Tx1Tx1T,12", 11, "13527496E8T0");
}

}  // namespace
