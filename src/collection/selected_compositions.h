#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

class Comp;

// The compositions selected in the collection list, held by serial (unique in a run), so
// that a selection stays on its compositions when the rows are numbered afresh: a filter
// that shows more or fewer, a sort of the view, proof results that a filter looks at. An
// edited composition keeps its serial, and so its place in the selection.
class SelectedCompositions {
public:
    // Rows first to last, both included.
    struct RowRun {
        int first = 0;
        int last = 0;
        bool operator==(const RowRun&) const = default;
    };

    void clear() { serials_.clear(); }
    void add(const Comp& comp);
    bool contains(const Comp& comp) const;
    bool empty() const { return serials_.empty(); }
    std::size_t size() const { return serials_.size(); }

    // The runs of consecutive rows whose compositions are selected, in row order, for a
    // list of rowCount rows where compositionOfRow tells what each row shows.
    std::vector<RowRun> rowsIn(int rowCount,
                               const std::function<const Comp*(int)>& compositionOfRow) const;

private:
    std::unordered_set<int> serials_;
};
