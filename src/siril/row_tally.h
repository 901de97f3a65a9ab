#pragma once

#include <cstdint>
#include <memory>

#include "ringing/row.h"

// Counts the rows of a proof and decides its truth: a row may occur as often as the number
// of extents allows. Only how often each row occurs matters, so rows are kept in a hash
// table of counts; short rows are packed into one word.
class row_tally {
public:
    explicit row_tally(int max_occurs);
    ~row_tally();
    row_tally(row_tally&&) noexcept;
    row_tally& operator=(row_tally&&) noexcept;

    // A tally that starts where this one stands and reads through to it, so that a look
    // ahead costs nothing for the rows already rung. This tally must outlive it and must not
    // change while it is in use.
    row_tally overlay() const;

    // Records the row; answers whether the touch is still true.
    bool add_row(const ringing::row& r);

    std::int64_t count() const { return rows_; }
    std::int64_t duplicates() const { return duplicates_; }
    bool is_true() const { return is_true_; }
    // How often the row has occurred so far.
    std::int64_t occurrences(const ringing::row& r) const;

private:
    struct table;

    int max_occurs_;
    std::int64_t rows_ = 0;
    std::int64_t duplicates_ = 0;
    bool is_true_ = true;
    const row_tally* base_ = nullptr;
    std::unique_ptr<table> table_;
};
