/*
 * Parses small music files held as strings with MusicList::load and checks the items kept for each
 * stage, then the line that report writes for the rows of a RowStore. Most parsing cases compare
 * one string, since itemsOf flattens a stage's items. The report cases put rounds first in the
 * store and again at the end of the touch, because rows after its return do not count. The last
 * case sets the shared loaded list and clears it again.
 */
#include "touch/music_list.h"

#include <gtest/gtest.h>

#include <sstream>

#include "output/stream.h"
#include "touch/row_settings.h"
#include "touch/row_store.h"

namespace {

MusicList listOf(const std::string& file) {
    std::istringstream in(file);
    return MusicList::load(in);
}

// Items of a stage as "name/threshold/possible/patterns,..." lines.
std::string itemsOf(const MusicList& list, int bells) {
    const auto* items = list.section(bells);
    // A stage without a section gives "none" and a section without items gives "", so the tests
    // can tell the two apart.
    if (items == nullptr) return "none";
    std::string text;
    for (const auto& item : *items) {
        text += item->name + "/" + std::to_string(item->threshold) + "/" +
                std::to_string(item->possible) + "/";
        for (const std::string& pattern : item->patterns) text += pattern + ",";
        text += "\n";
    }
    return text;
}

TEST(MusicList, ReadsSectionsAndItems) {
    const MusicList list = listOf(
        "Music for the tower\n"
        "#8\n"
        "\"Queens\" 1 13572468\n"
        "\"Backrounds\" 1 87654321 1234567\n"  // a word of the wrong length is ignored
        "#6\n"
        "\"Front\" 0 1xxxxx\n"
        "#8\n"
        "\"Tittums\" 1 15263748\n");
    // The second #8 heading adds to the first section instead of replacing it. Backrounds has one
    // possible row because its seven-bell word was dropped.
    EXPECT_EQ(itemsOf(list, 8),
              "Queens/1/1/13572468,\nBackrounds/1/1/87654321,\nTittums/1/1/15263748,\n");
    // Five wild places and more stay a pattern matched against every row.
    EXPECT_EQ(itemsOf(list, 6), "Front/0/120/1xxxxx,\n");
    EXPECT_EQ(itemsOf(list, 7), "none");
}

TEST(MusicList, SpellsOutFewWildPlaces) {
    const MusicList list =
        listOf("#8\n\"Little bell runs\" 2 5678xxxx 8765xxxx\n\"Run\" 1 x2345678\n");
    const auto* items = list.section(8);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0]->patterns.size(), 48u);
    // Each word leaves four bells for four wild places, 4! = 24 rows, so the two words make 48.
    EXPECT_EQ((*items)[0]->possible, 48);
    EXPECT_EQ((*items)[0]->patterns.front(), "56781234");
    EXPECT_EQ((*items)[0]->patterns[1], "56781243");
    EXPECT_EQ((*items)[1]->patterns, std::vector<std::string>{"12345678"});
    // A wild word whose known bells repeat describes rows that cannot occur.
    const MusicList repeats = listOf("#4\n\"Odd\" 0 11xx\n");
    // The count stays at 2, the orders of two wild places, though no pattern is kept.
    EXPECT_EQ(itemsOf(repeats, 4), "Odd/0/2/\n");
}

TEST(MusicList, LinesCarryOnAfterATrailingBlank) {
    const MusicList list = listOf("#6\n\"A\" 1 123456 \n654321\n\"B\" 1 \n\"C\" 1 213456\n");
    // The blank after B's threshold carries B on to the next line, where "C" and 1 are passed over
    // as words of the wrong length and 213456 becomes B's. No item C is made.
    EXPECT_EQ(itemsOf(list, 6), "A/1/2/123456,654321,\nB/1/1/213456,\n");
}

