/*
 * Picks compositions by position and filter as borrowed pointers, and clones such picks into a
 * list that owns its copies.
 */
#include "collection/chosen_compositions.h"

std::vector<ChosenComposition> chooseCompositions(const CompList& list,
                                                  const CompositionFilter& filter,
                                                  std::size_t index) {
    std::vector<ChosenComposition> chosen;
    std::size_t position = 0;
    for (const auto& comp : list) {
        ++position;
        // Position counts rejected compositions too, so it stays the place in the whole
        // collection.
        if ((index == 0 || position == index) && filter.chooses(*comp))
            chosen.push_back({position, comp.get()});
    }
    return chosen;
}

CompList copiesOf(const std::vector<ChosenComposition>& chosen) {
    CompList copies;
    for (const ChosenComposition& entry : chosen) copies.push_back(entry.comp->clone());
    return copies;
}
