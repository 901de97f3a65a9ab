#pragma once

#include <cstdint>
#include <stop_token>

// How deep symbols may nest. Under the sanitizers a frame takes many times its room and
// their own records of a stack hold some 65,000 frames: a recursion to the full depth
// (an everyrow that rings changes, say) overflows them, so such builds stop much sooner.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kDefaultMaxDepth = 4'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int kDefaultMaxDepth = 4'000;
#else
inline constexpr int kDefaultMaxDepth = 100'000;
#endif
#else
inline constexpr int kDefaultMaxDepth = 100'000;
#endif

// How much one run of the interpreter may do before it is stopped with an error. The
// defaults lie far beyond any real touch; they keep a script that loops without end from
// freezing the program or filling memory.
struct run_limits {
    int max_depth = kDefaultMaxDepth;               // nested symbol calls and nodes running
    std::int64_t max_rows = 50'000'000;             // rows rung, all proofs of the run together
    std::int64_t max_steps = 2'000'000'000;         // expression nodes run
    std::int64_t max_output = 256LL * 1024 * 1024;  // bytes of proof output
    // Asked by whoever started the run to give it up (a proof that a keystroke made stale):
    // looked at with the step budget, every stop_interval steps.
    std::stop_token stop;
    std::int64_t stop_interval = 4096;
    // Bytes the rows of one proof may take; 0: the process's row memory budget
    // (model/memory_budget.h, 1 GiB unless raised).
    std::uint64_t max_row_bytes = 0;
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
