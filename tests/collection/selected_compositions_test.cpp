#include "collection/selected_compositions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/comp_factory.h"
#include "model/comp.h"

namespace {

using Runs = std::vector<SelectedCompositions::RowRun>;

std::vector<std::unique_ptr<Comp>> sixCompositions() {
    std::vector<std::unique_ptr<Comp>> comps;
    for (int i = 0; i < 6; ++i)
        comps.push_back(
            makeComp("p4|a" + std::to_string(i + 1) + "|cc" + std::to_string(i) + "|fline||"));
    return comps;
}

}  // namespace

// However the rows show the compositions (in order, the other way round, filtered), the
// selection answers the rows that show its own, consecutive ones as one run.
TEST(SelectedCompositions, FindsItsCompositionsWhereverTheRowsShowThem) {
    const auto comps = sixCompositions();
    SelectedCompositions selected;
    EXPECT_EQ(selected.rowsIn(6, [&](int row) { return comps[row].get(); }), Runs{});
    for (int i : {1, 2, 4}) selected.add(*comps[i]);
    selected.add(*comps[2]);
    EXPECT_EQ(selected.size(), 3u);

    const struct {
        const char* name;
        std::vector<int> shown;  // the composition of each row; -1: none
        Runs runs;
    } cases[] = {
        {"collection order", {0, 1, 2, 3, 4, 5}, {{1, 2}, {4, 4}}},
        {"reversed", {5, 4, 3, 2, 1, 0}, {{1, 1}, {3, 4}}},
        {"filtered", {0, 2, 4}, {{1, 2}}},
        {"a row without a composition", {1, -1, 2}, {{0, 0}, {2, 2}}},
        {"none selected shown", {0, 3, 5}, {}},
    };
    for (const auto& c : cases) {
        const auto rows = selected.rowsIn(static_cast<int>(c.shown.size()), [&](int row) {
            const int at = c.shown[static_cast<std::size_t>(row)];
            return at < 0 ? nullptr : comps[static_cast<std::size_t>(at)].get();
        });
        EXPECT_EQ(rows, c.runs) << c.name;
    }

    // An edit puts a new object in the composition's place, with the same serial.
    const std::unique_ptr<Comp> edited = comps[4]->clone();
    EXPECT_TRUE(selected.contains(*edited));
    EXPECT_FALSE(selected.contains(*comps[0]));
    selected.clear();
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(selected.contains(*edited));
}
