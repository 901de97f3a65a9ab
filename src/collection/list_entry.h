#pragma once

#include <optional>
#include <string>

#include "collection/proof_results.h"
#include "model/comp.h"

// A composition as the collection list shows it: what the record holds, corrected by what
// its last proof found.
struct ListEntry {
    long long length = 0;  // changes, never negative (a false touch's stored length is)
    std::string title;     // "Stedman Triples"
    std::string composer;
    std::string identifier;
    int stage = 0;
    std::optional<Verdict> verdict;  // none: not proved (yet), or a kind without verdicts
    std::string summary;             // the proof's first result line, if any
};

// The entry of a composition; proved is what its last proof found, or nullptr. Korvit and
// Meldun take the length, title and stage from the proof; SIRIL the length (the rows it
// rang) and the record's title; Other and Text what the record holds. Text compositions
// have no verdict.
ListEntry listEntryOf(const Comp& comp, const ProvedComposition* proved);

// The verdict as the list shows it: "true", "false", "not round", "error", or "" for none.
std::string verdictText(const std::optional<Verdict>& verdict);
