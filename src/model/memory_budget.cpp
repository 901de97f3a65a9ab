/*
 * Keeps one process-wide row memory limit that threads can read and set without a lock.
 */
#include "model/memory_budget.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> budget{kDefaultRowMemoryBytes};

}  // namespace

std::uint64_t rowMemoryBudget() {
    // Relaxed order is enough, as the number stands alone and publishes no other data.
    return budget.load(std::memory_order_relaxed);
}

void setRowMemoryBudget(std::uint64_t bytes) {
    budget.store(bytes, std::memory_order_relaxed);
}

std::string rowMemoryMessage(std::uint64_t bytes) {
    const std::uint64_t mib = std::uint64_t{1} << 20;
    return "Touch too large: its rows need more than the memory budget of " +
           (bytes % mib == 0 ? std::to_string(bytes / mib) + " MiB"
                             : std::to_string(bytes) + " bytes");
}
