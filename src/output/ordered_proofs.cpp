/*
 * Supplies the parts of proveInOrder that do not depend on what a proof is made into, and the
 * plain text writer built on it. Each proof is gathered in a string of its own, so only the
 * calling thread's turn-by-turn step touches the shared output.
 */
#include "output/ordered_proofs.h"

#include "output/stream.h"

ProvedRecord provedRecordOf(const Comp& proved) {
    return {proved.length, proved.principle, proved.stage};
}

// Only these three fields come back from a worker's copy; anything else a proof changes there is
// lost with it.
void keepProvedRecord(Comp& original, const ProvedRecord& proved) {
    original.length = proved.length;
    original.principle = proved.principle;
    original.stage = proved.stage;
}

bool provesOnCaller(const Comp& comp) {
    return comp.prover() == static_cast<int>(ProverKind::Other);
}

// The pointers do not own: they hold only while the list keeps its compositions.
std::vector<Comp*> compositionsOf(const CompList& compositions) {
    std::vector<Comp*> list;
    list.reserve(compositions.size());
    for (const auto& comp : compositions) list.push_back(comp.get());
    return list;
}

std::string proofText(Comp& comp, int form, ProofOutcome& outcome) {
    std::ostringstream text;
    Stream stream(text);
    outcome = comp.output(stream, form);
    return std::move(text).str();
}

void writeProofs(std::ostream& out, const std::vector<Comp*>& compositions, int form, unsigned jobs,
                 const ProofObserver& observer) {
    proveInOrder<std::string>(
        compositions, jobs,
        [form](std::size_t, Comp& comp, ProofOutcome& outcome) {
            return proofText(comp, form, outcome);
        },
        [&out](std::size_t, Comp&, std::string& text) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        },
        observer);
}
