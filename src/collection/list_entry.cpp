/*
 * Builds the row that the list shows for one composition, starting from the stored fields and
 * replacing some by what the last proof found, depending on the prover kind. Nothing is proved or
 * changed here.
 */
#include "collection/list_entry.h"

#include <cstdlib>

namespace {

// Strips blanks only, not tabs or line breaks. For " Bob " first is 1 and the last letter is at 3,
// so 3 characters are kept.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ListEntry listEntryOf(const Comp& comp, const ProvedComposition* proved) {
    const auto kind = static_cast<ProverKind>(comp.prover());
    const bool touch = kind == ProverKind::Korvit || kind == ProverKind::Meldun;
    const bool proves = touch || kind == ProverKind::Siril;
    const ProofOutcome* outcome = proved ? &proved->outcome : nullptr;

    ListEntry entry;
    // Widened before abs, since the smallest int has no positive counterpart in int.
    entry.length = std::abs(static_cast<long long>(comp.length));
    // A proof that produced no rows leaves the stored length standing.
    if (proves && outcome && outcome->rows > 0) entry.length = outcome->rows;
    entry.title =
        touch && outcome && !outcome->title.empty() ? outcome->title : trimmed(comp.methodTitle());
    entry.composer = trimmed(comp.fullComposer());
    entry.identifier = comp.identifier;
    entry.stage = touch && proved ? proved->stage : comp.stage;
    if (kind != ProverKind::Text && outcome && outcome->verdict != Verdict::NotProved)
        entry.verdict = outcome->verdict;
    if (outcome) entry.summary = outcome->summary;
    return entry;
}

std::string verdictText(const std::optional<Verdict>& verdict) {
    return verdict ? std::string(verdictName(*verdict)) : std::string();
}
