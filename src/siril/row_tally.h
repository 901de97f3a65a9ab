#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ringing/row.h"

// Counts the rows of a proof and decides its truth: a row may occur as often as the number
// of extents allows. Only how often each row occurs matters, so each distinct row is kept
// once, with its count, in a table of its number of bells: up to 16 bells in one word of
// four bits a bell, beyond in two (its rank, ringing/row_rank.h). Rows take at most
// 24 bytes each, and the tally stops the proof with rowMemoryMessage() before they take
// more than its budget.
class row_tally {
public:
    // budget: the most bytes the rows may take; 0: the process's row memory budget
    // (model/memory_budget.h).
    explicit row_tally(int max_occurs, std::uint64_t budget = 0);
    ~row_tally();
    row_tally(row_tally&&) noexcept;
    row_tally& operator=(row_tally&&) noexcept;

    // A tally that starts where this one stands and reads through to it, so that a look
    // ahead costs nothing for the rows already rung. This tally must outlive it and must not
    // change while it is in use.
    row_tally overlay() const;

    // Records the row; answers whether the touch is still true.
    bool add_row(const ringing::row& r);
    // The same for a row of up to 16 bells packed four bits a bell (ringing::row::packed).
    bool add_packed(std::uint64_t packed, int bells);
    // Records the rows in turn as add_packed does, stopping after the first that leaves
    // the touch false; answers how many it recorded.
    std::size_t add_packed_rows(const std::uint64_t* packed, std::size_t count, int bells);
    // Starts fetching what add_packed will need for that row.
    void prefetch_packed(std::uint64_t packed, int bells) const;
    // Whether the rows of that many bells are held in more memory than the caches hold,
    // where fetching ahead pays.
    bool is_large(int bells) const;

    std::int64_t count() const { return rows_; }
    std::int64_t duplicates() const { return duplicates_; }
    bool is_true() const { return is_true_; }
    // How often the row has occurred so far.
    std::int64_t occurrences(const ringing::row& r) const;
    // What the rows take now.
    std::uint64_t bytes_held() const;

    template <std::size_t Words>
    class table;

private:
    bool note(std::int64_t occurrences);
    table<1>& narrow(int bells) {
        if (table<1>* made = narrow_[static_cast<std::size_t>(bells)].get()) return *made;
        return make_narrow(bells);
    }
    table<1>& make_narrow(int bells);
    table<2>& wide(int bells);
    std::int64_t occurrences_packed(std::uint64_t packed, int bells) const;

    int max_occurs_;
    std::int64_t rows_ = 0;
    std::int64_t duplicates_ = 0;
    bool is_true_ = true;
    const row_tally* base_ = nullptr;
    // Declared before the tables, which count against it while they live.
    std::unique_ptr<struct memory_account> account_;
    std::array<std::unique_ptr<table<1>>, 17> narrow_;
    std::array<std::unique_ptr<table<2>>, ringing::row::max_bells + 1> wide_;
};
