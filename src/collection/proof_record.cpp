/*
 * Carries what a proof found into a composition's record, and tells whether that composition is
 * still the one the proof started on.
 */
#include "collection/proof_record.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

bool rang(Verdict verdict) {
    return verdict == Verdict::True || verdict == Verdict::False || verdict == Verdict::NotRound;
}

std::string recordOf(const Comp& comp) {
    std::ostringstream out;
    comp.write(out);
    return out.str();
}

}  // namespace

void applyProofOutcome(Comp& comp, const ProofOutcome& outcome) {
    if (comp.prover() != static_cast<int>(ProverKind::Siril) || !rang(outcome.verdict)) return;
    // Limited before the cast, as a row count above the largest int would not fit the length.
    const long long rows = std::min<long long>(outcome.rows, std::numeric_limits<int>::max());
    comp.length = static_cast<int>(rows);
}

// The outcome comes last, so that a SIRIL row count replaces the length just copied.
void adoptProof(Comp& comp, const Comp& proved, const ProofOutcome& outcome) {
    comp.length = proved.length;
    comp.principle = proved.principle;
    comp.stage = proved.stage;
    applyProofOutcome(comp, outcome);
}

ProofSubject::ProofSubject(const Comp& comp)
    : comp_(&comp), serial_(comp.serial), kind_(comp.prover()), record_(recordOf(comp)) {}

bool ProofSubject::isStill(const Comp& comp) const {
    // The stored pointer is only compared, never followed; the record is written out last, once
    // the cheap tests pass.
    return &comp == comp_ && comp.serial == serial_ && comp.prover() == kind_ &&
           recordOf(comp) == record_;
}
