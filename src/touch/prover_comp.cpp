#include "touch/prover_comp.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "model/proof_failure.h"
#include "output/composition_markup.h"
#include "output/stream.h"
#include "touch/figures_cursor.h"
#include "touch/korvit_notation.h"
#include "touch/meldun_notation.h"
#include "touch/music_list.h"
#include "touch/prover_context.h"
#include "touch/row_store.h"

namespace {

void writeTextHeading(Stream& out, const Comp& comp, int length, const std::string& title) {
    out << std::abs(length) << ' ' << title << ' ';
    if (comp.hasComposer()) out << "by " << comp.fullComposer();
    if (!comp.identifier.empty()) out << "\n(" << comp.identifier << ")";
}

Verdict verdictOf(bool good, int repeated) {
    if (good) return Verdict::True;
    return repeated > 0 ? Verdict::False : Verdict::NotRound;
}

// The first line of a result block, without its line end.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

ProofOutcome SGComp::output(Stream& out, int form) {
    return outputStoppable(out, form, {});
}

ProofOutcome SGComp::outputStoppable(Stream& out, int form, std::stop_token stop) {
    ProofOutcome outcome;
    if (figures.empty()) return outcome;
    ProverContext context(figures, std::move(stop));
    try {
        // Parse and ring before writing anything, so a figures error is all that shows.
        std::unique_ptr<Block> top = makeTouch(context);
        FiguresCursor in(figures);
        top->parse(in, true);
        RowStore store(context.rows);
        store.reserve(top->changes() + 32);
        Row row;
        store.add(row);
        top->ring(store, row, true);

        int touchLength = 0;
        int repeated = 0;
        const bool good = store.result(touchLength, repeated);
        const std::string title = top->title();
        length = touchLength;
        principle = title.empty() ? ' ' : title.front();
        stage = context.rows.bells();
        outcome.verdict = verdictOf(good, repeated);
        outcome.rows = std::abs(length);
        outcome.title = title;
        if (outcome.verdict == Verdict::False) outcome.firstRepeat = store.firstRepeat();

        if (form == FormText)
            writeTextHeading(out, *this, length, title);
        else
            writeCompositionHeading(out, *this, form, title);

        // Only a false touch that rang something has a false course to expand.
        const RowStore* falseRows = length != 0 && repeated > 0 && !good ? &store : nullptr;
        std::vector<std::string> lines;
        // Enough for most figures, so that the lines are seldom moved as they come.
        lines.reserve(64);
        Row printed;
        top->print(lines, printed, 0, falseRows, true);
        top.reset();
        static const std::string kLineEnd = "\n";
        const bool markup = form == FormXml || form == FormXhtml;
        for (std::string& line : lines) {
            if (markup) {
                out << formText(form, line);
            } else if (!line.empty()) {
                // One write a line. An empty text stays a write of its own: a page
                // stream takes it for a gap.
                line += '\n';
                out << line;
                continue;
            } else {
                out << line;
            }
            out << kLineEnd;
        }

        out.setFont(Stream::TimesRoman);
        if (!good) {
            out.newLine();
            std::string result;
            if (repeated > 0) {
                result += std::to_string(repeated) + " repeated rows\n";
                result += store.firstFalseLine();
            }
            if (length < 1)
                result += "Touch does not come round\n";
            else
                result += "Rounds occurs after " + std::to_string(length) + " changes \n";
            outcome.summary = firstLine(result);
            out << formText(form, result);
        } else if (const MusicList* music = loadedMusicList()) {
            out.newLine();
            out.setFont(Stream::TimesRoman);
            std::ostringstream report;
            Stream reportStream(report);
            music->report(reportStream, store);
            outcome.summary = firstLine(report.str());
            if (form == FormXml || form == FormXhtml)
                out << formText(form, report.str());
            else
                music->report(out, store);
            // In the text form the comments or the next composition follow on a line of
            // their own.
            if (form == FormText && !report.str().empty()) out << "\n";
        }
        writeCompositionFooter(out, *this, form);
    } catch (...) {
        // Figures errors show their words; anything else the figures cannot explain.
        const std::string line =
            proofFailureLine(std::current_exception(), FailureWords::ProofErrorsOnly);
        out << formText(form, line);
        outcome = errorOutcome(line, std::current_exception());
    }
    addPassedOver(outcome, context.problems().take());
    return outcome;
}

std::unique_ptr<Block> KorvitComp::makeTouch(ProverContext& context) const {
    return std::make_unique<KorvitBlock>(context);
}

std::unique_ptr<Block> MeldunComp::makeTouch(ProverContext& context) const {
    return std::make_unique<MeldunBlock>(context);
}
