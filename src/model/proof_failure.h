#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>

#include "model/proof_outcome.h"

// A failure a prover reports in words (a figures error, an interpreter error): it ends the
// proof, and the user reads "Error: " and the message.
class ProofError : public std::runtime_error {
public:
    // `during` names what the prover was doing when that is more than the proof itself
    // ("proving touch"); the line then reads "Error proving touch: " and the message.
    explicit ProofError(const std::string& message, std::string during = {})
        : std::runtime_error(message), during_(std::move(during)) {}

    const std::string& during() const { return during_; }

    // Where in the figures the failure lies, when the prover knows: the place and how many
    // characters from there. The message stays as it is; only the desktop program and
    // `velmora check` show the place.
    const std::optional<FiguresPlace>& place() const { return place_; }
    int span() const { return span_; }
    void setPlace(FiguresPlace place, int span = 1) {
        place_ = place;
        span_ = span < 1 ? 1 : span;
    }
    void clearPlace() { place_.reset(); }

private:
    std::string during_;
    std::optional<FiguresPlace> place_;
    int span_ = 1;
};

// A proof given up because whoever started it asked it to stop (a keystroke made it stale,
// or the user pressed Stop).
class ProofStopped : public ProofError {
public:
    ProofStopped() : ProofError("Proof stopped") {}
};

// Whether a proof that was asked to stop gave up before its end. Asked too late, or of a
// kind that cannot stop (an outside prover), a proof ends as it would have, and what it
// found counts.
bool endedByStop(const ProofOutcome& outcome, const std::stop_token& stop);

// Which failures show their own words; the others show "Caught Exception".
enum class FailureWords {
    // Every standard exception and every thrown text.
    Any,
    // Only a ProofError: a prover whose own failures are all ProofErrors shows nothing of
    // an exception it did not expect.
    ProofErrorsOnly,
};

// The line a user sees, without a line end, for an exception that escaped a proof:
// "Error: " and the message of a standard exception or of a thrown text (a character
// string or a std::string), "Error <during>: " and the message of a ProofError that names
// what it was doing, "Error: Out of memory" for every prover when memory runs out, and
// "Caught Exception" for anything else. Every front end and prover
// turns its failures into words here, so they all classify them alike.
std::string proofFailureLine(std::exception_ptr failure, FailureWords words = FailureWords::Any);
