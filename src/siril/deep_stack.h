#pragma once

#include <functional>

#include "threads/deep_stack_thread.h"

// Runs work to its end on a stack of kDeepStackBytes and passes on whatever work throws.
// On a thread that already has such a stack (a worker of a WorkerPool) work runs where it
// is; elsewhere it is handed to one shared deep-stack thread, one run at a time, so work
// must not call this again. Answers false, without running work, where no such thread
// can be made.
bool run_on_deep_stack(const std::function<void()>& work);
