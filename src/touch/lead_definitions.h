#pragma once

#include <string>

class ProverContext;

// Leads of the Meldun notation by call letter, as strings of change characters. Both
// notations read lead definitions ('L:changes'); only Meldun rings them.

// Stores the lead of the definition's call letter. A definition beginning with a full stop
// replaces the end of the plain lead, one ending with a full stop its beginning.
void defineLead(ProverContext& context, const std::string& definition);

// The lead of a call letter: its definition, or one built on the plain lead (a Grandsire
// lead unless the user defined 'p'). It stays valid until a letter is defined or a lead of
// another is first built.
const std::string& leadChanges(ProverContext& context, char call);
