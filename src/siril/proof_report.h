#pragma once

#include <cstdint>
#include <string>

// What the prove statements of one run found, for a composition's verdict: the text a
// run writes is the script's own and cannot be read back.
struct proof_report {
    int proves = 0;         // prove statements that rang their touch to an end or abandoned it
    int worst = 0;          // the worst result among them: 0 true and round, 1 not round, 2 false
    std::int64_t rows = 0;  // rows rung by the last of them
    // The first row that made a touch false, and its index in that touch (0 is the start).
    std::string first_false_row;
    std::int64_t first_false_index = 0;

    void add(int result, std::int64_t touch_rows) {
        if (proves == 0 || result > worst) worst = result;
        ++proves;
        rows = touch_rows;
    }
};
