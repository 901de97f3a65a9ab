#include "siril/row_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "siril/siril_error.h"

namespace {

ringing::row randomRow(std::mt19937& random, int bells) {
    std::string text = ringing::row(bells).text();
    std::shuffle(text.begin(), text.end(), random);
    return ringing::row(text);
}

TEST(RowTally, CountsEveryRowOfEveryLengthAsAMapWould) {
    // Rows of one and of two words, mixed in one tally, some rung many times over: past
    // the counts the rows hold themselves.
    std::mt19937 random(16);
    for (int extents : {1, 3, 40}) {
        row_tally tally(extents);
        std::map<ringing::row, std::int64_t> counts;
        std::vector<ringing::row> pool;
        for (int bells : {3, 6, 12, 15, 16, 17, 24, 33})
            for (int i = 0; i < 6; ++i) pool.push_back(randomRow(random, bells));
        std::int64_t duplicates = 0;
        bool isTrue = true;
        for (int i = 0; i < 3000; ++i) {
            const ringing::row& row = pool[random() % pool.size()];
            const std::int64_t n = ++counts[row];
            if (n > 1) ++duplicates;
            if (n > extents) isTrue = false;
            ASSERT_EQ(tally.add_row(row), isTrue);
        }
        EXPECT_EQ(tally.count(), 3000);
        EXPECT_EQ(tally.duplicates(), duplicates);
        for (const auto& [row, n] : counts) EXPECT_EQ(tally.occurrences(row), n) << row.text();
        EXPECT_EQ(tally.occurrences(randomRow(random, 20)), 0);

        // A look ahead counts through to the tally it stands on, and leaves it alone.
        row_tally ahead = tally.overlay();
        const ringing::row& row = pool.front();
        ahead.add_row(row);
        EXPECT_EQ(ahead.occurrences(row), counts[row] + 1);
        EXPECT_EQ(tally.occurrences(row), counts[row]);
        EXPECT_EQ(ahead.count(), 3001);
    }
}

TEST(RowTally, RowsTakeAtMostTwentyFourBytesEach) {
    std::mt19937 random(24);
    for (int bells : {12, 33}) {
        row_tally tally(1);
        const int rows = 200'000;
        for (int i = 0; i < rows; ++i) tally.add_row(randomRow(random, bells));
        EXPECT_LE(static_cast<double>(tally.bytes_held()) / rows, 24.0) << bells;
    }
}

TEST(RowTally, StopsAtItsMemoryBudget) {
    std::mt19937 random(1);
    row_tally tally(1, std::uint64_t{1} << 20);
    int added = 0;
    try {
        for (;; ++added) tally.add_row(randomRow(random, 12));
    } catch (const siril_error& error) {
        EXPECT_STREQ(error.what(),
                     "Touch too large: its rows need more than the memory budget of 1 MiB");
    }
    EXPECT_GT(added, 10'000);
    EXPECT_LE(tally.bytes_held(), std::uint64_t{1} << 20);
}

}  // namespace
