#pragma once

#include <cstdint>
#include <stop_token>

// How much one run of the interpreter may do before it is stopped with an error. The
// defaults lie far beyond any real touch; they keep a script that loops without end from
// freezing the program or filling memory.
struct run_limits {
    int max_depth = 100'000;                        // nested symbol calls and nodes running
    std::int64_t max_rows = 50'000'000;             // rows rung, all proofs of the run together
    std::int64_t max_steps = 2'000'000'000;         // expression nodes run
    std::int64_t max_output = 256LL * 1024 * 1024;  // bytes of proof output
    // Asked by whoever started the run to give it up (a proof that a keystroke made stale):
    // looked at with the step budget, every stop_interval steps.
    std::stop_token stop;
    std::int64_t stop_interval = 4096;
};

// What one run has used of its limits, shared by every proof of the run and the look-ahead
// copies inside them.
struct run_usage {
    int depth = 0;
    std::int64_t rows = 0;
    std::int64_t steps = 0;
    // The step count at which a node next looks at the limits beyond the depth: the step
    // limit, or sooner when the run may be asked to stop.
    std::int64_t next_check = 0;
    std::int64_t output = 0;
    int imports = 0;  // imports open, one inside another
};
