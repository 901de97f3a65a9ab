#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "collection/chosen_compositions.h"
#include "model/comp.h"
#include "model/proof_outcome.h"

struct ProvingOptions {
    unsigned jobs = 0;      // workers; 0: one per core
    bool runOther = false;  // run the outside prover of Other compositions
};

// What proving one composition found.
struct CompositionProof {
    ProofOutcome outcome;
    // The copy that was proved, holding what the proof wrote into its record (the built-in
    // provers' length, principle and stage); null when nothing was proved: Text
    // compositions, and Other ones unless their prover is run.
    std::unique_ptr<Comp> proved;
};

// Proves a copy of each chosen composition (the collection itself is only read) and hands
// every proof to take on the calling thread, in the order chosen. Korvit, Meldun and
// SIRIL compositions are proved on a pool of workers; Other ones run on the calling thread
// at their turn, one at a time, since their provers share vmprove.in and vmprove.out in
// the current folder. The result does not depend on the number of workers.
void proveCompositions(
    const std::vector<ChosenComposition>& chosen, const ProvingOptions& options,
    const std::function<void(const ChosenComposition&, CompositionProof&)>& take);
