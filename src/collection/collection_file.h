#pragma once

#include <string>
#include <vector>

// What reading a collection file found that the user must be told.
struct ReadingFindings {
    // The file ends inside a record: it is kept, with the fields that could be read.
    bool lastCutOff = false;
    // The file holds something, but no composition record: a music file, say, or any
    // other text. Nothing of it is a composition.
    bool holdsNoRecord = false;
};

// The records of a collection file as Open frames them.
struct CollectionFile {
    // Each record with its two terminators; a NUL byte reads as '|'. A cut-off last record
    // is the last one, as far as the file holds it.
    std::vector<std::string> records;
    ReadingFindings findings;
};

// Cuts the bytes into records: a record ends at two terminators in a row ('|' or NUL).
// Blanks, line ends and terminators after the last record are no record. A record that the end of
// the file cuts off counts as the file's last record.
CollectionFile frameCollectionFile(const std::string& bytes);

// What the front ends say, after the file's name, about a file cut short, and why a
// file that holds no composition record is not opened.
inline constexpr const char* kCutShortNotice =
    "is cut short: its last composition is kept as far as it could be read";
inline constexpr const char* kNotACollectionReason =
    "not a collection file (it holds no composition record)";
