// check: every composition's verdict on one line, and a summary, or all of it as JSON.
#include <iostream>
#include <string>

#include "cli/cli_host.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/proving_options.h"
#include "collection/check_report.h"
#include "collection/collection_doc.h"
#include "output/json_text.h"

// Proves the chosen compositions of one collection, reports each as its proof is handed over, and
// turns the tally into the exit status. The options are tied to local variables first and filled
// in by parse, so those variables must outlive the command line object. Parsing, checking the
// options and loading the collection can each end the command before anything is proved.
int runCheck(int argc, const char* const* argv) {
    int index = 0;
    bool json = false;
    bool runOther = false;
    std::string musicPath;
    CommandLine line(
        "check",
        "Proves the compositions of a collection and writes one line for each: its position, "
        "length (the rows its proof rang, or else the stored length), verdict (true, false, "
        "not round or error), title, composer and identifier, "
        "and for a false touch the first pair of repeated rows or for an error its message; "
        "then a summary line. Other and Text compositions are not proved (Other ones are "
        "with --other). The exit status is 0 when every composition proved is true and comes "
        "round, and 3 when any is false, does not come round or is in error.",
        "COLLECTION [--index N] [--jobs N] [--json] [--music FILE] [--other] [--memory MIB] " +
            FilterOptions::synopsis(FilterOptions::Verdicts::Yes));
    line.add<integer_opt>('i', "index", "Prove only the Nth composition, counting from 1", "N",
                          index);
    JobsOption jobsOption(line);
    line.add<boolean_opt>('\0', "json",
                          "Write one JSON document (an array of one object per composition) "
                          "instead of the lines",
                          json);
    line.add<string_opt>('m', "music", "Report the music of this definitions file in true touches",
                         "FILE", musicPath);
    line.add<boolean_opt>('\0', "other",
                          "Prove Other compositions too, running vmprove.sh in the current "
                          "folder as prove does",
                          runOther);
    const MemoryOption memoryOption(line);
    FilterOptions filterOptions(line, FilterOptions::Verdicts::Yes);
    if (!line.parse(argc, argv)) return kExitUsage;
    unsigned jobs = 0;
    const std::optional<CompositionFilter> filter =
        takeProvingOptions(line, jobsOption, memoryOption, filterOptions, jobs);
    if (!filter) return kExitUsage;

    const std::string& input = line.operands().front();
    CliHost host(input);
    CVelmoraDoc doc(host);
    // A result other than zero is already the exit status to give.
    if (const int failed = loadProvingInput(line, doc, musicPath, index)) return failed;

    // Positions count from 1, so an index still at 0 means that --index was not given.
    const auto chosen =
        chooseCompositions(doc.compositions(), *filter, static_cast<std::size_t>(index));
    // Taken from the whole collection and not from the chosen part: with 120 compositions the
    // width is 3 even if a filter leaves two.
    const std::size_t positionWidth = std::to_string(doc.count()).size();
    VerdictTally tally;
    JsonArrayWriter array(std::cout);
    proveCompositions(chosen, {jobs, runOther},
                      [&](const ChosenComposition& composition, CompositionProof& proof) {
                          // Comes before the verdict filter, so these notices also appear for
                          // compositions then left out. They go to standard error and cannot break
                          // up the JSON.
                          reportPassedOver(proof.outcome);
                          // A verdict is known only after the proof, so this choice cannot be made
                          // earlier. What it leaves out is not tallied either, and so affects
                          // neither the summary nor the exit status.
                          if (!filter->choosesVerdict(proof.outcome.verdict)) return;
                          tally.add(proof.outcome.verdict);
                          if (json)
                              array.add(checkJson(composition, proof.outcome));
                          else
                              std::cout << checkLine(composition, proof.outcome, positionWidth)
                                        << '\n';
                      });
    // The array has to be closed even when no composition was written; the summary line belongs to
    // the text form alone.
    if (json)
        array.finish();
    else
        std::cout << tally.summaryLine() << '\n';
    std::cout.flush();
    return tally.allTrue() ? kExitSuccess : kExitProofFailed;
}
