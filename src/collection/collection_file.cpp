#include "collection/collection_file.h"

namespace {

constexpr const char* kBlanksAndLineEnds = " \t\n\v\f\r";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A record cut off before its end is still recognisably a composition's when it starts
// with the kind prefix that every record is written with.
bool startsWithKindPrefix(const std::string& record) {
    const std::size_t start = record.find_first_not_of(kBlanksAndLineEnds);
    return start != std::string::npos && start + 1 < record.size() && record[start] == 'p' &&
           isDigit(record[start + 1]);
}

}  // namespace

CollectionFile frameCollectionFile(const std::string& bytes) {
    CollectionFile file;
    std::string record;
    bool afterTerminator = false;
    for (char byte : bytes) {
        const bool terminator = byte == '|' || byte == '\0';
        record += terminator ? '|' : byte;
        if (terminator && afterTerminator) {
            file.records.push_back(std::move(record));
            record.clear();
            afterTerminator = false;
        } else {
            afterTerminator = terminator;
        }
    }
    // Blanks, line ends and terminators after the last record (a NUL that ended an older
    // file, say) hold no field: they are no record.
    if (record.find_first_not_of(std::string(kBlanksAndLineEnds) + '|') == std::string::npos)
        return file;
    if (file.records.empty() && !startsWithKindPrefix(record)) {
        file.findings.holdsNoRecord = true;
        return file;
    }
    file.records.push_back(std::move(record));
    file.findings.lastCutOff = true;
    return file;
}
