#pragma once

#include <optional>
#include <string>

#include "cli/filter_options.h"
#include "cli/jobs_option.h"
#include "cli/memory_option.h"
#include "collection/composition_filter.h"

class CVelmoraDoc;
class CommandLine;

// After the parse, for a command that proves the compositions of one collection: checks
// that one collection is named, takes --jobs into jobs, applies --memory and gives the
// filter; nothing, after reporting a usage error, when any of them is wrong.
std::optional<CompositionFilter> takeProvingOptions(const CommandLine& line,
                                                    const JobsOption& jobsOption,
                                                    const MemoryOption& memoryOption,
                                                    const FilterOptions& filterOptions,
                                                    unsigned& jobs);

// Whether --index N (0: every composition) names a composition of a collection of count;
// false after reporting a usage error.
bool indexNamesAComposition(const CommandLine& line, int index, unsigned count);

// Reads the collection named on the line into doc, then the --music file, then checks
// --index (0 for a command without one) against the collection, in that order: the exit
// status of the first that fails, after reporting it, or kExitSuccess.
int loadProvingInput(const CommandLine& line, CVelmoraDoc& doc, const std::string& musicPath,
                     int index);
