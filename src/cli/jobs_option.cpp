/*
 * Registers --jobs as plain text and converts it after the parse, so that a bad number is reported
 * as a usage error.
 */
#include "cli/jobs_option.h"

#include <charconv>

#include "cli/given_text_option.h"

JobsOption::JobsOption(CommandLine& line) {
    line.add<given_text_opt>(
        'j', "jobs", "Prove on N workers at once (by default one for each core)", "N", given_);
}

bool JobsOption::get(const CommandLine& line, unsigned& jobs) const {
    jobs = 0;
    if (!given_) return true;
    int count = 0;
    const char* end = given_->data() + given_->size();
    const auto [stop, error] = std::from_chars(given_->data(), end, count);
    // The number must use up the whole text: "4x" converts to 4 but stops at the x, and is
    // refused.
    if (given_->empty() || error != std::errc() || stop != end || count < 1 || count > kMax) {
        line.usageError("invalid --jobs '" + *given_ + "' (expected a number from 1 to " +
                        std::to_string(kMax) + ")");
        return false;
    }
    jobs = static_cast<unsigned>(count);
    return true;
}
