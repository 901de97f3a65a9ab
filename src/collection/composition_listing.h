#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "collection/collection_proof.h"

// `velmora list --long`: position, length, title, composer, identifier, stage and kind of
// each composition, in aligned columns under a heading line. Everything comes from the
// stored fields; no proof is run, so the length is the stored one (negative for a touch
// that did not come round when it was last proved).
void writeLongListing(std::ostream& out, const std::vector<ChosenComposition>& chosen);

// The same as a JSON array of objects with the members "position", "length", "title",
// "composer", "identifier", "stage" and "kind".
void writeJsonListing(std::ostream& out, const std::vector<ChosenComposition>& chosen);

// The name of the composition's kind, as the --kind filter takes it: "korvit", "meldun",
// "siril", "other" or "text".
std::string kindName(const Comp& comp);
