/*
 * Keeps proof results by serial and uses generation numbers to turn away late ones. A caller reads
 * generation when a proof starts and hands it back to record, which compares it with the one now
 * in force.
 */
#include "collection/proof_results.h"

#include <utility>

const ProvedComposition* ProofResults::find(int serial) const {
    const auto found = entries_.find(serial);
    if (found == entries_.end() || !found->second.proved) return nullptr;
    return &*found->second.proved;
}

ProofResults::Generation ProofResults::generation(int serial) const {
    const auto found = entries_.find(serial);
    return found == entries_.end() ? epoch_ : found->second.generation;
}

ProofResults::Generation ProofResults::invalidate(int serial) {
    Entry& entry = entries_[serial];
    entry = Entry{++latest_, std::nullopt, false};
    return entry.generation;
}

bool ProofResults::record(int serial, Generation generation, ProvedComposition proved) {
    if (generation != this->generation(serial)) return false;
    Entry& entry = entries_[serial];
    entry.generation = generation;
    entry.proved = std::move(proved);
    entry.queued = false;
    return true;
}

void ProofResults::noteQueued(int serial) {
    // Read before entries_[serial] makes an entry, whose generation 0 would hide epoch_.
    const Generation now = generation(serial);
    Entry& entry = entries_[serial];
    entry.generation = now;
    entry.queued = true;
}

bool ProofResults::needsProof(int serial) const {
    const auto found = entries_.find(serial);
    return found == entries_.end() || (!found->second.proved && !found->second.queued);
}

void ProofResults::forgetQueued() {
    for (auto& [serial, entry] : entries_) entry.queued = false;
}

void ProofResults::clear() {
    entries_.clear();
    // A fresh number, not 0: after invalidate gave 1, the epoch becomes 2, and proofs started on 0
    // or 1 are refused.
    epoch_ = ++latest_;
}
