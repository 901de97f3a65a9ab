/*
 * Carries out an export from menu id to written files: the id picks a table row, the row's format
 * and filter shape the save dialog, and the chosen path goes to exportCollection with all of the
 * document's compositions. Failures come back as a list and are shown in a single message.
 */
#include "collection/export_command.h"

#include <string>
#include <vector>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "collection/document_host.h"
#include "output/collection_export.h"

namespace {

// Each Export command's file type and the save dialog's filter for it.
struct ExportMenuEntry {
    int commandId;
    ExportFormat format;
    const char* filter;
};

// An export command needs a row here as well as a case in the document's onCommand; without the
// row exportCommand returns before asking for a file.
constexpr ExportMenuEntry kExportMenu[] = {
    {command::ExportText, ExportFormat::Text, "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||"},
    {command::ExportXml, ExportFormat::Xml, "XML Files (*.xml) |*.xml|All Files (*.*)|*.*||"},
    {command::ExportXhtml, ExportFormat::Xhtml, "HTM Files (*.htm)|*.htm|All Files (*.*)|*.*||"},
    {command::ExportPdf, ExportFormat::Pdf, "pdf Files (*.pdf) |*.pdf|All Files (*.*)|*.*||"},
    {command::ExportEps, ExportFormat::Eps, "eps Files (*.eps) |*.eps|All Files (*.*)|*.*||"},
};

const ExportMenuEntry* menuEntryOf(int commandId) {
    for (const ExportMenuEntry& entry : kExportMenu)
        if (entry.commandId == commandId) return &entry;
    return nullptr;
}

}  // namespace

void exportCommand(CVelmoraDoc& doc, int commandId) {
    const ExportMenuEntry* entry = menuEntryOf(commandId);
    if (entry == nullptr) return;
    DocumentHost& host = doc.host();
    const auto path = host.askSaveFile(exportExtension(entry->format), entry->filter);
    // No path and an empty path both count as cancelled, and nothing is written.
    if (!path || path->empty()) return;
    std::vector<ExportFailure> failures;
    {
        // The inner block ends the busy cursor before any failure message is shown.
        BusyCursor busy(host);
        // On a worker for each core, as velmora export proves.
        failures = exportCollection(doc.compositions(), entry->format, *path, host.documentTitle(),
                                    kDefaultDtdSite, 0);
    }
    if (failures.empty()) return;
    // Only the first failure is named in full; the others are counted. With three failures the
    // text ends in "(2 more files not written)", with one it has no such ending.
    std::string message = "Cannot write " + failures.front().path + ": " + failures.front().reason;
    if (failures.size() > 1)
        message += " (" + std::to_string(failures.size() - 1) + " more files not written)";
    host.showMessage(message);
}
