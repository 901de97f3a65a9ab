#pragma once

#include <cstddef>
#include <vector>

#include "collection/composition_filter.h"
#include "model/comp.h"

// One composition of a collection, chosen to be shown, proved or exported.
struct ChosenComposition {
    std::size_t position = 0;  // in the collection, 1 for the first
    Comp* comp = nullptr;
};

// The compositions whose stored fields the filter chooses, in collection order; with an
// index (1 for the first) only the composition there, when the filter chooses it.
std::vector<ChosenComposition> chooseCompositions(const CompList& list,
                                                  const CompositionFilter& filter,
                                                  std::size_t index = 0);

// Copies of the chosen compositions (same fields, id and serial), as a list the writers
// take, so that an export of some compositions writes each one as the whole collection's
// export would.
CompList copiesOf(const std::vector<ChosenComposition>& chosen);
