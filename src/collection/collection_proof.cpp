#include "collection/collection_proof.h"

#include <algorithm>
#include <exception>

#include "model/proof_failure.h"
#include "output/stream.h"
#include "threads/worker_pool.h"

namespace {

bool provedOutside(const Comp& comp) {
    const int kind = comp.prover();
    return kind == static_cast<int>(ProverKind::Other) ||
           kind == static_cast<int>(ProverKind::Text);
}

CompositionProof prove(const Comp& comp, bool runOther) {
    CompositionProof proof;
    const bool proves = comp.prover() != static_cast<int>(ProverKind::Text) &&
                        (runOther || comp.prover() != static_cast<int>(ProverKind::Other));
    if (!proves) {
        proof.outcome.title = comp.methodTitle();
        return proof;
    }
    proof.proved = comp.clone();
    try {
        // Only the outcome is wanted: the text goes nowhere.
        std::ostream discard(nullptr);
        Stream out(discard);
        proof.outcome = proof.proved->output(out, FormText);
    } catch (...) {
        // Compositions report their own failures; this keeps a stray one (out of memory,
        // say) to its composition.
        proof.outcome = errorOutcome(proofFailureLine(std::current_exception()));
    }
    return proof;
}

}  // namespace

void proveCompositions(
    const std::vector<ChosenComposition>& chosen, const ProvingOptions& options,
    const std::function<void(const ChosenComposition&, CompositionProof&)>& take) {
    const unsigned jobs = static_cast<unsigned>(
        std::min<std::size_t>(options.jobs == 0 ? defaultJobCount() : options.jobs,
                              std::max<std::size_t>(chosen.size(), 1)));
    forEachInOrder<CompositionProof>(
        chosen.size(), jobs,
        [&](std::size_t i) { return prove(*chosen[i].comp, options.runOther); },
        [&](std::size_t i, CompositionProof& proof) { take(chosen[i], proof); },
        // Other compositions share the prover's files; Text ones need no worker.
        [&](std::size_t i) { return provedOutside(*chosen[i].comp); });
}
