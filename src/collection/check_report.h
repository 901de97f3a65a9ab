#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "collection/collection_proof.h"
#include "model/proof_outcome.h"

// What `velmora check` says of each composition and of them all.

// The length a check shows: the rows rung when the proof rang the touch (positive also
// for one that does not come round), otherwise the stored length's size.
long long checkedLength(const Comp& comp, const ProofOutcome& outcome);

// One line: position (right-aligned to positionWidth), length, verdict, the title, "by"
// and the composer, the identifier in brackets; then, after ": ", the first pair of
// repeated rows of a false touch, an error's place and message, or the first line an
// outside prover wrote. For example
// " 3    90  false       Stedman Triples by A N Example: rows 2 and 88 are both 2314567".
std::string checkLine(const ChosenComposition& chosen, const ProofOutcome& outcome,
                      std::size_t positionWidth);

// The same as one JSON object: "position", "kind", "length", "verdict", "title",
// "composer", "identifier" and "summary" (the proof's first result line); a false touch
// adds "repeat" ({"row", "first", "second"}, first null when the prover does not know
// it), an error "error" and, where known, "line" and "column".
std::string checkJson(const ChosenComposition& chosen, const ProofOutcome& outcome);

// The verdicts counted, for the summary line and the exit status.
class VerdictTally {
public:
    void add(Verdict verdict) { ++counts_[static_cast<std::size_t>(verdict)]; }
    std::size_t count(Verdict verdict) const { return counts_[static_cast<std::size_t>(verdict)]; }
    // No composition false, not round or in error (compositions not proved do not count).
    bool allTrue() const;
    // "16 compositions: 12 true, 2 false, 1 not round, 1 error", with ", 2 not proved"
    // added when any composition was not proved.
    std::string summaryLine() const;

private:
    std::array<std::size_t, 5> counts_{};
};
