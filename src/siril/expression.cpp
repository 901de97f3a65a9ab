/*
 * Puts the null check and the cost accounting in the handle rather than in the nodes: execute and
 * evaluate enter the running proof, call the node's virtual method and leave again when the guard
 * goes out of scope, also when the node throws.
 */
#include "siril/expression.h"

#include <sstream>

#include "siril/running_proof.h"
#include "siril/siril_error.h"

namespace {

// Counts a node against the run's limits for as long as it runs.
class node_guard {
public:
    explicit node_guard(running_proof& state) : state_(state) { state_.enter_node(); }
    ~node_guard() { state_.leave_node(); }
    node_guard(const node_guard&) = delete;
    node_guard& operator=(const node_guard&) = delete;

private:
    running_proof& state_;
};

}  // namespace

expression::node::~node() = default;

bool expression::node::evaluate(running_proof&) const {
    std::ostringstream printed;
    print(printed);
    throw siril_error("Unable to evaluate expression as a boolean: '" + printed.str() + "'");
}

// Calls the node's own evaluate, not a handle's, so running a condition as a statement is not
// counted a second time.
void expression::bnode::execute(running_proof& state) const {
    evaluate(state);
}

void expression::print(std::ostream& out) const {
    if (node_) node_->print(out);
}

std::string expression::text() const {
    std::ostringstream out;
    print(out);
    return out.str();
}

void expression::execute(running_proof& state) const {
    if (!node_) return;
    node_guard guard(state);
    node_->execute(state);
}

bool expression::evaluate(running_proof& state) const {
    // Unlike execute, which ignores a null handle, this throws.
    if (!node_) throw siril_error("Unable to evaluate expression as a boolean: ''");
    node_guard guard(state);
    return node_->evaluate(state);
}
