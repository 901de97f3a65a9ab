/*
 * Turns chosen compositions into an aligned text table or a JSON array holding the same seven
 * values. Both writers keep the order of the entries given and read each composition through its
 * entry's pointer, which must therefore not be null. The title, composer and kind texts come from
 * the same helpers in both, so the two outputs agree.
 */
#include "collection/composition_listing.h"

#include "output/json_text.h"
#include "output/text_table.h"

std::string kindName(const Comp& comp) {
    for (const ProverKindEntry& entry : kProverKinds)
        if (static_cast<int>(entry.kind) == comp.prover()) return entry.name;
    // A number that no entry of kProverKinds carries is still shown, as its decimal digits.
    return std::to_string(comp.prover());
}

void writeLongListing(std::ostream& out, const std::vector<ChosenComposition>& chosen) {
    // The columns pair with the cells by place, so a column added or moved here needs the same
    // change in the row built below.
    static const std::vector<TextColumn> kColumns = {
        {"No.", true},         {"Length", true}, {"Title", false}, {"Composer", false},
        {"Identifier", false}, {"Stage", true},  {"Kind", false},
    };
    std::vector<std::vector<std::string>> rows;
    rows.reserve(chosen.size());
    for (const ChosenComposition& entry : chosen) {
        const Comp& comp = *entry.comp;
        rows.push_back({std::to_string(entry.position), std::to_string(comp.length),
                        storedTitle(comp), composerName(comp), comp.identifier,
                        std::to_string(comp.stage), kindName(comp)});
    }
    writeTextTable(out, kColumns, rows);
}

void writeJsonListing(std::ostream& out, const std::vector<ChosenComposition>& chosen) {
    JsonArrayWriter array(out);
    for (const ChosenComposition& entry : chosen) {
        const Comp& comp = *entry.comp;
        array.add(JsonObject()
                      .add("position", static_cast<long long>(entry.position))
                      .add("length", comp.length)
                      .add("title", storedTitle(comp))
                      .add("composer", composerName(comp))
                      .add("identifier", comp.identifier)
                      .add("stage", comp.stage)
                      .add("kind", kindName(comp))
                      .text());
    }
    array.finish();
}