TEST(MusicList, CarriageReturnAndLineFeedEndALine) {
    struct Case {
        const char* name;
        const char* file;
        const char* items;
    };
    const Case cases[] = {
        {"one item a line", "#8\r\n\"Queens\" 1 13572468\r\n\"Tittums\" 1 15263748\r\n",
         "Queens/1/1/13572468,\nTittums/1/1/15263748,\n"},
        {"no words after the threshold", "#8\r\n\"None\" 1\r\n\"Queens\" 1 13572468",
         "None/1/0/\nQueens/1/1/13572468,\n"},
        {"a trailing blank still carries on", "#8\r\n\"A\" 1 13572468 \r\n15263748\r\n\"B\" 0\r\n",
         "A/1/2/13572468,15263748,\nB/0/0/\n"},
        // A carriage return alone is no line end, as before.
        {"carriage return alone", "#8\n\"A\" 1 13572468\r15263748\n", "A/1/2/13572468,15263748,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(itemsOf(listOf(c.file), 8), c.items);
    }
}

TEST(MusicList, StopsWhereTheFileCannotBeRead) {
    EXPECT_EQ(itemsOf(listOf("\"Early\" 1 123456\n#6\n\"A\" 1 123456\n"), 6), "A/1/1/123456,\n");
    EXPECT_EQ(itemsOf(listOf("#6\n\"A\" 1 123456\n#x\n\"B\" 1 654321\n"), 6), "A/1/1/123456,\n");
    // The result is "" and not "none": the heading had made its section before the threshold
    // failed to read, and B's line is never reached.
    EXPECT_EQ(itemsOf(listOf("#6\n\"A\" one 123456\n\"B\" 1 654321\n"), 6), "");
    // A name may have 99 characters; one of 100 ends the reading.
    EXPECT_EQ(itemsOf(listOf("#6\n\"" + std::string(100, 'n') + "\" 1 123456\n"), 6), "");
    EXPECT_EQ(itemsOf(listOf("#6\n\"" + std::string(99, 'n') + "\" 1 123456\n"), 6),
              std::string(99, 'n') + "/1/1/123456,\n");
    EXPECT_EQ(itemsOf(listOf("#6\n\"A\" 1 123456"), 6), "A/1/1/123456,\n");
}

TEST(MusicList, ReportsItemsThatReachTheirThreshold) {
    RowSettings eight;
    eight.setBells(8);
    RowStore store(eight);
    store.add(Row());
    for (const char* row : {"13572468", "56781234", "56784321", "87651234"})
        store.add(*Row::fromSymbols(eight, row));
    store.add(Row());
    store.add(*Row::fromSymbols(eight, "15263748"));  // after rounds: not counted
    const MusicList list = listOf(
        "#8\n"
        "\"Queens\" 1 13572468\n"
        "\"Tittums\" 1 15263748\n"
        "\"Tittums or not\" 0 15263748\n"
        "\"Little bell runs\" 2 5678xxxx 8765xxxx\n"
        "\"Rounds\" 1 12345678\n"
        "\"Fives\" 1 xxxxxxxx\n"
        "\"Nothing possible\" 0 11xxxxxx\n"
        "\"No words\" 0\n"
        "#6\n\"Minor\" 0 123456\n");
    std::ostringstream text;
    Stream out(text);
    list.report(out, store);
    // Five rows count, from the first up to the return of rounds. Little bell runs finds 56781234,
    // 56784321 and 87651234, so 3. Tittums finds none and is left out because its threshold is 1.
    // An item whose single possible row occurs is named without a number, and so is No words, with
    // 0 of 0.
    EXPECT_EQ(text.str(),
              "Queens; 0 Tittums or not; 3 Little bell runs; Rounds; 5 Fives; 0 Nothing possible; "
              "No words; ");

    // A section for another stage writes nothing.
    RowSettings six;
    six.setBells(6);
    RowStore minor(six);
    minor.add(Row());
    std::ostringstream none;
    Stream noneOut(none);
    listOf("#8\n\"Queens\" 1 13572468\n").report(noneOut, minor);
    EXPECT_EQ(none.str(), "");
}

TEST(MusicList, AllWhenEveryDescribedRowOccurs) {
    RowSettings four;
    four.setBells(4);
    RowStore store(four);
    store.add(Row());
    for (const char* row : {"2134", "3412", "4312"}) store.add(*Row::fromSymbols(four, row));
    store.add(Row());
    std::ostringstream text;
    Stream out(text);
    listOf("#4\n\"Back\" 1 xx12\n\"Front\" 1 12xx 21xx\n").report(out, store);
    // Back finds 3412 and 4312, both of its possible rows, hence "all". Front finds 1234 and 2134,
    // two of its four.
    EXPECT_EQ(text.str(), "all Back; 2 Front; ");
}

TEST(MusicList, LoadedListIsReplacedAndDiscarded) {
    setLoadedMusicList(std::make_unique<MusicList>(listOf("#6\n\"A\" 1 123456\n")));
    ASSERT_NE(loadedMusicList(), nullptr);
    EXPECT_NE(loadedMusicList()->section(6), nullptr);
    setLoadedMusicList(nullptr);
    EXPECT_EQ(loadedMusicList(), nullptr);
}

}  // namespace
