/*
 * Decides whether a run may go on when enter_node reaches a checkpoint: it throws on a stop
 * request, spent steps or too much depth, and otherwise sets the next checkpoint.
 */
#include "siril/running_proof.h"

#include <algorithm>

#include "siril/siril_error.h"

void running_proof::check_node() {
    if (limits_.stop.stop_requested()) throw ProofStopped();
    if (usage_.steps >= limits_.max_steps) throw touch_stopped(limits_.max_steps, "steps run");
    if (usage_.depth >= limits_.max_depth) {
        // The step counts even when the depth is what stops the node.
        ++usage_.steps;
        throw siril_error(current_symbol_ ? "Recursion too deep in symbol " + *current_symbol_
                                          : std::string("Expression nested too deeply"));
    }
    // At step 0 with an interval of 4096, the next look comes at step 4096.
    usage_.next_check =
        limits_.stop.stop_possible()
            ? std::min(limits_.max_steps,
                       usage_.steps + std::max<std::int64_t>(1, limits_.stop_interval))
            : limits_.max_steps;
}
