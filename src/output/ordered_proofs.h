#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/comp.h"
#include "model/proof_outcome.h"
#include "threads/deep_stack_thread.h"
#include "threads/worker_pool.h"

// Proving the compositions of a collection for a writer, on several workers at once, with
// the result one thread proving them in turn would give.
//
// Each composition is proved by `prove` (given its index) into something of its own (a text, a
// page's content, a file), and `take` receives it on the calling thread in collection order. On
// workers, a copy (Comp::clone) is proved; what the proof wrote into the copy's record is
// copied back before `take`, so the writer and whatever comes after see the collection as
// proving it in order leaves it. `prove` fills in what the proof found, and the observer,
// if any, is told of it at the composition's turn. Other compositions, whose provers share
// vmprove.in and vmprove.out in the current folder, are proved themselves on the calling
// thread at their turn, one at a time.
//
// jobs 0 means one worker per core; with jobs 1 (or one composition) everything runs in
// turn on one deep-stack thread, so SIRIL compositions need no hand-over each. What
// `prove` throws is passed on at that composition's turn, after the ones before it.

// What a proof writes into its composition's record: the length, principle and stage the
// built-in provers find. Kept from a worker's copy, so that the copy is freed there.
struct ProvedRecord {
    int length = 0;
    char principle = 'S';
    int stage = 0;
};
ProvedRecord provedRecordOf(const Comp& proved);
void keepProvedRecord(Comp& original, const ProvedRecord& proved);

// Whether a composition must be proved on the calling thread (Other: it shares files).
bool provesOnCaller(const Comp& comp);

template <typename Made>
void proveInOrder(const std::vector<Comp*>& compositions, unsigned jobs,
                  const std::function<Made(std::size_t, Comp&, ProofOutcome&)>& prove,
                  const std::function<void(std::size_t, Comp&, Made&)>& take,
                  const ProofObserver& observer = {}) {
    if (jobs == 0) jobs = defaultJobCount();
    if (jobs > compositions.size()) jobs = static_cast<unsigned>(compositions.size());
    if (jobs <= 1) {
        runOnDeepStack([&] {
            for (std::size_t i = 0; i < compositions.size(); ++i) {
                ProofOutcome outcome;
                Made made = prove(i, *compositions[i], outcome);
                if (observer) observer(outcome);
                take(i, *compositions[i], made);
            }
        });
        return;
    }

    struct Proved {
        std::optional<Made> made;
        std::optional<ProvedRecord> record;  // none when the composition itself was proved
        ProofOutcome outcome;
    };
    forEachInOrder<Proved>(
        compositions.size(), jobs,
        [&](std::size_t i) {
            Comp& comp = *compositions[i];
            Proved proved;
            if (provesOnCaller(comp)) {
                proved.made.emplace(prove(i, comp, proved.outcome));
                return proved;
            }
            const std::unique_ptr<Comp> copy = comp.clone();
            proved.made.emplace(prove(i, *copy, proved.outcome));
            proved.record = provedRecordOf(*copy);
            return proved;
        },
        [&](std::size_t i, Proved& proved) {
            Comp& comp = *compositions[i];
            if (proved.record) keepProvedRecord(comp, *proved.record);
            if (observer) observer(proved.outcome);
            take(i, comp, *proved.made);
        },
        [&](std::size_t i) { return provesOnCaller(*compositions[i]); });
}

// The compositions of a list, in order.
std::vector<Comp*> compositionsOf(const CompList& compositions);

// A composition's proof in the form, as text.
std::string proofText(Comp& comp, int form, ProofOutcome& outcome);

// Proves every composition in the form and writes each one's text to out in collection
// order: what the Text export and `velmora prove` write.
void writeProofs(std::ostream& out, const std::vector<Comp*>& compositions, int form, unsigned jobs,
                 const ProofObserver& observer = {});
