#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rows one benchmark case rings, in the form the limit loop rings them: a start row of
// rounds, then one change after another. The benchmarks build it from the same calling as
// the figures they give the prover, so that both ring the same rows.
namespace limit {

constexpr int kMaxBells = 16;

// A row or a change on up to 16 bells, one byte a place. As a row, byte i is the bell
// (from 0) in place i; as a change, byte i is the place whose bell moves to place i, so
// that the next row is next[i] = row[change[i]]. Places beyond the stage keep their own
// bell.
using Places = std::array<std::uint8_t, kMaxBells>;

Places rounds();
// The row followed by the change (or the permutation followed by another).
Places applyChange(const Places& row, const Places& change);
// The row in bell symbols, "1234567890ETABCD" for the first 16 bells.
std::string rowText(const Places& row, int bells);
// The row packed four bits a bell, place 0 in the lowest bits: the key the loop stores.
std::uint64_t pack(const Places& row);
Places unpack(std::uint64_t packed);

class Touch {
public:
    // 2 to 16 bells; throws std::invalid_argument otherwise.
    explicit Touch(int bells);

    int bells() const { return bells_; }
    std::size_t changes() const { return sequence_.size(); }
    // Rows rung, the start row included.
    std::size_t rows() const { return sequence_.size() + 1; }

    // Appends the changes of place notation: x, X or - for a cross, a run of bell symbols
    // for the places of one change (with the usual unwritten places: "4" on 6 bells is
    // 1-4), '.' between changes, and blocks separated by ',', where a block starting with
    // '&' is rung forwards and back again (its last change once) and '+' starts a plain
    // block. Throws std::invalid_argument for anything else.
    Touch& ring(std::string_view notation);
    Touch& ring(const Places& change);
    Touch& ring(const Touch& block, std::size_t times = 1);
    // Drops the last changes, keeping the first `changes`.
    void truncate(std::size_t changes);

    // The distinct changes and, for every change rung, its index among them.
    const std::vector<Places>& alphabet() const { return alphabet_; }
    const std::vector<std::uint8_t>& sequence() const { return sequence_; }

    // The row after every change: the permutation the whole touch makes.
    Places endRow() const;

private:
    std::uint8_t intern(const Places& change);

    int bells_;
    std::vector<Places> alphabet_;
    std::vector<std::uint8_t> sequence_;
};

// How often the permutation must be repeated to come back to rounds.
int order(const Places& permutation);

}  // namespace limit
