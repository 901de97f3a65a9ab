#pragma once

#include <string>
#include <vector>

class CVelmoraDoc;

// Appends the compositions of the given files (collection, older collection or notation
// files) and makes the last composition current.
void importFiles(CVelmoraDoc& doc, const std::vector<std::string>& paths);

// The Import command: asks the host for the files, then imports them.
void importCommand(CVelmoraDoc& doc);
