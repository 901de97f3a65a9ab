#pragma once

#include <vector>

#include "collection/composition_filter.h"
#include "collection/proof_results.h"

class CVelmoraDoc;

// The columns of the collection list, in their first order.
enum class ListColumn { Number, Length, Title, Composer, Identifier, Verdict };

// The order the list shows its rows in; the collection itself keeps its own.
struct ListOrder {
    ListColumn column = ListColumn::Number;
    bool descending = false;
    bool isCollectionOrder() const { return column == ListColumn::Number && !descending; }
};

// The entry of the composition at a position, with what its last proof found.
ListEntry listEntryAt(const CVelmoraDoc& doc, const ProofResults& results, unsigned position);

// The positions of the compositions that the filter lets through, in the order asked for;
// equal ones keep their collection order. Texts compare ignoring case; empty texts, no
// length and no verdict come last in ascending order.
std::vector<unsigned> listedPositions(const CVelmoraDoc& doc, const ProofResults& results,
                                      const CompositionFilter& filter, const ListOrder& order);
