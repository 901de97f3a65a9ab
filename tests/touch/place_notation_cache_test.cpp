#include "touch/place_notation_cache.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "touch/change_table.h"
#include "touch/row_settings.h"

namespace {

RowSettings stage(int bells, bool longSymbols = false) {
    RowSettings settings;
    // The long symbol set stays once a stage above 16 has been taken.
    if (longSymbols) settings.setBells(17);
    settings.setBells(bells);
    return settings;
}

// Rounds after the changes, each looked up in the stage's table.
Row rung(const RowSettings& settings, const std::string& changes) {
    Row row;
    for (char change : changes) row = row.multiply(settings.changes().lookup(change));
    return row;
}

// The same text read change by change without the kept permutations.
std::string readAfresh(RowSettings& settings, std::string_view text) {
    std::string changes;
    while (const char change = parseChange(settings, text)) changes += change;
    return changes;
}

TEST(PlaceNotationCache, ATextReadsByItsOwnStageAndSymbols) {
    struct Case {
        int bells;
        bool longSymbols;
        const char* text;
        std::vector<int> places;  // of the one change the text names, counted from 0
    };
    // The same texts on other stages and symbol sets, each read twice (the second time
    // from what the first kept).
    const Case cases[] = {
        {6, false, "14", {0, 3}},   {8, false, "14", {0, 3}},   {10, false, "14", {0, 3}},
        {12, false, "1B", {0, 13}}, {12, true, "1B", {0, 10}},  {7, false, "7", {6}},
        {9, false, "7", {6}},       {16, false, "1D", {0, 15}}, {16, true, "1D", {0, 12}},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            RowSettings settings = stage(c.bells, c.longSymbols);
            std::string changes;
            appendPlaceNotation(settings, c.text, changes);
            ASSERT_EQ(changes.size(), 1u) << c.text;
            EXPECT_TRUE(rung(settings, changes) == changeFromPlaces(c.bells, c.places))
                << c.text << " on " << c.bells << (c.longSymbols ? " (long symbols)" : "");
        }
    }
}

TEST(PlaceNotationCache, CharactersAreThoseOfEachProofsOwnTable) {
    const std::string text = "x36x14x12x58";
    RowSettings plain = stage(8);
    std::string first;
    appendPlaceNotation(plain, text, first);
    RowSettings fresh = stage(8);
    EXPECT_EQ(first, readAfresh(fresh, text));

    // Another table that already named other changes gives the text's new changes other
    // characters, and names the ones it knew by their old ones.
    RowSettings other = stage(8);
    const std::string before = readAfresh(other, "58.16.36");
    std::string second = before;
    appendPlaceNotation(other, text, second);
    RowSettings freshOther = stage(8);
    EXPECT_EQ(second, readAfresh(freshOther, "58.16.36." + text));
    EXPECT_NE(first, second.substr(before.size()));
    EXPECT_TRUE(rung(plain, first) == rung(other, second.substr(before.size())));
    // Crosses repeat: one character each time.
    EXPECT_EQ(second[before.size()], second[before.size() + 2]);
    EXPECT_EQ(first[0], 'p');
}

TEST(PlaceNotationCache, ATableFullOfChangesFailsAsReadingAfreshDoes) {
    // Changes of three places and of two on sixteen bells, more than a table can name.
    const std::string symbols = "1234567890ETABCD";
    std::vector<std::string> texts;
    for (std::size_t a = 0; a < symbols.size(); ++a)
        for (std::size_t b = a + 1; b < symbols.size(); ++b)
            for (std::size_t c = b + 1; c < symbols.size(); ++c)
                texts.push_back({symbols[a], symbols[b], symbols[c], '.', symbols[a], symbols[c]});
    struct Reading {
        std::string changes;
        std::string failure;
    };
    auto readAll = [&](bool kept) {
        Reading reading;
        RowSettings settings = stage(16);
        try {
            for (const std::string& text : texts) {
                if (kept)
                    appendPlaceNotation(settings, text, reading.changes);
                else
                    reading.changes += readAfresh(settings, text);
            }
        } catch (const std::exception& error) {
            reading.failure = error.what();
        }
        return reading;
    };
    const Reading afresh = readAll(false);
    ASSERT_EQ(afresh.failure, "Too many different changes");
    // Once as texts first met, once from what was kept.
    for (int pass = 0; pass < 2; ++pass) {
        const Reading reading = readAll(true);
        EXPECT_EQ(reading.failure, afresh.failure) << "pass " << pass;
        EXPECT_EQ(reading.changes, afresh.changes.substr(0, reading.changes.size()))
            << "pass " << pass;
    }
}

TEST(PlaceNotationCache, ThreadsReadingAtOnceEachGetTheirTextsChanges) {
    // Many texts on several stages, read by threads at once: whether a thread reads one
    // first or finds it kept, its changes are those read afresh.
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back("x" + std::to_string(1 + i % 4) + "4x" + std::to_string(i) + ".12");
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (const std::string& text : texts) {
                    const int bells = 6 + 2 * ((t + round) % 4);
                    RowSettings kept = stage(bells);
                    RowSettings fresh = stage(bells);
                    std::string changes;
                    appendPlaceNotation(kept, text, changes);
                    if (changes != readAfresh(fresh, text)) ++mismatches[t];
                }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
