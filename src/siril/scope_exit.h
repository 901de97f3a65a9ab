#pragma once

#include <utility>

// Runs an action when the scope ends, however it ends: what a step sets for its own
// duration comes back even when the step throws.
template <typename Action>
class scope_exit {
public:
    explicit scope_exit(Action action) : action_(std::move(action)) {}
    ~scope_exit() { action_(); }
    scope_exit(const scope_exit&) = delete;
    scope_exit& operator=(const scope_exit&) = delete;

private:
    Action action_;
};
