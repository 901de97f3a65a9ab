#include "collection/import_command.h"

#include <algorithm>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/collection_file.h"
#include "collection/comp_factory.h"
#include "collection/document_host.h"
#include "output/safe_file.h"
#include "output/stream.h"

namespace {

enum class FileKind { Collection, OlderCollection, Notation };

struct FileType {
    FileKind kind;
    int proverKind;  // for older and notation files: the kind of records without a prefix
};

bool endsWith(const std::string& path, const std::string& tail) {
    return path.size() >= tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

FileType typeOf(const std::string& path) {
    if (endsWith(path, "cmp")) return {FileKind::Collection, 0};
    if (endsWith(path, "dmr"))
        return {FileKind::OlderCollection, static_cast<int>(ProverKind::Meldun)};
    if (endsWith(path, "kvr"))
        return {FileKind::OlderCollection, static_cast<int>(ProverKind::Korvit)};
    // The first of the last three characters: the extension's letter in "touch.g12".
    const char first = path.size() >= 3 ? path[path.size() - 3] : path.front();
    const bool meldun = first == 'g' || first == 'G';
    return {FileKind::Notation, static_cast<int>(meldun ? ProverKind::Meldun : ProverKind::Korvit)};
}

// The collection loader reads a NUL as a '|'; a NUL kept inside a field would be saved
// and then split that field when the collection is opened again, so Import reads NUL
// bytes the same way.
std::string withNulAsBar(std::string bytes) {
    std::replace(bytes.begin(), bytes.end(), '\0', '|');
    return bytes;
}

// The built-in provers fill in length, principle and stage as they prove.
void proveOnce(Comp& comp, const ProofObserver& observer) {
    std::ostringstream scratch;
    Stream out(scratch);
    const ProofOutcome outcome = comp.output(out, FormText);
    if (observer) observer(outcome);
}

using Imported = std::vector<std::unique_ptr<Comp>>;

void appendProved(Imported& imported, const std::string& record, const ProofObserver& observer) {
    std::unique_ptr<Comp> comp = makeComp(record);
    proveOnce(*comp, observer);
    imported.push_back(std::move(comp));
}

// Where the record that starts at the given place ends as Open frames it: after the
// first two bars in a row, or nowhere when the file ends first.
std::size_t framedRecordEnd(const std::string& bytes, std::size_t start) {
    const std::size_t bars = bytes.find("||", start);
    return bars == std::string::npos ? bars : bars + 2;
}

// Each record carries its own kind prefix; they are not proved.
void importCollection(Imported& imported, const std::string& bytes) {
    std::istringstream in(bytes);
    while (in.good()) {
        // Only blanks and line breaks left: there is no further record.
        const auto at = static_cast<std::size_t>(in.tellg());
        if (bytes.find_first_not_of(" \t\n\v\f\r", at) == std::string::npos) break;
        imported.push_back(makeComp(in));
        // A number that does not read ends its record and fails the stream. The records
        // after it are still the user's: go on after the damaged one, where Open would.
        if (in.fail() && !in.eof()) {
            in.clear();
            const std::size_t end = framedRecordEnd(bytes, at);
            if (end == std::string::npos) break;
            const auto reached = static_cast<std::size_t>(in.tellg());
            in.seekg(static_cast<std::streamoff>(std::max(end, reached)));
        }
    }
}

// Fields end at one NUL and records at two; a record the end of the file cuts off is
// kept as far as it reads. Answers whether there was one.
bool importOlderCollection(Imported& imported, const std::string& bytes,
                           const ProofObserver& observer) {
    std::string record;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\0') {
            record += bytes[i];
            continue;
        }
        record += '|';
        if (i + 1 < bytes.size() && bytes[i + 1] == '\0') {
            ++i;
            record += '|';
            appendProved(imported, record, observer);
            record.clear();
        }
    }
    if (record.find_first_not_of(" \t\n\v\f\r|") == std::string::npos) return false;
    appendProved(imported, record, observer);
    return true;
}

// The whole file is the figures; a '|' in it ends them and the rest is read as fields.
void importNotation(Imported& imported, const std::string& bytes, const ProofObserver& observer) {
    appendProved(imported, "f" + bytes + "||", observer);
}

}  // namespace

std::vector<ImportFailure> importFiles(CVelmoraDoc& doc, const std::vector<std::string>& paths,
                                       std::vector<ImportNotice>* notices,
                                       const ProofObserver& observer) {
    std::vector<ImportFailure> failures;
    Imported imported;
    {
        BusyCursor busy(doc.host());
        for (const std::string& path : paths) {
            std::string bytes;
            if (auto reason = readWholeFile(path, bytes)) {
                failures.push_back({path, *reason});
                continue;
            }
            const FileType type = typeOf(path);
            if (type.kind != FileKind::Collection) currentProverKind = type.proverKind;
            bool cutShort = false;
            switch (type.kind) {
                case FileKind::Collection:
                    importCollection(imported, withNulAsBar(bytes));
                    cutShort = frameCollectionFile(bytes).findings.lastCutOff;
                    break;
                case FileKind::OlderCollection:
                    cutShort = importOlderCollection(imported, bytes, observer);
                    break;
                case FileKind::Notation:
                    importNotation(imported, withNulAsBar(bytes), observer);
                    break;
            }
            if (cutShort && notices != nullptr) notices->push_back({path, kCutShortNotice});
        }
    }
    // One step of the undo history, which marks the collection modified; it redraws the
    // views once, as does the last composition becoming current when nothing was added.
    if (imported.empty()) {
        doc.selectLast();
        doc.host().updateAllViews();
    } else {
        doc.appendAll(std::move(imported), "Import");
    }
    return failures;
}

void importCommand(CVelmoraDoc& doc) {
    const std::vector<std::string> paths =
        doc.host().askOpenFiles(kImportTitle, kImportFilter, true);
    if (paths.empty()) {
        doc.host().updateAllViews();
        return;
    }
    std::vector<ImportNotice> notices;
    const std::vector<ImportFailure> failures = importFiles(doc, paths, &notices);
    // What was not imported, or only in part, is said in one message.
    std::string message;
    for (const ImportFailure& failure : failures)
        message += "Cannot read \"" + failure.path + "\": " + failure.reason + ".\n";
    for (const ImportNotice& notice : notices)
        message += "\"" + notice.path + "\" " + notice.notice + ".\n";
    if (!message.empty()) {
        message.pop_back();
        doc.host().showMessage(message);
    }
}
