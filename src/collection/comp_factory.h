#pragma once

#include <istream>
#include <memory>
#include <string>

#include "model/comp.h"

// The prover kind that the factory makes compositions of; set by a record's kind prefix,
// by the composition dialog and by Import.
extern int currentProverKind;

// Reads one record; a leading "p<kind>|" sets currentProverKind first.
std::unique_ptr<Comp> makeComp(std::istream& in);
std::unique_ptr<Comp> makeComp(const std::string& record);
// A new composition of currentProverKind's class when from is null, else a copy of from.
std::unique_ptr<Comp> makeComp(const Comp* from);
// A new composition of the kind, leaving currentProverKind as it is.
std::unique_ptr<Comp> makeComp(ProverKind kind);
// A copy of from (every field, id and serial included) as a composition of the kind; no
// new id is taken.
std::unique_ptr<Comp> makeComp(ProverKind kind, const Comp& from);
// A new composition for Insert: of the kind of the one it follows (an Other one with its
// program) and on its number of bells; with none to follow, of currentProverKind.
std::unique_ptr<Comp> makeNewComp(const Comp* following);
