#pragma once

#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "collection/composition_filter.h"

// The filter options of list, check, prove and export, added to a command line; after
// the parse they give the filter.
class FilterOptions {
public:
    enum class Verdicts { No, Yes };  // whether --verdict is offered (check proves)

    FilterOptions(CommandLine& line, Verdicts verdicts = Verdicts::No);

    // The synopsis of the options, for the command's usage line.
    static std::string synopsis(Verdicts verdicts = Verdicts::No);

    // The filter the parsed options give; a value that is not understood is reported as a
    // usage error of the line, and there is no filter.
    std::optional<CompositionFilter> filter(const CommandLine& line) const;

private:
    std::optional<std::string> match_;
    std::optional<std::string> composer_;
    std::optional<std::string> kind_;
    std::optional<std::string> stage_;
    std::optional<std::string> length_;
    std::optional<std::string> verdict_;
};
