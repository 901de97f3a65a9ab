#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a proof decided about a composition.
enum class Verdict {
    NotProved,  // not proved (yet), or a kind that Velmora does not prove itself
    True,       // comes round with no row repeated
    False,      // some row is rung twice
    NotRound,   // no row repeated, but the touch does not come round
    Error,      // the figures could not be proved as written
};

// "true", "false", "not round", "error"; "not proved" for NotProved.
std::string_view verdictName(Verdict verdict);

// A place in a composition's figures: line and column, both counted from 1.
struct FiguresPlace {
    int line = 1;
    int column = 1;
    bool operator==(const FiguresPlace&) const = default;
};

// Line and column of a byte offset in a text (a column counts bytes, a tab as one). Offsets
// asked for in increasing order cost their distance from the one before, so a parser that
// asks at every token pays once for the whole text.
class FiguresPlaces {
public:
    explicit FiguresPlaces(std::string_view text) : text_(text) {}
    FiguresPlace at(std::size_t offset);

private:
    std::string_view text_;
    std::size_t offset_ = 0;
    FiguresPlace place_;
};

// Something in the figures that a proof could not use, and where: a token out of place
// that the proof passed over, or the error that ended it.
struct FiguresProblem {
    std::string message;  // "Unexpected Token Block z"
    FiguresPlace place;   // where it begins
    int span = 1;         // characters of the figures it covers from there
    // What the command line writes of it on standard error, byte for byte as it always has
    // ("Unexpected Token Block z\n"); empty for a problem it has never reported.
    std::string diagnostic;
    bool operator==(const FiguresProblem&) const = default;
};

// "line 3, column 7: " and the message; the message alone without a place.
std::string placedMessage(const std::string& message, const std::optional<FiguresPlace>& place);

// The first row of a false touch that is rung a second time, and where.
struct RepeatedRow {
    std::string row;       // as the proof prints it
    long long first = 0;   // index of its first ringing (0 is the start); -1: not known
    long long second = 0;  // index of its second
    bool operator==(const RepeatedRow&) const = default;
};

// What a proof found, beside the text it wrote: what the list, `velmora check` and scripts
// show of a composition without reading its proof text.
struct ProofOutcome {
    Verdict verdict = Verdict::NotProved;
    long long rows = 0;  // changes rung (for a touch that comes round, its length)
    std::string title;   // the touch's title, "Stedman Triples"; empty when the kind has none
    std::optional<RepeatedRow> firstRepeat;  // set for a false touch
    std::string error;                       // the message of an error, without "Error: "
    std::optional<FiguresPlace> place;       // where in the figures the error is, when known
    std::string summary;  // the proof's first result line, such as "Touch is true"
    // What the figures hold that the proof could not use, in the order found: tokens passed
    // over, then the error that ended the proof when it has a place. A proof that passed
    // anything over is in error, with the first of them as its message and place.
    std::vector<FiguresProblem> problems;
};

// Told of each proof's outcome as a writer makes it, in the order made: how the command line
// writes the figures problems of an export on standard error as they come.
using ProofObserver = std::function<void(const ProofOutcome&)>;

// The outcome of a proof that failed with the line a user sees ("Error: " and a message,
// or "Caught Exception"): verdict error, the message without "Error: ", the line as summary.
ProofOutcome errorOutcome(const std::string& failureLine);
// The same, with the place of the failure when it is a ProofError that knows it.
ProofOutcome errorOutcome(const std::string& failureLine, std::exception_ptr failure);

// Makes an outcome that passed figures over an error, the first of the problems saying why,
// the rest of what the proof found kept. The problems go before any already there.
void addPassedOver(ProofOutcome& outcome, std::vector<FiguresProblem> passedOver);

// The texts the command line writes on standard error for the outcome's problems, in order.
std::string problemDiagnostics(const ProofOutcome& outcome);
