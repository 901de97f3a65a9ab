/*
 * Builds error outcomes from failure lines, merges in the problems a proof passed over, and turns
 * byte offsets into line and column. An exception's place becomes both the outcome's place and an
 * entry in its problems, the list from which the standard error text is later joined.
 */
#include "model/proof_outcome.h"

#include <iterator>
#include <utility>

#include "model/proof_failure.h"

std::string_view verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::True: return "true";
        case Verdict::False: return "false";
        case Verdict::NotRound: return "not round";
        case Verdict::Error: return "error";
        case Verdict::NotProved: break;
    }
    return "not proved";
}

FiguresPlace FiguresPlaces::at(std::size_t offset) {
    if (offset > text_.size()) offset = text_.size();
    if (offset < offset_) {
        offset_ = 0;
        place_ = FiguresPlace();
    }
    for (; offset_ < offset; ++offset_) {
        if (text_[offset_] == '\n') {
            ++place_.line;
            place_.column = 1;
        } else {
            ++place_.column;
        }
    }
    return place_;
}

std::string placedMessage(const std::string& message, const std::optional<FiguresPlace>& place) {
    if (!place) return message;
    return "line " + std::to_string(place->line) + ", column " + std::to_string(place->column) +
           ": " + message;
}

ProofOutcome errorOutcome(const std::string& failureLine) {
    constexpr std::string_view kPrefix = "Error: ";
    ProofOutcome outcome;
    outcome.verdict = Verdict::Error;
    const std::string_view line(failureLine);
    // "Error proving touch: ..." lacks this exact prefix and so stays whole.
    outcome.error = line.starts_with(kPrefix) ? line.substr(kPrefix.size()) : line;
    outcome.summary = failureLine;
    return outcome;
}

ProofOutcome errorOutcome(const std::string& failureLine, std::exception_ptr failure) {
    ProofOutcome outcome = errorOutcome(failureLine);
    if (!failure) return outcome;
    try {
        std::rethrow_exception(failure);
    } catch (const ProofError& error) {
        if (error.place()) {
            outcome.place = error.place();
            // The empty diagnostic keeps this problem out of problemDiagnostics.
            outcome.problems.push_back({outcome.error, *error.place(), error.span(), {}});
        }
    } catch (...) {
    }
    return outcome;
}

void addPassedOver(ProofOutcome& outcome, std::vector<FiguresProblem> passedOver) {
    if (passedOver.empty()) return;
    // An outcome already in error keeps its own message and place; only its problem list grows.
    if (outcome.verdict != Verdict::Error) {
        outcome.verdict = Verdict::Error;
        outcome.error = passedOver.front().message;
        outcome.place = passedOver.front().place;
        outcome.firstRepeat.reset();
    }
    // The older problems are appended to the new ones, which puts the new ones first.
    passedOver.insert(passedOver.end(), std::make_move_iterator(outcome.problems.begin()),
                      std::make_move_iterator(outcome.problems.end()));
    outcome.problems = std::move(passedOver);
}

std::string problemDiagnostics(const ProofOutcome& outcome) {
    std::string text;
    for (const FiguresProblem& problem : outcome.problems) text += problem.diagnostic;
    return text;
}
