/*
 * Remembers selected compositions by serial and works out afresh which rows show them.
 */
#include "collection/selected_compositions.h"

#include "model/comp.h"

void SelectedCompositions::add(const Comp& comp) {
    serials_.insert(comp.serial);
}

bool SelectedCompositions::contains(const Comp& comp) const {
    return serials_.contains(comp.serial);
}

std::vector<SelectedCompositions::RowRun> SelectedCompositions::rowsIn(
    int rowCount, const std::function<const Comp*(int)>& compositionOfRow) const {
    std::vector<RowRun> runs;
    if (serials_.empty()) return runs;
    for (int row = 0; row < rowCount; ++row) {
        const Comp* comp = compositionOfRow(row);
        if (comp == nullptr || !contains(*comp)) continue;
        // Extends the run only if it ended on the row just above: selected rows 2, 3 and 5 give 2
        // to 3 and 5 to 5.
        if (!runs.empty() && runs.back().last == row - 1)
            runs.back().last = row;
        else
            runs.push_back({row, row});
    }
    return runs;
}
