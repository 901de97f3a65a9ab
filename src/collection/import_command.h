#pragma once

#include <string>
#include <vector>

#include "model/proof_outcome.h"

class CVelmoraDoc;

// A file that Import could not read, and why.
struct ImportFailure {
    std::string path;
    std::string reason;
};

// What Import found in a file it read and the user must be told (kCutShortNotice).
struct ImportNotice {
    std::string path;
    std::string notice;
};

// Appends the compositions of the given files, in order, and makes the last composition
// current. What a file holds is decided by the end of its path (case matters): "cmp" a
// collection file, "dmr" and "kvr" older collection files whose records are separated by
// NUL bytes (Meldun and Korvit by default), anything else the figures of one composition,
// Meldun when the first of the path's last three characters is 'g' or 'G', else Korvit.
// Compositions from older and notation files are proved once, so that their lengths show
// at once; the observer is told of each of those proofs. Files that cannot be read add
// nothing and are returned. A file cut short inside its last record adds that record too,
// as far as it reads, and is named in the notices when they are asked for.
std::vector<ImportFailure> importFiles(CVelmoraDoc& doc, const std::vector<std::string>& paths,
                                       std::vector<ImportNotice>* notices = nullptr,
                                       const ProofObserver& observer = {});

// The Import command: asks the host for the files, then imports them, and shows in one
// message the files that could not be read and those cut short.
void importCommand(CVelmoraDoc& doc);

// The open-file dialog of the Import command: its title, and its filters, the collections
// first (any other file is read as the figures of one composition).
inline constexpr const char* kImportTitle = "Import";
inline constexpr const char* kImportFilter =
    "Collections (*.cmp)|*.cmp|Older collections (*.dmr *.kvr)|*.dmr;*.kvr|"
    "Notation files (*)|*||";
