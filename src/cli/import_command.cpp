// import: a collection with the compositions of further files appended, written to a new
// collection file.
#include "collection/import_command.h"

#include <iostream>

#include "cli/cli_host.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "collection/collection_doc.h"

// Appends to the loaded collection in memory and writes the whole of it at the end. A FILE that
// fails does not stop the others, while a COLLECTION that cannot be loaded ends the command with
// nothing written.
int runImport(int argc, const char* const* argv) {
    std::string output;
    CommandLine line("import",
                     "Loads a collection, appends the compositions of each FILE in order and "
                     "writes the result. A FILE ending in cmp is a collection file, one ending "
                     "in dmr or kvr an older collection file (records separated by NUL bytes, "
                     "Meldun or Korvit by default); any other FILE holds the figures of one "
                     "composition, Meldun when the first of its last three characters is g or "
                     "G (touch.g12), otherwise Korvit. Compositions from older and figures "
                     "files are proved once, as the desktop program's Import does. A FILE that "
                     "cannot be read is reported on standard error and skipped; the others are "
                     "still imported and written, and the exit status is then 2.",
                     "COLLECTION FILE... --output PATH");
    line.add<string_opt>('o', "output", "Where to write the collection (- for standard output)",
                         "PATH", output);
    if (!line.parse(argc, argv)) return kExitUsage;
    // The first operand is the collection and the rest are imports, so fewer than two leaves
    // nothing to append.
    if (line.operands().size() < 2)
        return line.usageError("expected a collection file and at least one file to import");
    if (output.empty()) return line.usageError("expected --output PATH");

    const std::string& collection = line.operands().front();
    CliHost host(collection);
    CVelmoraDoc doc(host);
    if (!loadCollection(doc, collection)) return kExitFile;
    // Keeps the order of the command line, which is the order of appending: operands a.cmp b.dmr
    // c.g12 leave b.dmr and c.g12 here.
    const std::vector<std::string> files(line.operands().begin() + 1, line.operands().end());
    std::vector<ImportNotice> notices;
    // Two separate results come back: failures are files that were skipped and count in the exit
    // status below, while notices are only passed on to noteInputProblem.
    const std::vector<ImportFailure> failures = importFiles(doc, files, &notices, reportPassedOver);
    for (const ImportFailure& failure : failures)
        std::cerr << "velmora: cannot read '" << failure.path << "': " << failure.reason
                  << " (skipped)\n";
    for (const ImportNotice& notice : notices) noteInputProblem(notice.path, notice.notice);

    // The result is written even when some or all of the imports failed.
    if (output == "-") {
        doc.save(std::cout);
        std::cout.flush();
    } else if (!saveCollection(doc, output)) {
        return kExitFile;
    }
    // Reached only after the save has been tried, so with one unreadable file of two the other's
    // compositions are already written when kExitFile is returned.
    return failures.empty() ? kExitSuccess : kExitFile;
}
