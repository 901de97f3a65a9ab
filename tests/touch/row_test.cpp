/*
 * Checks how changes, written as single characters, turn a row of bells into the next, and how
 * rows are printed, parsed and matched. A RowSettings carries the stage and the table of changes:
 * a character is looked up there, the change found is applied to a row, and the result is compared
 * as text. parseChange adds what it reads to the table of the settings passed in, so a test uses
 * the same settings object for parsing and for the later lookups.
 */
#include "touch/row.h"

#include <gtest/gtest.h>

#include <string>

#include "touch/change_table.h"
#include "touch/row_settings.h"
#include "touch/touch_error.h"

namespace {

RowSettings stage(int bells) {
    RowSettings settings;
    settings.setBells(bells);
    return settings;
}

// Starts from rounds, so the text shows directly which bells the change swaps: 'p' on seven swaps
// 1-2, 3-4 and 5-6, leaves 7 and gives 2143657. A character missing from the table throws out of
// lookup.
std::string afterChange(const RowSettings& settings, char change) {
    return Row().multiply(settings.changes().lookup(change)).text(settings);
}

TEST(ChangeTable, StandardChangesOnOddAndEvenStages) {
    struct Case {
        int bells;
        char change;
        const char* row;  // rounds after the change
    };
    // The same character can mean a different change on odd and even stages: 'b' on seven leaves
    // only 5 in its place, but on eight it leaves both 7 and 8.
    const Case cases[] = {
        {7, 'p', " 2143657"},  // 7ths place
        {7, 'b', " 2143576"},  // 5ths place
        {7, 's', " 2143567"},  // 5ths, 6ths and 7ths
        {7, '1', " 1325476"},  {7, '3', " 2135476"},  {7, '2', " 1235476"},  {7, 'h', " 1324567"},
        {7, 'x', " 1243657"},  {7, 'z', " 1325467"},  {8, 'p', " 21436587"},  // all change
        {8, 'b', " 21436578"}, {8, 's', " 21436578"},                         // 7ths and 8ths
        {8, '1', " 13254768"}, {8, '3', " 21354768"}, {8, 'x', " 12436587"}, {6, '5', " 214356"},
    };
    for (const Case& c : cases) {
        const RowSettings settings = stage(c.bells);
        EXPECT_EQ(afterChange(settings, c.change), c.row) << c.change << " on " << c.bells;
    }
}

TEST(ChangeTable, UnknownCharacterIsABadPlace) {
    const RowSettings settings = stage(7);
    try {
        settings.changes().lookup('q');
        FAIL() << "no error";
    } catch (const TouchError& error) {
        EXPECT_STREQ(error.what(), "Bad place: q");
    }
}

TEST(ChangeTable, ParsedPlaceNotationGetsNewCharactersAndReusesEqualChanges) {
    RowSettings settings = stage(6);
    struct Case {
        const char* notation;
        const char* row;
    };
    // Bells not named in the notation swap in pairs from the left, and one without a partner
    // stays: 2 gives 124365 because 1 has nothing to swap with, and 3 gives 213546 because 6 is
    // left over.
    const Case cases[] = {
        {"14", " 132465"}, {"x", " 214365"}, {"-", " 214365"},
        {"2", " 124365"},  {"3", " 213546"}, {"16", " 132546"},
    };
    for (const Case& c : cases) {
        std::string_view cursor = c.notation;
        const char change = parseChange(settings, cursor);
        EXPECT_TRUE(cursor.empty());
        EXPECT_EQ(afterChange(settings, change), c.row) << c.notation;
    }
    // x is all change on six bells, which is the standard plain six end 'p'.
    std::string_view cross = "x";
    EXPECT_EQ(parseChange(settings, cross), 'p');
    std::string_view first = "14";
    const char fourteen = parseChange(settings, first);
    EXPECT_EQ(fourteen, 'J');
    std::string_view again = "..14.";
    // The dots in front are skipped and reading stops after 14, which leaves the last dot. Parsing
    // that dot finds no change and returns 0, the value that ends a parsing loop.
    EXPECT_EQ(parseChange(settings, again), fourteen);
    EXPECT_EQ(again, ".");
    EXPECT_EQ(parseChange(settings, again), 0);
}

TEST(ChangeTable, PlacesBeyondTheStageLeaveTheRowAPermutation) {
    RowSettings settings = stage(6);
    std::string_view beyond = "18";
    const char change = parseChange(settings, beyond);
    const std::string row = afterChange(settings, change);
    // Seven characters are the leading blank and six bells, so finding each bell below shows that
    // none was lost or doubled. Which row results is left open.
    EXPECT_EQ(row.size(), 7u);
    for (char bell : std::string("123456")) EXPECT_NE(row.find(bell), std::string::npos) << row;
}

TEST(ChangeTable, NewChangesNeverShadowTheStandardOnes) {
    RowSettings settings = stage(12);
    // Enough different changes to reach the codes of the standard letters.
    const char* notations[] = {"12",   "14",   "16",   "18",   "10",   "1T",   "34",
                               "36",   "38",   "30",   "3T",   "56",   "58",   "50",
                               "5T",   "78",   "70",   "7T",   "90",   "9T",   "1234",
                               "1236", "1238", "1230", "123T", "1256", "1258", "1250",
                               "125T", "1278", "1270", "127T", "1290", "129T"};
    for (const char* notation : notations) {
        std::string_view cursor = notation;
        const char change = parseChange(settings, cursor);
        EXPECT_NE(change, 'b');
        EXPECT_NE(change, 'p');
        EXPECT_NE(change, 's');
    }
    // On twelve bells 'b' must still leave E and T, the eleventh and twelfth, in place and swap
    // the pairs below them.
    EXPECT_EQ(afterChange(settings, 'b'), " 2143658709ET");
}

TEST(Row, TextBlanksTrailingBellsAgainstThePreviousRow) {
    const RowSettings seven = stage(7);
    EXPECT_EQ(Row().text(seven), " 1234567");
    // On seven bells either the last three are blanked or none.
    const Row a = *Row::fromSymbols(seven, "2134567");
    const Row b = *Row::fromSymbols(seven, "1324567");
    // Bells 4567 agree in both rows, but 4 is still printed since only the last three may be
    // blanked.
    EXPECT_EQ(a.text(seven, &b), " 2134   ");
    const Row c = *Row::fromSymbols(seven, "2134576");
    EXPECT_EQ(c.text(seven, &b), " 2134576");
    const Row d = *Row::fromSymbols(seven, "2134657");
    EXPECT_EQ(d.text(seven, &b), " 2134657");

    const RowSettings eight = stage(8);
    const Row e = *Row::fromSymbols(eight, "21345678");
    const Row f = *Row::fromSymbols(eight, "13245678");
    EXPECT_EQ(e.text(eight, &f), " 213456  ");
    const Row g = *Row::fromSymbols(eight, "21345687");
    EXPECT_EQ(g.text(eight, &f), " 21345687");

    const RowSettings eleven = stage(11);
    const Row h = *Row::fromSymbols(eleven, "2134567890E");
    const Row i = *Row::fromSymbols(eleven, "1324567809E");
    // Blanking must reach the end of the row: 9 and 0 are exchanged here, so the equal bells
    // before them are printed too.
    EXPECT_EQ(h.text(eleven, &i), " 2134567890E");
    const Row j = *Row::fromSymbols(eleven, "1324567890E");
    EXPECT_EQ(h.text(eleven, &j), " 2134       ");
    // The text may start later (the treble left out).
    EXPECT_EQ(h.text(eleven, &j, 1), " 134       ");
}

TEST(Row, SymbolsFollowTheStage) {
    const RowSettings ten = stage(10);
    EXPECT_EQ(Row().text(ten), " 1234567890");
    // A separate object, because settings that have used the long symbols print the tenth bell as
    // A, where new ones print 0.
    RowSettings settings;
    settings.setBells(17);
    EXPECT_EQ(Row().text(settings), " 123456789ABCDEFGH");
    // Within one proof the long set stays once it was used.
    settings.setBells(10);
    EXPECT_EQ(Row().text(settings), " 123456789A");
}

TEST(Row, ARunOfChangesRingsAsEachChangeInTurn) {
    // From a row other than rounds, on stages up to the most a row holds, with changes
    // of every kind; an empty run leaves the row alone.
    for (const int bells : {5, 6, 11, 16, 35}) {
        RowSettings settings = stage(bells);
        std::string_view notation = "x.14.1234.3";
        std::string changes = "p1b3sxhz2";
        while (const char change = parseChange(settings, notation)) changes += change;
        // Both ways of ringing look characters up in this table, so the parsed ones must be in it
        // before the run starts.
        const ChangeTable& table = settings.changes();
        const Row start = Row::fromChanges(table, "3b1", bells);
        Row oneByOne = start;
        for (const char change : changes) oneByOne.applyInPlace(table.lookup(change), bells);
        Row atOnce = start;
        atOnce.applyInPlace(table, changes, bells);
        EXPECT_EQ(atOnce.text(settings), oneByOne.text(settings)) << bells << " bells";
        EXPECT_TRUE(atOnce == oneByOne) << bells << " bells";
        atOnce.applyInPlace(table, "", bells);
        EXPECT_TRUE(atOnce == oneByOne) << bells << " bells";
    }
    // The longest row text: every symbol of the long set.
    EXPECT_EQ(Row().text(stage(35)), " 123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST(Row, MatchesPatternsWithWildPlaces) {
    const RowSettings eight = stage(8);
    const Row row = *Row::fromSymbols(eight, "13572468");
    EXPECT_TRUE(row.matches(eight, "13572468"));
    EXPECT_TRUE(row.matches(eight, "1357xxxx"));
    EXPECT_TRUE(row.matches(eight, "xxxxxxxx"));
    EXPECT_FALSE(row.matches(eight, "xxxx8642"));
    EXPECT_FALSE(row.matches(eight, "1357"));
    // Too few symbols or an unknown one give an empty optional, so the dereferences elsewhere rely
    // on literals that are full rows.
    EXPECT_FALSE(Row::fromSymbols(eight, "1357246").has_value());
    EXPECT_FALSE(Row::fromSymbols(eight, "1357246Q").has_value());
}

TEST(RowSettings, StageLimits) {
    RowSettings settings;
    EXPECT_NO_THROW(settings.setBells(35));
    EXPECT_NO_THROW(settings.setBells(2));
    try {
        settings.setBells(36);
        FAIL();
    } catch (const TouchError& error) {
        EXPECT_STREQ(error.what(), "Too many bells");
    }
    EXPECT_THROW(settings.setBells(1), TouchError);
    EXPECT_THROW(settings.setBells(0), TouchError);
    // A refused stage leaves the last accepted one, 2, in force.
    EXPECT_EQ(settings.bells(), 2);
}

}  // namespace
