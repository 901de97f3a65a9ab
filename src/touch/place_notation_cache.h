#pragma once

#include <string>
#include <string_view>

class RowSettings;

// Reads a text of place notation into the stage's change characters, appended to `changes`,
// as parseChange does change by change. The permutations a text gives on a stage are worked
// out once in the process and kept: collections repeat the same few methods' notations in
// composition after composition. Each proof still interns them into its own table in turn,
// so the characters, and any "Too many different changes", are those of reading it afresh.
void appendPlaceNotation(RowSettings& settings, std::string_view text, std::string& changes);
