/*
 * The steps shared by commands that prove one collection, split around the loading:
 * takeProvingOptions checks what the command line alone can show, and loadProvingInput then reads
 * the files and checks the index against the loaded count.
 */
#include "cli/proving_options.h"

#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "collection/collection_doc.h"

std::optional<CompositionFilter> takeProvingOptions(const CommandLine& line,
                                                    const JobsOption& jobsOption,
                                                    const MemoryOption& memoryOption,
                                                    const FilterOptions& filterOptions,
                                                    unsigned& jobs) {
    if (line.operands().size() != 1) {
        line.usageError("expected one collection file");
        return std::nullopt;
    }
    if (!jobsOption.get(line, jobs) || !memoryOption.apply(line)) return std::nullopt;
    return filterOptions.filter(line);
}

bool indexNamesAComposition(const CommandLine& line, int index, unsigned count) {
    // Zero passes even for an empty collection. With a count of 5, indexes 1 to 5 pass, while 6
    // and -1 are reported.
    if (index >= 0 && (index == 0 || static_cast<unsigned>(index) <= count)) return true;
    line.usageError("no composition " + std::to_string(index) + ": the collection holds " +
                    std::to_string(count));
    return false;
}

int loadProvingInput(const CommandLine& line, CVelmoraDoc& doc, const std::string& musicPath,
                     int index) {
    // The || stops at the first failure, so the music file is not read when the collection could
    // not be.
    if (!loadCollection(doc, line.operands().front()) || !loadMusicOption(musicPath))
        return kExitFile;
    return indexNamesAComposition(line, index, doc.count()) ? kExitSuccess : kExitUsage;
}
