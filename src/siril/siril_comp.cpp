/*
 * Proves a composition written as a SIRIL program and writes the result in the form asked for. The
 * work is in outputStoppable, which writes the heading, runs the figures into a string, writes
 * that text and the footer, and builds the outcome from the report and the text. When the run
 * fails, the failure message takes the place of the text and becomes the outcome.
 */
#include "siril/siril_comp.h"

#include <exception>
#include <string_view>

#include "model/proof_failure.h"
#include "output/composition_markup.h"
#include "output/stream.h"
#include "siril/proof_report.h"
#include "siril/siril_driver.h"

namespace {

Verdict verdictOf(const proof_report& report) {
    if (report.proves == 0) return Verdict::NotProved;
    // The report's worst result indexes this table, so it must be 0, 1 or 2; a worst of 1 gives
    // NotRound.
    static constexpr Verdict kByResult[] = {Verdict::True, Verdict::NotRound, Verdict::False};
    return kByResult[report.worst];
}

ProofOutcome outcomeOf(const SirilComp& comp, const proof_report& report,
                       const std::string& proofText) {
    ProofOutcome outcome;
    outcome.verdict = verdictOf(report);
    outcome.rows = report.rows;
    outcome.title = comp.methodTitle();
    if (outcome.verdict == Verdict::False && !report.first_false_row.empty())
        outcome.firstRepeat = RepeatedRow{report.first_false_row, -1, report.first_false_index};
    // Without a line end, find gives npos and the whole text becomes the summary.
    outcome.summary = proofText.substr(0, proofText.find('\n'));
    return outcome;
}

}  // namespace

ProofOutcome SirilComp::output(Stream& out, int form) {
    return outputStoppable(out, form, {});
}

ProofOutcome SirilComp::outputStoppable(Stream& out, int form, std::stop_token stop) {
    if (figures.empty()) return {};
    // The text form has no heading: the interpreter's output starts it.
    writeCompositionHeading(out, *this, form, title);
    ProofOutcome outcome;
    try {
        std::string text;
        proof_report report;
        // The run fills a string first, so what it wrote before a failure is dropped and only the
        // failure line is shown.
        run_siril(std::string_view(figures), text, &report, std::move(stop));
        out << formText(form, text);
        writeCompositionFooter(out, *this, form);
        return outcomeOf(*this, report, text);
    } catch (...) {
        const std::string line = proofFailureLine(std::current_exception());
        out << formText(form, line + "\n");
        outcome = errorOutcome(line, std::current_exception());
        outcome.title = methodTitle();
    }
    // An export must stay well formed: close what the heading opened.
    if (form == FormXml)
        writeXmlFooter(out);
    else if (form == FormXhtml)
        out << "</pre>\n<hr />\n";
    return outcome;
}
