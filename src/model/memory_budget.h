#pragma once

#include <cstdint>
#include <string>

// The memory the rows of one proof may take: the built-in provers' row store and SIRIL's
// row tally count what they hold against it and stop the proof with rowMemoryMessage()
// before they take more, so that a touch too large for the machine ends with a clear
// message instead of making it swap. 1 GiB unless raised (the commands' --memory option).
inline constexpr std::uint64_t kDefaultRowMemoryBytes = std::uint64_t{1} << 30;

std::uint64_t rowMemoryBudget();
// For the whole process, every thread, from the next proof on.
void setRowMemoryBudget(std::uint64_t bytes);

// "Touch too large: its rows need more than the memory budget of 1024 MiB" (or a number
// of bytes, where the budget is no whole number of MiB)
std::string rowMemoryMessage(std::uint64_t budget);
