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

TEST(RowTally, BatchesOfPackedRowsCountAsOneRowAtATime) {
    // Batches of 1 to 40 rows, as change lists ring them, against the same rows added
    // one at a time, through several chunks of rows and three sizes of index: every fifth
    // row is a repeat, and at the end one row comes once more than the extents allow (past
    // the counts the rows hold themselves, for 40 extents). A batch stops after the
    // first row that occurs too often; once the touch is false, each call records one row.
    // Stretches of batches of one show each row's count and memory as it is added.
    std::mt19937 random(7);
    for (int extents : {1, 3, 40}) {
        for (int bells : {12, 16}) {
            row_tally batched(extents);
            row_tally single(extents);
            std::vector<std::uint64_t> rows;
            for (int i = 0; i < 30'000; ++i)
                rows.push_back(i % 5 == 0 && i > 0 ? rows[static_cast<std::size_t>(i - 3)]
                                                   : randomRow(random, bells).packed());
            for (int i = 0; i < extents + 1; ++i) rows.push_back(rows[1]);
            for (int i = 0; i < 100; ++i) rows.push_back(randomRow(random, bells).packed());
            std::size_t next = 0;
            while (next < rows.size()) {
                const std::size_t most = (next / 1000) % 2 == 0 ? 1 : 1 + random() % 40;
                const std::size_t count = std::min(most, rows.size() - next);
                const std::size_t recorded = batched.add_packed_rows(&rows[next], count, bells);
                std::size_t expected = 0;
                while (expected < count) {
                    const bool stillTrue = single.add_packed(rows[next + expected], bells);
                    ++expected;
                    if (!stillTrue) break;
                }
                ASSERT_EQ(recorded, expected) << "at row " << next;
                ASSERT_EQ(batched.is_true(), single.is_true()) << "at row " << next;
                // The memory they count grows at the same rows, so a budget stops both alike.
                ASSERT_EQ(batched.bytes_held(), single.bytes_held()) << "at row " << next;
                next += recorded;
            }
            EXPECT_EQ(batched.count(), single.count());
            EXPECT_EQ(batched.duplicates(), single.duplicates());
            EXPECT_FALSE(batched.is_true());
            for (std::size_t i = 0; i < rows.size(); i += 97) {
                const auto row = ringing::row::from_packed(rows[i], bells);
                EXPECT_EQ(batched.occurrences(row), single.occurrences(row));
            }
        }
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

    // Rows recorded in batches stop at the same row as rows recorded one at a time, at a
    // budget a new chunk passes (1 MiB) and at one the index's growth past 11,468 rows
    // passes (300 KiB: three chunks and the index of 16,384 slots take 160 KiB before it,
    // 352 KiB after).
    for (const std::uint64_t budget : {std::uint64_t{1} << 20, std::uint64_t{300} << 10}) {
        std::mt19937 again(1);
        row_tally single(1, budget);
        try {
            for (;;) single.add_packed(randomRow(again, 12).packed(), 12);
        } catch (const siril_error&) {
        }
        again.seed(1);
        row_tally batched(1, budget);
        try {
            for (;;) {
                std::uint64_t batch[5];
                for (std::uint64_t& row : batch) row = randomRow(again, 12).packed();
                batched.add_packed_rows(batch, 5, 12);
            }
        } catch (const siril_error&) {
        }
        EXPECT_EQ(batched.count(), single.count()) << budget;
        EXPECT_EQ(batched.bytes_held(), single.bytes_held()) << budget;
    }
}

}  // namespace
