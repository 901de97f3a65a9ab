/*
 * Registers --memory as text and, after the parse, sets the process's row budget from it, which
 * has to happen before a proof starts.
 */
#include "cli/memory_option.h"

#include <charconv>

#include "cli/given_text_option.h"
#include "model/memory_budget.h"

MemoryOption::MemoryOption(CommandLine& line) {
    line.add<given_text_opt>('\0', "memory",
                             "The most memory, in MiB, the rows of one proof may take (1024)",
                             "MIB", given_);
}

bool MemoryOption::apply(const CommandLine& line) const {
    if (!given_) return true;
    int mib = 0;
    const char* end = given_->data() + given_->size();
    const auto [stop, error] = std::from_chars(given_->data(), end, mib);
    if (given_->empty() || error != std::errc() || stop != end || mib < 1 || mib > kMaxMib) {
        line.usageError("invalid --memory '" + *given_ + "' (expected a number of MiB from 1 to " +
                        std::to_string(kMaxMib) + ")");
        return false;
    }
    // Widened before the shift from MiB to bytes: 4096 becomes 4294967296, which a 32-bit int
    // cannot hold.
    setRowMemoryBudget(static_cast<std::uint64_t>(mib) << 20);
    return true;
}
