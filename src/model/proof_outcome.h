#pragma once

#include <optional>
#include <string>
#include <string_view>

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
};

// The outcome of a proof that failed with the line a user sees ("Error: " and a message,
// or "Caught Exception"): verdict error, the message without "Error: ", the line as summary.
ProofOutcome errorOutcome(const std::string& failureLine);
