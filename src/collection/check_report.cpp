/*
 * Turns a composition and the outcome of its proof into one text line or one JSON object, and sums
 * up a run's verdicts. Both forms take the title and length from the same helpers, so they agree
 * on these, while the text form also flattens everything to a single line. The verdict decides
 * which details are added: a repeated row for a false touch, a message and place for an error.
 */
#include "collection/check_report.h"

#include <cstdlib>
#include <string_view>

#include "collection/composition_listing.h"
#include "output/json_text.h"
#include "output/text_table.h"

namespace {

// A minimum, not a limit: padLeft never cuts, so a longer number pushes the later columns to the
// right.
constexpr std::size_t kLengthWidth = 6;
constexpr std::size_t kVerdictWidth = 10;  // "not proved"

// The verdicts that come from a touch rung to its end, for which the outcome's row count is the
// length to show. Error and NotProved fall back on the stored length.
bool rang(Verdict verdict) {
    return verdict == Verdict::True || verdict == Verdict::False || verdict == Verdict::NotRound;
}

// Returns text unchanged when it already fills the width, which also keeps the unsigned
// subtraction from wrapping. "90" at width 6 gets four blanks in front.
std::string padLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The built-in provers title the touch they rang; the other kinds, and a proof that
// failed, have the title of the stored fields.
std::string shownTitle(const Comp& comp, const ProofOutcome& outcome) {
    const bool builtIn = comp.prover() == static_cast<int>(ProverKind::Korvit) ||
                         comp.prover() == static_cast<int>(ProverKind::Meldun);
    // Trimmed before the test, so a title of blanks alone counts as none and the stored title is
    // used.
    const std::string title = trimmedBlanks(outcome.title);
    return builtIn && !title.empty() ? title : storedTitle(comp);
}

std::string errorText(const ProofOutcome& outcome) {
    std::string text = trimmedBlanks(oneLine(outcome.error));
    if (outcome.place)
        text = "line " + std::to_string(outcome.place->line) + ", column " +
               std::to_string(outcome.place->column) + ": " + text;
    return text;
}

std::string repeatText(const RepeatedRow& repeat) {
    const std::string row = trimmedBlanks(repeat.row);
    // A negative first means that the earlier row is unknown, so only the later one is named: "row
    // 88 repeats 2314567".
    if (repeat.first < 0) return "row " + std::to_string(repeat.second) + " repeats " + row;
    return "rows " + std::to_string(repeat.first) + " and " + std::to_string(repeat.second) +
           " are both " + row;
}

std::string detailOf(const ProofOutcome& outcome) {
    switch (outcome.verdict) {
        case Verdict::False:
            return outcome.firstRepeat ? repeatText(*outcome.firstRepeat) : std::string();
        case Verdict::Error: return errorText(outcome);
        case Verdict::NotProved: return trimmedBlanks(oneLine(outcome.summary));
        case Verdict::True:
        case Verdict::NotRound: break;
    }
    return {};
}

}  // namespace

long long checkedLength(const Comp& comp, const ProofOutcome& outcome) {
    if (rang(outcome.verdict)) return outcome.rows;
    // Widened before the sign is dropped, so the lowest value of a narrower type does not
    // overflow.
    return std::llabs(static_cast<long long>(comp.length));
}

std::string checkLine(const ChosenComposition& chosen, const ProofOutcome& outcome,
                      std::size_t positionWidth) {
    const Comp& comp = *chosen.comp;
    // Each part brings its separator only when something stands before it: an identifier alone
    // gives "(X1)", and after a title it gives "Title (X1)". The detail follows the same rule with
    // ": ".
    std::string described = shownTitle(comp, outcome);
    const std::string composer = composerName(comp);
    if (!composer.empty()) described += (described.empty() ? "by " : " by ") + composer;
    if (!comp.identifier.empty())
        described += (described.empty() ? "(" : " (") + comp.identifier + ")";
    const std::string detail = detailOf(outcome);
    if (!detail.empty()) described += (described.empty() ? "" : ": ") + detail;

    // oneLine runs over the joined text because the identifier was added just as it is stored, and
    // a line break in it would split the report line.
    std::string line = padLeft(std::to_string(chosen.position), positionWidth) + "  " +
                       padLeft(std::to_string(checkedLength(comp, outcome)), kLengthWidth) + "  " +
                       padRight(std::string(verdictName(outcome.verdict)), kVerdictWidth) + "  " +
                       oneLine(described);
    // With nothing to describe, the line would end in the verdict's padding and the column gap;
    // this cuts both.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string checkJson(const ChosenComposition& chosen, const ProofOutcome& outcome) {
    const Comp& comp = *chosen.comp;
    JsonObject object;
    object.add("position", static_cast<long long>(chosen.position))
        .add("kind", kindName(comp))
        .add("length", checkedLength(comp, outcome))
        .add("verdict", verdictName(outcome.verdict))
        .add("title", shownTitle(comp, outcome))
        .add("composer", composerName(comp))
        .add("identifier", comp.identifier)
        .add("summary", outcome.summary);
    // A false verdict may come without a known repeat, and then the object has no "repeat" member
    // at all.
    if (outcome.verdict == Verdict::False && outcome.firstRepeat) {
        const RepeatedRow& repeat = *outcome.firstRepeat;
        // An empty optional stands for the unknown earlier row, which repeatText marks by the same
        // negative test.
        const std::optional<long long> first =
            repeat.first < 0 ? std::nullopt : std::optional<long long>(repeat.first);
        object.addJson("repeat", JsonObject()
                                     .add("row", trimmedBlanks(repeat.row))
                                     .add("first", first)
                                     .add("second", repeat.second)
                                     .text());
    }
    if (outcome.verdict == Verdict::Error) {
        // Only line breaks at the end are removed. Those inside the message are kept, unlike in
        // checkLine.
        std::string message = outcome.error;
        message.erase(message.find_last_not_of("\r\n") + 1);
        object.add("error", message);
        if (outcome.place)
            object.add("line", outcome.place->line).add("column", outcome.place->column);
    }
    return object.text();
}

// An empty tally passes too, since all three counts are zero.
bool VerdictTally::allTrue() const {
    return count(Verdict::False) == 0 && count(Verdict::NotRound) == 0 &&
           count(Verdict::Error) == 0;
}

std::string VerdictTally::summaryLine() const {
    // The total takes in the compositions not proved: 12 true, 2 false, 1 not round, 1 error and 2
    // not proved start the line with "18 compositions".
    std::size_t total = 0;
    for (std::size_t count : counts_) total += count;
    const auto counted = [](std::size_t count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    std::string line = counted(total, "composition", "compositions") + ": " +
                       std::to_string(count(Verdict::True)) + " true, " +
                       std::to_string(count(Verdict::False)) + " false, " +
                       std::to_string(count(Verdict::NotRound)) + " not round, " +
                       counted(count(Verdict::Error), "error", "errors");
    if (count(Verdict::NotProved) > 0)
        line += ", " + std::to_string(count(Verdict::NotProved)) + " not proved";
    return line;
}
