#pragma once

#include <cstddef>
#include <functional>

// Room for a touch whose symbols recurse as deep as the interpreter's depth limit allows.
// The memory is only reserved: pages are used as the recursion reaches them.
inline constexpr std::size_t kDeepStackBytes = 256u * 1024 * 1024;

// Runs work to its end on a thread with a stack of kDeepStackBytes, waiting for it, and
// passes on whatever work throws; one run at a time, so work must not call this again.
// Answers false, without running work, where no such thread can be made.
bool run_on_deep_stack(const std::function<void()>& work);
