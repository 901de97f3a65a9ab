// The menu and accelerator commands of the collection, each handed to what runs it. Kept
// apart from the document's own operations: the commands use the document, and the
// document needs none of them.
#include "collection/clipboard_command.h"
#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "collection/document_host.h"
#include "collection/export_command.h"
#include "collection/import_command.h"

// Runs the command and answers whether the id is one of those listed here. True says only that the
// id was recognised: a dialog the user cancels still counts as handled.
bool CVelmoraDoc::onCommand(int commandId) {
    // Signed and wide, so that a step before the start stays a negative number: from position 3, a
    // page up asks for -7 instead of wrapping round to a huge position. The targets are passed on
    // unclamped, as is position + 10 near the end.
    const long long at = position;
    switch (commandId) {
        case command::MoveUp: goTo(at - 1); break;
        case command::MoveDown: goTo(at + 1); break;
        case command::MovePageUp: goTo(at - 10); break;
        case command::MovePageDown: goTo(at + 10); break;
        case command::MoveHome: goTo(0, true); break;
        // The cast comes before the subtraction because the count is unsigned: an empty collection
        // gives -1, not the largest unsigned value.
        case command::MoveEnd: goTo(static_cast<long long>(count()) - 1); break;
        case command::CompositionUp: moveCurrentTo(at - 1, "Move Up"); break;
        case command::CompositionDown: moveCurrentTo(at + 1, "Move Down"); break;
        case command::CompositionPageUp: moveCurrentTo(at - 10, "Move Page Up"); break;
        case command::CompositionPageDown: moveCurrentTo(at + 10, "Move Page Down"); break;
        case command::CompositionToTop: moveCurrentTo(0, "Move to Top"); break;
        case command::CompositionToEnd:
            moveCurrentTo(static_cast<long long>(count()) - 1, "Move to End");
            break;
        case command::CompositionNew: newComposition(); break;
        case command::CompositionEdit: editCurrent(); break;
        case command::CompositionDelete: deleteCurrent(); break;
        case command::CompositionSort: sort(); break;
        case command::CompositionCopy: copySelectionToClipboard(*this); break;
        case command::Import: importCommand(*this); break;
        case command::ExportText:
        case command::ExportXml:
        case command::ExportXhtml:
        case command::ExportPdf:
        // The five export ids share one call, and the id goes along because exportCommand looks up
        // the file type by it.
        case command::ExportEps: exportCommand(*this, commandId); break;
        case command::CommandSummary: host_.showCommandSummary(); break;
        case command::EditUndo: undo(); break;
        case command::EditRedo: redo(); break;
        default: return false;
    }
    return true;
}
