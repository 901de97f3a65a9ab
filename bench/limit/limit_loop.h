#pragma once

#include <cstddef>
#include <cstdint>

#include "limit/limit_touch.h"

// The limit every proving benchmark is measured against: what ringing the same rows and
// telling whether any repeats costs when nothing else is done. Each change is one byte
// shuffle of the row, which lives in a vector register one byte a bell; the row is packed
// four bits a bell into 64 bits and inserted into an open-addressing table sized for the
// touch's rows, allocated afresh for every touch. A row already in the table is a repeat.
namespace limit {

struct Verdict {
    std::uint64_t rows = 0;         // rows rung, the start row included
    std::uint64_t roundsAt = 0;     // index at which the start row first comes up again, or 0
    std::uint64_t repeats = 0;      // rows before then (all rows when it never does) that
                                    // repeat an earlier row other than the start row
    std::uint64_t firstRepeat = 0;  // index of the first of them, 0 when there is none
    std::uint64_t endRow = 0;       // the last row, packed

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

Verdict ring(const Touch& touch);

// How this build applies a change: "SSSE3 byte shuffle" or "portable byte loop".
const char* shuffleKind();

// Bytes of the table the loop allocates for a touch of this many rows.
std::size_t tableBytes(std::size_t rows);

}  // namespace limit
