#pragma once

#include <string>

#include "limit/limit_loop.h"
#include "limit/limit_touch.h"

// Slow, plain proofs of a touch's rows, each row's occurrences kept in a map: they check
// the limit loop, and they tell what each prover must conclude about the same rows, which
// checks that a benchmark's figures ring the rows its limit touch rings.
namespace limit {

// The limit loop's verdict, computed without its table.
Verdict referenceVerdict(const Touch& touch);

// What the Korvit and Meldun provers conclude, by their rules: the start row is row 0; the
// touch's length is the index at which it first recurs (or, for whole extents, the end of
// the last one), or one minus the rows rung when it never does.
struct BuiltInVerdict {
    int length = 0;
    int repeated = 0;  // rows before rounds that repeat an earlier row
    bool good = false;
    // The result lines the text form ends with ("" for a good touch).
    std::string resultLines;
};
BuiltInVerdict builtInVerdict(const Touch& touch);

// The most times any row after the start occurs: the extents a SIRIL proof needs to ring
// the whole touch without stopping at a false row.
int mostOccurrences(const Touch& touch);

// The lines the SIRIL default definitions write for a proof of the touch with that many
// extents in force: it stops at the first row that occurs more often than that.
std::string sirilResult(const Touch& touch, int extents);

}  // namespace limit
