// prove: every composition's output form, in collection order, on standard output.
#include <iostream>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/proving_options.h"
#include "collection/collection_doc.h"
#include "output/ordered_proofs.h"

// Checks the options, loads the collection and the music file, picks the compositions and writes
// their proofs to standard output. The option objects attach to the command line before it is
// parsed, and their values are read only after the parse has succeeded. A failed step returns its
// exit status at once, so nothing is proved until options, form and input have passed.
int runProve(int argc, const char* const* argv) {
    int index = 0;
    std::string formName = "text";
    std::string musicPath;
    CommandLine line("prove",
                     "Proves the compositions of a collection and writes each one's figures "
                     "and verdict, in collection order, as Export Text writes them (or in the "
                     "XML or XHTML form of one composition).",
                     "COLLECTION [--index N] [--form text|xml|xhtml] [--music FILE] [--jobs N] "
                     "[--memory MIB] " +
                         FilterOptions::synopsis());
    line.add<integer_opt>('i', "index", "Prove only the Nth composition, counting from 1", "N",
                          index);
    line.add<string_opt>('f', "form", "Output form: text (the default), xml or xhtml", "FORM",
                         formName);
    line.add<string_opt>('m', "music", "Report the music of this definitions file in true touches",
                         "FILE", musicPath);
    JobsOption jobsOption(line);
    const MemoryOption memoryOption(line);
    FilterOptions filterOptions(line);
    if (!line.parse(argc, argv)) return kExitUsage;
    unsigned jobs = 0;
    const std::optional<CompositionFilter> filter =
        takeProvingOptions(line, jobsOption, memoryOption, filterOptions, jobs);
    if (!filter) return kExitUsage;
    // The form is looked up before the collection is read, so a mistyped name is reported without
    // loading anything.
    const OutputFormEntry* form = choiceNamed(kSingleCompositionForms, formName);
    if (form == nullptr)
        return line.usageError("unknown form '" + formName + "' (expected " +
                               choiceList(kSingleCompositionForms) + ")");

    // front() has an operand to return because takeProvingOptions refuses any number of operands
    // but one.
    const std::string& input = line.operands().front();
    CliHost host(input);
    CVelmoraDoc doc(host);
    if (const int failed = loadProvingInput(line, doc, musicPath, index)) return failed;

    // Borrowed pointers: doc owns the compositions and has to outlive the proving below.
    std::vector<Comp*> chosen;
    int at = 0;
    for (const auto& comp : doc.compositions()) {
        ++at;
        // at counts every composition, including those the filter rejects, so --index 3 means the
        // third in the collection and not the third match. If the filter rejects that one, chosen
        // stays empty and the command still succeeds.
        if ((index == 0 || at == index) && filter->chooses(*comp)) chosen.push_back(comp.get());
    }
    writeProofs(std::cout, chosen, form->form, jobs, reportPassedOver);
    std::cout.flush();
    return kExitSuccess;
}
