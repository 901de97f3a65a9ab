#include "model/proof_outcome.h"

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

ProofOutcome errorOutcome(const std::string& failureLine) {
    constexpr std::string_view kPrefix = "Error: ";
    ProofOutcome outcome;
    outcome.verdict = Verdict::Error;
    const std::string_view line(failureLine);
    outcome.error = line.starts_with(kPrefix) ? line.substr(kPrefix.size()) : line;
    outcome.summary = failureLine;
    return outcome;
}
