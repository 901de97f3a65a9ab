#pragma once

#include "cli/cli_support.h"

// The --jobs option of the commands that prove on several workers at once.
class JobsOption {
public:
    static constexpr int kMax = 256;

    explicit JobsOption(CommandLine& line);

    // After the parse: the number of workers given, or 0 (one per core) when none was;
    // false, after reporting a usage error, when the number given is not from 1 to kMax.
    bool get(const CommandLine& line, unsigned& jobs) const;

private:
    std::optional<std::string> given_;
};
