#include "siril/running_proof.h"

#include "siril/siril_error.h"

void running_proof::refuse_node() {
    // The step counts even when the depth is what stops the node.
    if (usage_.steps >= limits_.max_steps) throw touch_stopped(limits_.max_steps, "steps run");
    ++usage_.steps;
    throw siril_error(current_symbol_ ? "Recursion too deep in symbol " + *current_symbol_
                                      : std::string("Expression nested too deeply"));
}
