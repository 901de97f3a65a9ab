/*
 * Checks the search for musical patterns in rows. A music_details holds one pattern with its score
 * and its counts per stroke; a music_set gathers several, builds a tree of nodes from them and
 * matches rows against it. Patterns are added first, then process_rows clears the old counts and
 * runs through the rows with alternating strokes, and count and score read the result. Refused
 * patterns must leave a details object or a set as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ringing/music_details.h"
#include "ringing/music_node.h"
#include "ringing/music_set.h"
#include "ringing/row.h"

namespace {

using ringing::music_details;
using ringing::music_node;
using ringing::music_set;
using ringing::row;

// How often the pattern matches the row, read once as a handstroke.
int countMatches(int bells, const std::string& pattern, const std::string& rowText) {
    music_set set(bells);
    set.add(music_details(pattern, 1));
    const row r(rowText);
    // A pointer to one row and the one after it form a range of a single row.
    set.process_rows(&r, &r + 1);
    return set[0].count(music_details::both_strokes);
}

TEST(MusicDetails, ChecksPatterns) {
    for (const char* bad :
         {"[12", "1]", "[1[2]]", "[1*]", "[?]", "12x", "1I", "!", "[1]]", "12 ", "[[", "]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(music_details::check(bad));
        try {
            music_details details(bad, 1);
            ADD_FAILURE() << "no exception";
        } catch (const music_details::invalid_regex& e) {
            EXPECT_STREQ(e.what(), "Invalid musical expression supplied.");
        }
    }
    // No number of bells is known here, so "12e" passes although it can never match on six. An
    // empty group and an empty pattern are accepted too.
    for (const char* good : {"12e", "[]", "*", "?", "[1234]*[5678]", "*zZ?", "[12][34]", ""}) {
        SCOPED_TRACE(good);
        EXPECT_NO_THROW(music_details(good, 1));
    }
}

TEST(MusicDetails, SetReplacesPatternAndClearsCountsOrChangesNothing) {
    music_details details("12", 2);
    details.increment(music_details::handstroke);
    details.increment(music_details::backstroke);
    details.increment(music_details::backstroke);
    EXPECT_EQ(details.count(music_details::handstroke), 1);
    EXPECT_EQ(details.count(music_details::backstroke), 2);
    EXPECT_EQ(details.count(music_details::both_strokes), 3);
    EXPECT_EQ(details.count(3), 0);
    EXPECT_EQ(details.count(-1), 0);
    // The total is count times score: 3 matches at 2 each.
    EXPECT_EQ(details.total(music_details::both_strokes), 6);
    details.increment(7);  // no such stroke: nothing counted
    EXPECT_EQ(details.count(music_details::both_strokes), 3);

    // The pattern is checked before anything is stored, so the old expression, score and counts
    // all survive the exception.
    EXPECT_THROW(details.set("[1", 5), music_details::invalid_regex);
    EXPECT_EQ(details.expression(), "12");
    EXPECT_EQ(details.score(), 2);
    EXPECT_EQ(details.count(music_details::both_strokes), 3);

    EXPECT_TRUE(details.set("*56", 5));
    EXPECT_EQ(details.expression(), "*56");
    EXPECT_EQ(details.score(), 5);
    EXPECT_EQ(details.count(music_details::both_strokes), 0);
}

// A bell, a question mark and a whole group each take one place and a star none: in "1*[234]*?"
// the 1, the group and the question mark make 3.
TEST(MusicDetails, CountsTheFixedPlacesOfAPattern) {
    EXPECT_EQ(music_details::count_positions(""), 0);
    EXPECT_EQ(music_details::count_positions("*"), 0);
    EXPECT_EQ(music_details::count_positions("*56"), 2);
    EXPECT_EQ(music_details::count_positions("[34]?5"), 3);
    EXPECT_EQ(music_details::count_positions("1*[234]*?"), 3);
    EXPECT_EQ(music_details::count_positions("[]"), 1);
}

TEST(MusicSet, MatchesRowsFromTheLead) {
    struct Case {
        const char* pattern;
        const char* row;
        bool matches;
    };
    // Matching starts at the lead and may stop before the row ends: "12" matches 124365, while
    // "1234567" wants a seventh place. Bells after a star must stand at the back, so "*56" matches
    // 214356 but not 561234. Between bells a star needs something to take: "12*56" finds 34 there,
    // "123*456" finds nothing and fails. At the end it may be empty, as in "123456*". An empty
    // group takes a place that no bell can fill.
    const Case cases[] = {
        {"12", "123456", true},       {"12", "124365", true},       {"12", "213456", false},
        {"?2", "123456", true},       {"?2", "324156", true},       {"?2", "132456", false},
        {"[34]?5", "315246", true},   {"[34]?5", "425136", true},   {"[34]?5", "125346", false},
        {"[34]?5", "314256", false},  {"*56", "123456", true},      {"*56", "214356", true},
        {"*56", "123465", false},     {"*56", "561234", false},     {"1*", "132546", true},
        {"1*", "213456", false},      {"*", "654321", true},        {"", "654321", true},
        {"12e", "123456", false},     {"123456", "123456", true},   {"123456*", "123456", true},
        {"1234567", "123456", false}, {"123*456", "123456", false}, {"12*56", "123456", true},
        {"12*56", "124356", true},    {"12*56", "123465", false},   {"[]", "123456", false},
        {"[]*", "123456", false},     {"?*6", "123456", true},      {"*[56]", "123465", true},
        {"*[56]", "123456", true},    {"*[56]", "123564", false},   {"*5*", "123456", true},
        {"*5*", "512346", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.row);
        // Only whether the pattern matched is compared, not how often.
        EXPECT_EQ(countMatches(6, c.pattern, c.row) > 0, c.matches);
    }
}

TEST(MusicSet, NeverLooksBeyondTheRow) {
    // Rows shorter or longer than the set's stage are matched as far as they go.
    EXPECT_EQ(countMatches(6, "123456", "1234"), 0);
    EXPECT_EQ(countMatches(6, "12", "12345678"), 1);
    EXPECT_EQ(countMatches(6, "1234", ""), 0);
    // A star needs no place, so it matches even a row without bells.
    EXPECT_EQ(countMatches(6, "*", ""), 1);
    // Without a number of bells only the patterns that need no place match.
    EXPECT_EQ(countMatches(0, "*", "123456"), 1);
    EXPECT_EQ(countMatches(0, "1*", "123456"), 0);
}

TEST(MusicSet, PatternsEndingAfterTheLastPlaceOfTheLongestRowsMatch) {
    // The row made from a number is rounds, and its text serves both as pattern and as row.
    const std::string rounds = row(row::max_bells).text();
    EXPECT_EQ(countMatches(row::max_bells, rounds, rounds), 1);
    EXPECT_EQ(countMatches(row::max_bells, rounds + "*", rounds), 1);
    EXPECT_EQ(countMatches(row::max_bells, rounds + "**", rounds), 1);
    EXPECT_EQ(countMatches(row::max_bells, "*" + rounds, rounds), 0);  // a star takes a bell
    // The question mark asks for one place more than the row has.
    EXPECT_EQ(countMatches(row::max_bells, rounds + "?", rounds), 0);
}

TEST(MusicSet, CountsPerStrokeAndScores) {
    music_set set(6);
    set.add(music_details("12*", 1));
    set.add("*56", 3);
    // The checks below index both entries, so the test stops here if one was not added.
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set.bells(), 6);
    // The first and third rows are handstrokes, the others backstrokes. "12*" matches the first
    // and third; "*56" matches the first three; the last row matches neither.
    const std::vector<row> rows{row("123456"), row("214356"), row("124356"), row("213465")};

    set.process_rows(rows.begin(), rows.end());
    EXPECT_EQ(set[0].count(music_details::handstroke), 2);
    EXPECT_EQ(set[0].count(music_details::backstroke), 0);
    EXPECT_EQ(set[1].count(music_details::handstroke), 2);
    EXPECT_EQ(set[1].count(music_details::backstroke), 1);
    // Two matches of score 1 and two of score 3 give 8; the single backstroke match of "*56" adds
    // 3, which makes 11 for both.
    EXPECT_EQ(set.score(music_details::handstroke), 2 + 2 * 3);
    EXPECT_EQ(set.score(music_details::backstroke), 3);
    EXPECT_EQ(set.score(music_details::both_strokes), 11);
    EXPECT_EQ(set.score(9), 0);

    // Processing again starts the counts afresh; here the first row is a backstroke.
    set.process_rows(rows.begin(), rows.end(), true);
    // Only the strokes have changed places, so the sum of both is again 11.
    EXPECT_EQ(set[0].count(music_details::handstroke), 0);
    EXPECT_EQ(set[0].count(music_details::backstroke), 2);
    EXPECT_EQ(set.score(music_details::both_strokes), 11);

    // An empty range still clears the counts of the run before.
    set.process_rows(rows.begin(), rows.begin());
    EXPECT_EQ(set.score(music_details::both_strokes), 0);
}

TEST(MusicSet, OnePatternOfScoreOneScoresOneForAMatchingRow) {
    for (const auto& [text, expected] : {std::pair{"123456", 1}, std::pair{"213456", 0}}) {
        music_set set(6);
        set.add(music_details("1*", 1));
        const row r(text);
        set.process_rows(&r, &r + 1, false);
        EXPECT_EQ(set.score(music_details::both_strokes), expected) << text;
    }
}

TEST(MusicSet, PatternsNeedingTooManyNodesAreRefusedAndLeaveTheSetAsItWas) {
    music_set set(33);
    set.add("1*", 1);
    try {
        // One star before a bell already costs a node for each place, as "*Z" shows below; here 17
        // stars stand around 16 bells.
        set.add("*1*2*3*4*5*6*7*8*9*0*E*T*A*B*C*D*", 1);
        ADD_FAILURE() << "no exception";
    } catch (const music_node::memory_error& e) {
        EXPECT_STREQ(e.what(), "Not enough memory to allocate to music_node item");
    }
    ASSERT_EQ(set.size(), 1u);
    // Adding must still work after the refusal, and the pattern gets the index after "1*".
    set.add("*Z", 1);
    ASSERT_EQ(set.size(), 2u);
    // Rounds on 33 has 1 at the lead and Z at the back, so both patterns match once.
    const row r(33);
    set.process_rows(&r, &r + 1);
    EXPECT_EQ(set[0].count(music_details::both_strokes), 1);
    EXPECT_EQ(set[1].count(music_details::both_strokes), 1);
    // Only the two patterns' own nodes are left: the lead for "1*", 33 places for "*Z".
    EXPECT_EQ(set.root().children().size(), 2u);
}

TEST(MusicSet, LongPatternsAreReadInOnePass) {
    const std::string anyBells(200000, '?');
    // The pattern asks for 200000 places and the row has six, so it cannot match.
    EXPECT_EQ(countMatches(6, anyBells, "123456"), 0);
    // With stars instead of question marks the same length is refused with an exception.
    EXPECT_THROW(countMatches(6, "1" + std::string(200000, '*'), "123456"),
                 music_node::memory_error);
    std::string groups;
    // Each group takes one place, so these ask for 50000 places after the star.
    for (int i = 0; i < 50000; ++i) groups += "[12]";
    EXPECT_EQ(countMatches(6, "*" + groups, "123456"), 0);
}

}  // namespace
