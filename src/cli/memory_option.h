#pragma once

#include <optional>
#include <string>

#include "cli/cli_support.h"

// The --memory option of the commands that prove: the most the rows of one proof may
// take, in MiB (model/memory_budget.h).
class MemoryOption {
public:
    static constexpr int kMaxMib = 1 << 20;  // 1 TiB

    explicit MemoryOption(CommandLine& line);

    // After the parse: sets the process's budget when a number was given; false, after
    // reporting a usage error, when it is not from 1 to kMaxMib.
    bool apply(const CommandLine& line) const;

private:
    std::optional<std::string> given_;
};
