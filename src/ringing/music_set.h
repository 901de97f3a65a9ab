#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ringing/music_details.h"
#include "ringing/music_node.h"
#include "ringing/row.h"

namespace ringing {

// Patterns on a number of bells, compiled into one tree, and the counts of a run of rows
// through it.
class music_set {
public:
    explicit music_set(int bells = 0) noexcept : root_(bells), bells_(bells) {}

    // Appends a pattern and builds it into the tree. On memory_error the set is as before.
    void add(const music_details& pattern);
    void add(std::string expression, int score) {
        add(music_details(std::move(expression), score));
    }

    // Resets every count, then matches the rows in turn, strokes alternating from the
    // first, which is a backstroke when `first_is_backstroke` is set.
    template <typename RowIt>
    void process_rows(RowIt first, RowIt last, bool first_is_backstroke = false) {
        reset();
        int stroke = first_is_backstroke ? music_details::backstroke : music_details::handstroke;
        for (; first != last; ++first) {
            process_row(*first, stroke);
            stroke = stroke == music_details::handstroke ? music_details::backstroke
                                                         : music_details::handstroke;
        }
    }

    // Matches one more row at the given stroke without resetting.
    void process_row(const row& r, int stroke) { root_.match(r, 0, details_, stroke); }

    void reset() noexcept;

    // The sum over the patterns of count times score, for stroke 0, 1 or 2 (both).
    long long score(int stroke) const noexcept;

    int bells() const noexcept { return bells_; }
    std::size_t size() const noexcept { return details_.size(); }
    const music_details& operator[](std::size_t i) const { return details_[i]; }
    std::vector<music_details>::const_iterator begin() const noexcept { return details_.begin(); }
    std::vector<music_details>::const_iterator end() const noexcept { return details_.end(); }
    const music_node& root() const noexcept { return root_; }

private:
    std::vector<music_details> details_;
    music_node root_;
    int bells_;
};

}  // namespace ringing
