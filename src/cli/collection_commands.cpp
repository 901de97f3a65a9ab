// list, convert and sort: the commands that read a collection and write it back as a
// list or as a collection file.
#include <iostream>

#include "cli/cli_host.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/filter_options.h"
#include "collection/collection_doc.h"
#include "collection/composition_listing.h"

namespace {

// Shared shape of convert and sort: one collection in, one collection file out.
int rewriteCollection(int argc, const char* const* argv, const char* name, const char* what,
                      bool sorted) {
    std::string output;
    CommandLine line(name, what, "COLLECTION --output PATH");
    // The option holds on to output and fills it during the parse, so the string is declared first
    // and read only once line.parse has returned.
    line.add<string_opt>('o', "output", "Where to write the collection (- for standard output)",
                         "PATH", output);
    if (!line.parse(argc, argv)) return kExitUsage;
    if (line.operands().size() != 1) return line.usageError("expected one collection file");
    // A missing --output and one given as an empty string look the same here; both are refused
    // before the collection is opened.
    if (output.empty()) return line.usageError("expected --output PATH");

    const std::string& input = line.operands().front();
    // The document is built on the host, so the host is declared first and destroyed last.
    CliHost host(input);
    CVelmoraDoc doc(host);
    // Loading is complete before saveCollection is called, so a collection that cannot be read
    // leaves the output path untouched.
    if (!loadCollection(doc, input)) return kExitFile;
    if (sorted) doc.sort();
    if (output == "-") {
        doc.save(std::cout);
        // Success is returned without looking at the stream: main checks after the command whether
        // standard output was lost and changes the status then.
        std::cout.flush();
        return kExitSuccess;
    }
    return saveCollection(doc, output) ? kExitSuccess : kExitFile;
}

}  // namespace

// Checks the options and the filter first, loads the collection, then writes the chosen
// compositions in one of three forms. Nothing is proved on this path.
int runList(int argc, const char* const* argv) {
    bool longForm = false;
    bool json = false;
    CommandLine line("list",
                     "Writes one summary line per composition of a collection: its length, "
                     "composer and identifier; with --long a table, with --json a JSON array.",
                     "COLLECTION [--long | --json] " + FilterOptions::synopsis());
    line.add<boolean_opt>('l', "long",
                          "Write aligned columns of position, length, title, composer, "
                          "identifier, stage and kind, from the stored fields",
                          longForm);
    line.add<boolean_opt>('\0', "json", "Write the columns of --long as a JSON array", json);
    // Its constructor adds the filter options to the line, so it has to stand before the parse,
    // and it must live on until filter() has read what the parse stored.
    FilterOptions filterOptions(line);
    if (!line.parse(argc, argv)) return kExitUsage;
    if (line.operands().size() != 1) return line.usageError("expected one collection file");
    // An empty result means that filter() has already reported the usage error, so only the status
    // is left to return.
    const std::optional<CompositionFilter> filter = filterOptions.filter(line);
    if (!filter) return kExitUsage;

    const std::string& input = line.operands().front();
    CliHost host(input);
    CVelmoraDoc doc(host);
    if (!loadCollection(doc, input)) return kExitFile;
    // The filter is applied once, ahead of the choice of form, so all three forms list the same
    // compositions.
    const auto chosen = chooseCompositions(doc.compositions(), *filter);
    // --json is tested first and therefore wins when --long is given too; the two together are no
    // usage error.
    if (json)
        writeJsonListing(std::cout, chosen);
    else if (longForm)
        writeLongListing(std::cout, chosen);
    else
        for (const ChosenComposition& entry : chosen)
            std::cout << entry.comp->summaryLine() << '\n';
    std::cout.flush();
    return kExitSuccess;
}

int runConvert(int argc, const char* const* argv) {
    // The false leaves out the sort, so the document is written just as it was loaded.
    return rewriteCollection(argc, argv, "convert",
                             "Reads a collection, in the current format or the older one whose "
                             "records are separated by NUL bytes, and writes it in the current "
                             "format.",
                             false);
}

int runSort(int argc, const char* const* argv) {
    // Differs from convert only in the true, which has the loaded document sorted in memory before
    // it is written.
    return rewriteCollection(argc, argv, "sort",
                             "Sorts a collection in collection order (numbered compositions "
                             "first, Stedman before the other principles, then by stage, number, "
                             "composer and length) and writes it.",
                             true);
}
