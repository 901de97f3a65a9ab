// update: the collection with the lengths, principles and stages its proofs give.
#include <iostream>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/jobs_option.h"
#include "cli/memory_option.h"
#include "collection/collection_file.h"
#include "collection/collection_update.h"
#include "output/safe_file.h"

// Proves a collection held in memory as bytes and writes the updated bytes to standard output or
// to a file. The options are checked first, then the file is read whole and framed into records,
// so that a file without any record is refused before proving starts. updateCollection does the
// proving and returns the new bytes with the positions whose stored length could not be changed.
int runUpdate(int argc, const char* const* argv) {
    std::string output;
    CommandLine line("update",
                     "Proves every composition of a collection and writes the collection with "
                     "the lengths, principles and stages that the proofs give, as the desktop "
                     "program stores them when it shows each composition; a Siril composition "
                     "takes the number of rows its touch rings as its length. Other and Text "
                     "compositions keep theirs (no outside prover is run). Only those values "
                     "change: every other byte of the file stays as it was.",
                     "COLLECTION --output PATH [--jobs N] [--memory MIB]");
    line.add<string_opt>('o', "output", "Where to write the collection (- for standard output)",
                         "PATH", output);
    JobsOption jobsOption(line);
    const MemoryOption memoryOption(line);
    if (!line.parse(argc, argv)) return kExitUsage;
    if (line.operands().size() != 1) return line.usageError("expected one collection file");
    // An absent --output leaves the string empty, so this also makes the option compulsory;
    // standard output has to be asked for with "-".
    if (output.empty()) return line.usageError("expected --output PATH");
    unsigned jobs = 0;
    if (!jobsOption.get(line, jobs) || !memoryOption.apply(line)) return kExitUsage;

    const std::string& input = line.operands().front();
    std::string bytes;
    if (!readCollectionFile(input, bytes)) return kExitFile;
    const ReadingFindings findings = frameCollectionFile(bytes).findings;
    if (findings.holdsNoRecord) return fileError("read", input, kNotACollectionReason);
    // A last record that is cut off earns a notice only, and the update goes on; just a file with
    // no record at all stops the command.
    if (findings.lastCutOff) noteInputProblem(input, kCutShortNotice);
    const CollectionUpdate update = updateCollection(bytes, jobs, reportPassedOver);
    // These notices go to standard error, which keeps them out of the collection bytes when the
    // output is "-". They do not change the exit status.
    for (std::size_t position : update.kept)
        std::cerr << "velmora: composition " << position
                  << " keeps its stored length: its record cannot hold what the proof gives\n";
    if (output == "-") {
        std::cout << update.bytes;
        std::cout.flush();
        return kExitSuccess;
    }
    // The input was read completely before this point, so opening the output cannot disturb the
    // reading.
    if (auto failure = writeFileSafely(output, [&](std::ostream& out) { out << update.bytes; }))
        return fileError("write", output, *failure);
    return kExitSuccess;
}
