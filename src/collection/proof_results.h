#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "model/proof_outcome.h"

// What one proof found: its outcome, and the stage it rang on (a touch's figures name the
// number of bells, which the record may not have caught up with).
struct ProvedComposition {
    ProofOutcome outcome;
    int stage = 0;
};

// What the proofs of a collection's compositions found, keyed by Comp::serial, with a
// generation per composition: a change makes a new generation, and a proof counts only
// for the generation it was started on, so a proof that ends after an edit is dropped.
class ProofResults {
public:
    using Generation = std::uint64_t;

    // What a proof of the composition as it is now found; nullptr while there is none.
    const ProvedComposition* find(int serial) const;
    Generation generation(int serial) const;
    // The composition changed: proofs started before no longer count. Returns the new
    // generation.
    Generation invalidate(int serial);
    // Keeps the outcome of a proof started on generation; false, keeping nothing, when the
    // composition has changed since.
    bool record(int serial, Generation generation, ProvedComposition proved);

    // A proof of the composition as it is now is waiting or running; a queued composition
    // needs no second proof until it changes or the queue is dropped.
    void noteQueued(int serial);
    bool needsProof(int serial) const;
    void forgetQueued();

    // Every proof so far no longer counts (the music that true touches report changed, or
    // another collection was opened).
    void clear();

private:
    struct Entry {
        Generation generation = 0;
        std::optional<ProvedComposition> proved;
        bool queued = false;
    };

    std::unordered_map<int, Entry> entries_;
    Generation latest_ = 0;  // the largest generation given out; new entries start above it
    Generation epoch_ = 0;   // the generation of every composition without an entry
};
