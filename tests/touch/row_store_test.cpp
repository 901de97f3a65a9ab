#include "touch/row_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "model/memory_budget.h"
#include "touch/row_settings.h"
#include "touch/touch_error.h"

namespace {

RowSettings stage(int bells) {
    RowSettings settings;
    settings.setBells(bells);
    return settings;
}

Row rowOf(const RowSettings& settings, const char* symbols) {
    return *Row::fromSymbols(settings, symbols);
}

// Every row of the stage but rounds, in lexicographic order.
std::vector<Row> allButRounds(int bells) {
    std::vector<std::uint8_t> order(static_cast<std::size_t>(bells));
    for (int i = 0; i < bells; ++i)
        order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::vector<Row> rows;
    while (std::next_permutation(order.begin(), order.end()))
        rows.push_back(Row::fromBells(order.data(), bells));
    return rows;
}

struct Verdict {
    bool good;
    int length;
    int repeated;
};

Verdict verdictOf(const RowStore& store) {
    Verdict v{};
    v.good = store.result(v.length, v.repeated);
    return v;
}

TEST(RowStore, AnExtentThatComesRound) {
    const RowSettings six = stage(6);
    RowStore store(six);
    store.add(Row());
    for (const Row& row : allButRounds(6)) store.add(row);
    store.add(Row());
    const Verdict v = verdictOf(store);
    EXPECT_TRUE(v.good);
    EXPECT_EQ(v.length, 720);
    EXPECT_EQ(v.repeated, 0);
    EXPECT_FALSE(store.inRange(0, 1000));
}

TEST(RowStore, WholeExtentsRepeatingEveryRowAreGood) {
    const RowSettings six = stage(6);
    RowStore store(six);
    store.add(Row());
    for (int extent = 0; extent < 3; ++extent) {
        for (const Row& row : allButRounds(6)) store.add(row);
        store.add(Row());
    }
    const Verdict v = verdictOf(store);
    EXPECT_TRUE(v.good);
    EXPECT_EQ(v.length, 2160);
    EXPECT_EQ(v.repeated, 0);
}

TEST(RowStore, ATouchThatNeverComesRound) {
    const RowSettings seven = stage(7);
    RowStore store(seven);
    store.add(Row());
    const std::vector<Row> rows = allButRounds(7);
    for (int i = 0; i < 70; ++i) store.add(rows[static_cast<std::size_t>(i % 35)]);
    const Verdict v = verdictOf(store);
    EXPECT_FALSE(v.good);
    EXPECT_EQ(v.length, -70);
    EXPECT_EQ(v.repeated, 35);
    // Nothing is false before a rounds that never came.
    EXPECT_FALSE(store.isFalseRow(rows[0]));
}

TEST(RowStore, FirstFalseRowIsReportedAndLocated) {
    const RowSettings seven = stage(7);
    RowStore store(seven);
    store.add(Row());
    const std::vector<Row> rows = allButRounds(7);
    for (int i = 1; i <= 16; ++i) store.add(rows[static_cast<std::size_t>(i)]);
    store.add(rows[5]);  // index 17 repeats index 5
    store.add(rows[6]);  // index 18 repeats index 6
    store.add(Row());    // index 19: rounds
    store.add(rows[7]);  // after rounds: not false
    const Verdict v = verdictOf(store);
    EXPECT_FALSE(v.good);
    EXPECT_EQ(v.length, 19);
    EXPECT_EQ(v.repeated, 2);
    std::ostringstream report;
    store.reportFirstFalse(report);
    EXPECT_EQ(report.str(), "Rows 5 and 17 are both " + rows[5].text(seven) + "\n");
    EXPECT_TRUE(store.isFalseRow(rows[5]));
    EXPECT_TRUE(store.isFalseRow(rows[6]));
    EXPECT_FALSE(store.isFalseRow(rows[7]));
    EXPECT_FALSE(store.isFalseRow(rows[8]));
    // Indexes in (start, start + count]
    EXPECT_TRUE(store.inRange(4, 1));
    EXPECT_FALSE(store.inRange(5, 11));
    EXPECT_TRUE(store.inRange(5, 12));
    EXPECT_TRUE(store.inRange(-3, 8));
}

TEST(RowStore, CountsRowsRungTensOfThousandsOfTimes) {
    // 40,000 extents of three bells: every row occurs more often than 16 bits count.
    const RowSettings three = stage(3);
    RowStore store(three);
    std::vector<Row> extent{Row()};
    for (const Row& row : allButRounds(3)) extent.push_back(row);
    for (int i = 0; i < 40'000; ++i)
        for (const Row& row : extent) store.add(row);
    store.add(Row());
    Verdict v = verdictOf(store);
    EXPECT_TRUE(v.good);
    EXPECT_EQ(v.length, 240'000);
    EXPECT_EQ(v.repeated, 0);
    // One row more than the rest: no longer whole extents.
    store.add(extent[1]);
    store.add(Row());
    v = verdictOf(store);
    EXPECT_EQ(v.length, 240'000);
}

TEST(RowStore, MultiExtentCheckOnBigStagesDoesNotOverflow) {
    for (int bells : {13, 21, 34, 35}) {
        const RowSettings settings = stage(bells);
        RowStore store(settings);
        const Row other = Row().multiply(settings.changes().lookup('p'));
        store.add(Row());
        store.add(other);
        store.add(Row());
        store.add(other);
        store.add(Row());
        const Verdict v = verdictOf(store);
        EXPECT_TRUE(v.good) << bells;
        EXPECT_EQ(v.length, 2) << bells;
    }
}

TEST(RowStore, CountsMatchesBeforeRounds) {
    const RowSettings eight = stage(8);
    RowStore store(eight);
    store.add(Row());
    store.add(rowOf(eight, "13572468"));
    store.add(rowOf(eight, "13578642"));
    store.add(rowOf(eight, "13572468"));  // false, but music counts every row rung
    store.add(Row());
    store.add(rowOf(eight, "87654321"));           // after rounds: not counted
    EXPECT_EQ(store.countMatches("12345678"), 1);  // the first row is counted
    EXPECT_EQ(store.countMatches("13572468"), 1);
    EXPECT_EQ(store.countMatches("87654321"), 0);
    EXPECT_EQ(store.countMatches("1357xxxx"), 3);
    EXPECT_EQ(store.countMatches("xxxxxxxx"), 4);
    EXPECT_EQ(store.countMatches("1357246"), 0);
}

TEST(RowStore, LongSymbolStages) {
    const RowSettings twenty = stage(20);
    RowStore store(twenty);
    const Row row = Row().multiply(twenty.changes().lookup('p'));
    store.add(Row());
    store.add(row);
    store.add(row);
    std::ostringstream report;
    store.reportFirstFalse(report);
    EXPECT_EQ(report.str(), "Rows 1 and 2 are both  21436587A9CBEDGFIHKJ\n");
}

TEST(RowStore, RefusesToRingWithoutEnd) {
    const RowSettings seven = stage(7);
    RowStore store(seven);
    EXPECT_NO_THROW(store.countChanges(RowStore::kMaxChanges));
    try {
        store.countChanges(1);
        FAIL();
    } catch (const TouchError& error) {
        EXPECT_STREQ(error.what(), "Touch too long: more than 5000000 changes");
    }
}

// What the store answers, worked out the plain way: every row in a list, every count in a
// map.
struct Reference {
    std::vector<Row> rows;

    long long firstOf(const Row& row) const {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == row) return static_cast<long long>(i);
        return -1;
    }
};

// Random rows from a small pool, so that some repeat, and now and then rounds.
std::vector<Row> randomRows(int bells, std::mt19937& random, std::size_t count) {
    std::vector<Row> pool;
    std::vector<std::uint8_t> bellsInOrder(static_cast<std::size_t>(bells));
    for (int i = 0; i < bells; ++i)
        bellsInOrder[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 40; ++i) {
        std::shuffle(bellsInOrder.begin(), bellsInOrder.end(), random);
        pool.push_back(Row::fromBells(bellsInOrder.data(), bells));
    }
    std::vector<Row> rows{Row()};
    for (std::size_t i = 1; i < count; ++i)
        rows.push_back(random() % 25 == 0 ? Row() : pool[random() % pool.size()]);
    return rows;
}

TEST(RowStore, KeepsEveryStageAsThePlainWayDoes) {
    // One word a row up to 16 bells, a rank in two up to 34, six bits a bell at 35.
    std::mt19937 random(35);
    for (int bells : {3, 8, 16, 17, 21, 33, 34, 35}) {
        const RowSettings settings = stage(bells);
        for (int trial = 0; trial < 4; ++trial) {
            RowStore store(settings);
            Reference reference;
            reference.rows = randomRows(bells, random, 30 + random() % 200);
            for (const Row& row : reference.rows) store.add(row);
            ASSERT_EQ(store.rowCount(), reference.rows.size());
            for (std::size_t i = 0; i < reference.rows.size(); ++i)
                ASSERT_EQ(store.rowAt(i), reference.rows[i]) << bells;

            // The first recurrence of the first row is the length; repeats before it are false.
            long long roundsAt = 0;
            int repeated = 0;
            long long firstFalse = -1;
            for (std::size_t i = 1; i < reference.rows.size(); ++i) {
                const long long first = reference.firstOf(reference.rows[i]);
                if (first == static_cast<long long>(i)) continue;
                if (first == 0) {
                    if (roundsAt == 0) roundsAt = static_cast<long long>(i);
                } else if (roundsAt == 0) {
                    ++repeated;
                    if (firstFalse < 0) firstFalse = static_cast<long long>(i);
                }
            }
            const Verdict v = verdictOf(store);
            EXPECT_EQ(v.repeated, repeated) << bells;
            EXPECT_EQ(v.length,
                      roundsAt != 0 ? roundsAt : 1 - static_cast<long long>(reference.rows.size()));
            const auto repeat = store.firstRepeat();
            ASSERT_EQ(repeat.has_value(), firstFalse >= 0) << bells;
            if (repeat) {
                const Row& row = reference.rows[static_cast<std::size_t>(firstFalse)];
                EXPECT_EQ(repeat->row, row.text(settings));
                EXPECT_EQ(repeat->first, reference.firstOf(row));
                EXPECT_EQ(repeat->second, firstFalse);
            }
            for (const Row& row : reference.rows) {
                // False: rung a second time before rounds came back.
                const long long first = reference.firstOf(row);
                bool secondBeforeRounds = false;
                for (long long i = first + 1; i < roundsAt; ++i)
                    secondBeforeRounds =
                        secondBeforeRounds || reference.rows[static_cast<std::size_t>(i)] == row;
                EXPECT_EQ(store.isFalseRow(row), secondBeforeRounds) << bells;
            }
            // Patterns: the first bell in its place, any bells after.
            std::string pattern(static_cast<std::size_t>(bells), 'x');
            pattern[0] = settings.symbol(reference.rows.back()[0]);
            int matching = 0;
            for (long long i = 0; i < roundsAt; ++i)
                if (reference.rows[static_cast<std::size_t>(i)][0] == reference.rows.back()[0])
                    ++matching;
            EXPECT_EQ(store.countMatches(pattern), matching) << bells << ' ' << pattern;
        }
    }
}

TEST(RowStore, RowsTakeAtMostTwentyFourBytesEach) {
    // Distinct rows, as a long touch records them once reserved.
    for (int bells : {12, 20, 33}) {
        const RowSettings settings = stage(bells);
        RowStore store(settings);
        const std::size_t rows = 200'000;
        store.reserve(rows);
        std::mt19937 random(static_cast<unsigned>(bells));
        std::vector<std::uint8_t> order(static_cast<std::size_t>(bells));
        for (int i = 0; i < bells; ++i)
            order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        for (std::size_t i = 0; i < rows; ++i) {
            std::shuffle(order.begin(), order.end(), random);
            store.add(Row::fromBells(order.data(), bells));
        }
        EXPECT_EQ(store.rowCount(), rows);
        EXPECT_LE(static_cast<double>(store.bytesHeld()) / static_cast<double>(rows), 24.0)
            << bells;
    }
}

TEST(RowStore, StopsAtTheMemoryBudget) {
    const RowSettings twelve = stage(12);
    const std::uint64_t before = rowMemoryBudget();
    setRowMemoryBudget(std::uint64_t{1} << 20);
    const std::string message =
        "Touch too large: its rows need more than the memory budget of 1 MiB";
    RowStore reserved(twelve);
    try {
        reserved.reserve(1'000'000);
        ADD_FAILURE() << "a million rows fit 1 MiB";
    } catch (const TouchError& error) {
        EXPECT_EQ(error.what(), message);
    }
    // Without a reservation it fails as it grows past the budget, never far beyond it.
    RowStore growing(twelve);
    std::vector<std::uint8_t> order(12);
    for (int i = 0; i < 12; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::size_t added = 0;
    try {
        for (;; ++added) {
            std::next_permutation(order.begin(), order.end());
            growing.add(Row::fromBells(order.data(), 12));
        }
    } catch (const TouchError& error) {
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_GT(added, 10'000u);
    EXPECT_LE(growing.bytesHeld(), std::uint64_t{1} << 20);
    setRowMemoryBudget(before);
}

}  // namespace

namespace {

// Ringing a run of changes records each row as adding it would: the same rows, counts,
// false rows and verdict, whatever the run's length, the lead-in, the index's growth or
// a count past what a row's 16 bits hold.
TEST(RowStore, RingingRecordsAsAddingRowByRow) {
    struct Case {
        int bells;
        const char* alphabet;
        std::size_t changes;
        bool leadIn;    // the first run leads in, recorded from rounds on
        bool reserved;  // the index is sized first, as a proof does
    };
    const Case cases[] = {
        {5, "135pbsx", 3000, false, false},    // the extent over and over: repeats, rounds
        {6, "p", 70'000, false, true},         // one row rung 35,000 times
        {7, "13p", 20'000, true, true},        // Stedman's changes, led in
        {12, "135pbx", 70'000, false, false},  // grows past the nearer caches
        {16, "135pbsx", 30'000, true, false},
    };
    std::mt19937 random(16);
    for (const Case& c : cases) {
        const RowSettings settings = stage(c.bells);
        const std::string alphabet = c.alphabet;
        std::string changes;
        for (std::size_t i = 0; i < c.changes; ++i) changes += alphabet[random() % alphabet.size()];
        if (c.leadIn) {
            // Changes and the same backwards come back to rounds: each is its own inverse.
            const std::string there = changes.substr(0, 5);
            changes = there + std::string(there.rbegin(), there.rend()) + changes;
        }

        RowStore rung(settings);
        RowStore added(settings);
        if (c.reserved) rung.reserve(changes.size() + 1);
        Row row;
        rung.add(row);
        added.add(row);
        // In runs of every length from one change to thousands.
        Row ringing;
        if (c.leadIn) rung.waitForRounds();
        for (std::size_t at = 0; at < changes.size();) {
            const std::size_t run = std::min<std::size_t>(1 + random() % 3000, changes.size() - at);
            rung.ring(ringing, std::string_view(changes).substr(at, run));
            at += run;
        }
        bool waiting = c.leadIn;
        for (const char change : changes) {
            row.applyInPlace(settings.changes().lookup(change), c.bells);
            if (waiting) {
                waiting = !row.isRounds();
                continue;
            }
            added.add(row);
        }
        EXPECT_EQ(ringing, row) << c.bells;
        ASSERT_EQ(rung.rowCount(), added.rowCount()) << c.bells;
        for (std::size_t i = 0; i < added.rowCount(); ++i)
            ASSERT_EQ(rung.rowAt(i), added.rowAt(i)) << c.bells << " row " << i;
        const Verdict fromRinging = verdictOf(rung);
        const Verdict fromAdding = verdictOf(added);
        EXPECT_EQ(fromRinging.good, fromAdding.good) << c.bells;
        EXPECT_EQ(fromRinging.length, fromAdding.length) << c.bells;
        EXPECT_EQ(fromRinging.repeated, fromAdding.repeated) << c.bells;
        EXPECT_EQ(rung.firstRepeat(), added.firstRepeat()) << c.bells;
        for (std::size_t i = 0; i < std::min<std::size_t>(added.rowCount(), 500); ++i)
            EXPECT_EQ(rung.isFalseRow(added.rowAt(i)), added.isFalseRow(added.rowAt(i))) << c.bells;
        std::string pattern(static_cast<std::size_t>(c.bells), 'x');
        pattern[1] = settings.symbol(0);
        EXPECT_EQ(rung.countMatches(pattern), added.countMatches(pattern)) << c.bells;
    }
}

}  // namespace

namespace {

// A touch that rings more rows than it was reserved for: a small touch's index gives way to
// a large one's part way through, within a run of changes or between rows added one by one,
// and the store still answers as a plain map of the rows does.
TEST(RowStore, GrowsPastItsReservationAsThePlainWayDoes) {
    struct Case {
        int bells;
        std::size_t reserved;
        std::size_t changes;
        bool inRuns;  // rung in runs of changes, or added a row at a time
    };
    const Case cases[] = {
        {6, 50, 3'000, true},       // past the reservation, then round the extent again
        {8, 100, 60'000, true},     // false rows, rounds, more of the extent after it
        {8, 100, 60'000, false},    // the same a row at a time
        {12, 2'000, 80'000, true},  // nearly every row new, past the small touches' limit
    };
    std::mt19937 random(24);
    for (const Case& c : cases) {
        const RowSettings settings = stage(c.bells);
        const std::string alphabet = "135pbx";
        std::string changes;
        for (std::size_t i = 0; i < c.changes; ++i) changes += alphabet[random() % alphabet.size()];

        RowStore store(settings);
        store.reserve(c.reserved);
        Row row;
        store.add(row);
        if (c.inRuns) {
            Row ringing;
            for (std::size_t at = 0; at < changes.size();) {
                const std::size_t run =
                    std::min<std::size_t>(1 + random() % 3000, changes.size() - at);
                store.ring(ringing, std::string_view(changes).substr(at, run));
                at += run;
            }
        }

        // The plain way: each row's first index in a map, and which repeated before rounds.
        std::vector<Row> rows{row};
        std::map<std::string, long long> firstOf{{row.text(settings), 0}};
        long long roundsAt = 0;
        long long firstFalse = -1;
        int repeated = 0;
        std::map<std::string, bool> falseRows;
        for (const char change : changes) {
            row.applyInPlace(settings.changes().lookup(change), c.bells);
            if (!c.inRuns) store.add(row);
            const auto index = static_cast<long long>(rows.size());
            rows.push_back(row);
            const auto [known, isNew] = firstOf.try_emplace(row.text(settings), index);
            if (isNew) continue;
            if (known->second == 0) {
                if (roundsAt == 0) roundsAt = index;
            } else if (roundsAt == 0) {
                ++repeated;
                falseRows[known->first] = true;
                if (firstFalse < 0) firstFalse = index;
            }
        }

        ASSERT_EQ(store.rowCount(), rows.size()) << c.bells;
        for (std::size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(store.rowAt(i), rows[i]) << c.bells << " row " << i;
        const Verdict v = verdictOf(store);
        EXPECT_EQ(v.good, repeated == 0 && roundsAt != 0) << c.bells;
        EXPECT_EQ(v.repeated, repeated) << c.bells;
        EXPECT_EQ(v.length, roundsAt != 0 ? roundsAt : 1 - static_cast<long long>(rows.size()))
            << c.bells;
        const auto repeat = store.firstRepeat();
        ASSERT_EQ(repeat.has_value(), firstFalse >= 0) << c.bells;
        if (repeat) {
            const Row& falseRow = rows[static_cast<std::size_t>(firstFalse)];
            EXPECT_EQ(repeat->row, falseRow.text(settings));
            EXPECT_EQ(repeat->first, firstOf[falseRow.text(settings)]);
            EXPECT_EQ(repeat->second, firstFalse);
        }
        for (const Row& each : rows) {
            const std::string text = each.text(settings);
            // Until rounds comes, no row is false yet.
            ASSERT_EQ(store.isFalseRow(each), roundsAt != 0 && falseRows.count(text) != 0)
                << c.bells << ' ' << text;
        }
        std::string pattern(static_cast<std::size_t>(c.bells), 'x');
        pattern[1] = settings.symbol(0);
        int matching = 0;
        for (long long i = 0; i < roundsAt; ++i)
            if (rows[static_cast<std::size_t>(i)][1] == 0) ++matching;
        EXPECT_EQ(store.countMatches(pattern), matching) << c.bells;
    }
}

}  // namespace
