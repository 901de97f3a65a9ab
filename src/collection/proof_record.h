#pragma once

#include <string>

#include "model/comp.h"
#include "model/proof_outcome.h"

// What a proof gives the record of the composition it proved, beyond what the prover wrote
// into it itself (the built-in provers set length, principle and stage as they prove): a
// SIRIL composition takes the number of rows its touch rang as its length (of the last
// touch, when the figures prove several). A SIRIL run that proved nothing or failed
// leaves the length alone, and so do the other kinds. Used where
// a composition is shown and by `velmora update`; the exports and the SIRIL proof itself
// keep the stored length.
void applyProofOutcome(Comp& comp, const ProofOutcome& outcome);

// The same for a composition whose copy was proved: takes the length, principle and
// stage that the proof left in the copy, then applies the outcome.
void adoptProof(Comp& comp, const Comp& proved, const ProofOutcome& outcome);

// A composition of the collection as it was when a proof of a copy of it started: the
// object, its serial, its kind and its record. What that proof found may be given to the
// composition (adoptProof) only while it is still that object with that record: an edit
// puts another object in its place, and one changed any other way is proved again.
class ProofSubject {
public:
    ProofSubject() = default;
    explicit ProofSubject(const Comp& comp);

    // The composition is the one the proof started on, as it was then.
    bool isStill(const Comp& comp) const;

private:
    const Comp* comp_ = nullptr;
    int serial_ = 0;
    int kind_ = -1;
    std::string record_;
};
