// list, convert and sort: the commands that read a collection and write it back as a
// list or as a collection file.
#include <iostream>

#include "cli/cli_host.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "collection/collection_doc.h"

namespace {

// Shared shape of convert and sort: one collection in, one collection file out.
int rewriteCollection(int argc, const char* const* argv, const char* name, const char* what,
                      bool sorted) {
    std::string output;
    CommandLine line(name, what, "COLLECTION --output PATH");
    line.add<string_opt>('o', "output", "Where to write the collection (- for standard output)",
                         "PATH", output);
    if (!line.parse(argc, argv)) return kExitUsage;
    if (line.operands().size() != 1) return line.usageError("expected one collection file");
    if (output.empty()) return line.usageError("expected --output PATH");

    const std::string& input = line.operands().front();
    CliHost host(input);
    CVelmoraDoc doc(host);
    if (!loadCollection(doc, input)) return kExitFile;
    if (sorted) doc.sort();
    if (output == "-") {
        doc.save(std::cout);
        std::cout.flush();
        return kExitSuccess;
    }
    return saveCollection(doc, output) ? kExitSuccess : kExitFile;
}

}  // namespace

int runList(int argc, const char* const* argv) {
    CommandLine line("list",
                     "Writes one summary line per composition of a collection: its length, "
                     "composer and identifier.",
                     "COLLECTION");
    if (!line.parse(argc, argv)) return kExitUsage;
    if (line.operands().size() != 1) return line.usageError("expected one collection file");

    const std::string& input = line.operands().front();
    CliHost host(input);
    CVelmoraDoc doc(host);
    if (!loadCollection(doc, input)) return kExitFile;
    for (const auto& comp : doc.compositions()) std::cout << comp->summaryLine() << '\n';
    std::cout.flush();
    return kExitSuccess;
}

int runConvert(int argc, const char* const* argv) {
    return rewriteCollection(argc, argv, "convert",
                             "Reads a collection, in the current format or the older one whose "
                             "records are separated by NUL bytes, and writes it in the current "
                             "format.",
                             false);
}

int runSort(int argc, const char* const* argv) {
    return rewriteCollection(argc, argv, "sort",
                             "Sorts a collection in collection order (numbered compositions "
                             "first, Stedman before the other principles, then by stage, number, "
                             "composer and length) and writes it.",
                             true);
}
