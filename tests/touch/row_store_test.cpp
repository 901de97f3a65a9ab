#include "touch/row_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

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

}  // namespace
