/*
 * Checks the numbering of rows by their lexicographic order in both directions: rank_of_bells
 * turns bell numbers into a rank and bells_of_rank must give the same bells back. Six bells are
 * tested in full, larger stages by their first and last rows and by random samples.
 */
#include "ringing/row_rank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace {

using ringing::row_rank;

TEST(RowRank, EveryRowOfAStageHasItsOwnRankBelowTheFactorial) {
    // All 720 rows of six bells, in lexicographic order: ranks 0 to 719 in turn.
    std::vector<std::uint8_t> bells(6);
    std::iota(bells.begin(), bells.end(), std::uint8_t{0});
    std::uint64_t expected = 0;
    do {
        const row_rank rank = ringing::rank_of_bells(bells.data(), 6);
        EXPECT_EQ(rank, (row_rank{expected, 0}));
        std::vector<std::uint8_t> back(6);
        ringing::bells_of_rank(rank, 6, back.data());
        EXPECT_EQ(back, bells);
        ++expected;
    } while (std::next_permutation(bells.begin(), bells.end()));
    EXPECT_EQ(ringing::factorial_rank(6), (row_rank{720, 0}));
}

TEST(RowRank, LargeStagesRoundTripAndStayDistinct) {
    std::mt19937 random(34);
    for (int count : {17, 21, 25, 33, ringing::kMaxRankedBells}) {
        std::vector<std::uint8_t> bells(static_cast<std::size_t>(count));
        std::iota(bells.begin(), bells.end(), std::uint8_t{0});
        // Rounds is the first row and its reverse the last, n! - 1.
        EXPECT_EQ(ringing::rank_of_bells(bells.data(), count), (row_rank{0, 0}));
        std::vector<std::uint8_t> reversed(bells.rbegin(), bells.rend());
        const row_rank last = ringing::rank_of_bells(reversed.data(), count);
        // Adding one to the last rank must give the factorial, which spares the test from writing
        // it out: 21! is already larger than 64 bits can hold.
        EXPECT_EQ(ringing::add_ranks(last, {1, 0}), ringing::factorial_rank(count)) << count;

        std::set<row_rank> seen;
        for (int i = 0; i < 2000; ++i) {
            std::shuffle(bells.begin(), bells.end(), random);
            const row_rank rank = ringing::rank_of_bells(bells.data(), count);
            std::vector<std::uint8_t> back(bells.size());
            ringing::bells_of_rank(rank, count, back.data());
            ASSERT_EQ(back, bells) << count;
            seen.insert(rank);
        }
        // Even 17! is about 3.6e14, so 2000 random rows hardly ever repeat. The bound still allows
        // a few repeats.
        EXPECT_GT(seen.size(), 1990u);
    }
}

}  // namespace
