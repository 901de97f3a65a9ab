/*
 * Works out which positions the list shows and in what order, without touching the collection. The
 * filter first yields positions in ascending order; sorting by a column then builds one key per
 * listed position and reorders the positions by those keys. Filtering and sorting both use
 * listEntryAt, so they judge the same values that the list displays.
 */
#include "collection/listing.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "collection/collection_doc.h"

namespace {

// A sort key: a number, or a text folded to lower case; missing sorts after any value.
struct Key {
    bool missing = false;
    long long number = 0;
    std::string text;
};

// Negative, zero or positive as a comes before, with or after b. Each column fills either number
// or text and leaves the other at its default, so one comparison serves them all.
int compareKeys(const Key& a, const Key& b) {
    if (a.missing != b.missing) return a.missing ? 1 : -1;
    if (a.number != b.number) return a.number < b.number ? -1 : 1;
    return a.text.compare(b.text);
}

Key textKey(const std::string& text) {
    return {text.empty(), 0, foldCase(text)};
}

Key keyOf(const ListEntry& entry, unsigned position, ListColumn column) {
    switch (column) {
        case ListColumn::Number: return {false, position, {}};
        case ListColumn::Length: return {entry.length == 0, entry.length, {}};
        case ListColumn::Title: return textKey(entry.title);
        case ListColumn::Composer: return textKey(entry.composer);
        case ListColumn::Identifier: return textKey(entry.identifier);
        case ListColumn::Verdict:
            // Verdicts sort by the numeric value of their enumerators, so reordering Verdict
            // changes this column's order.
            return {!entry.verdict, entry.verdict ? static_cast<long long>(*entry.verdict) : 0, {}};
    }
    return {};
}

}  // namespace

ListEntry listEntryAt(const CVelmoraDoc& doc, const ProofResults& results, unsigned position) {
    const Comp& comp = *doc.compositionAt(position);
    return listEntryOf(comp, results.find(comp.serial));
}

std::vector<unsigned> listedPositions(const CVelmoraDoc& doc, const ProofResults& results,
                                      const CompositionFilter& filter, const ListOrder& order) {
    std::vector<unsigned> positions;
    const unsigned count = doc.count();
    if (!!filter.empty()) {
        positions.resize(count);
        std::iota(positions.begin(), positions.end(), 0u);
    } else {
        for (unsigned i = 0; i < count; ++i)
            if (filter.matches(*doc.compositionAt(i), listEntryAt(doc, results, i)))
                positions.push_back(i);
    }
    if (order.isCollectionOrder()) return positions;
    // The positions are still ascending here, so reversing them is the whole descending sort.
    if (order.column == ListColumn::Number) {
        std::reverse(positions.begin(), positions.end());
        return positions;
    }

    // Sized for the whole collection because it is indexed by position, not by place in the
    // result; positions filtered out keep an unused default key.
    std::vector<Key> keys(count);
    for (unsigned position : positions)
        keys[position] = keyOf(listEntryAt(doc, results, position), position, order.column);
    // Stable, so equal keys stay in ascending position in both directions. Lengths 0, 120 and 60
    // at positions 0, 1 and 2 give 2, 1, 0 ascending and 1, 2, 0 descending: the missing length
    // stays last.
    std::stable_sort(positions.begin(), positions.end(), [&](unsigned a, unsigned b) {
        const int c = compareKeys(keys[a], keys[b]);
        // Missing values stay last either way round.
        if (keys[a].missing != keys[b].missing) return c < 0;
        return order.descending ? c > 0 : c < 0;
    });
    return positions;
}
