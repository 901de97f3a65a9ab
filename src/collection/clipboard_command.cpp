/*
 * Builds the text form of the current or selected compositions in memory, then hands it to the
 * host's clipboard in one call and reports a clipboard that cannot be opened or emptied.
 */
#include "collection/clipboard_command.h"

#include <sstream>

#include "collection/collection_doc.h"
#include "collection/document_host.h"
#include "output/ordered_proofs.h"
#include "output/stream.h"

void copySelectionToClipboard(CVelmoraDoc& doc) {
    Comp* comp = doc.currentComp();
    // Without a current composition the clipboard is left as it was.
    if (comp == nullptr) return;
    DocumentHost& host = doc.host();
    std::ostringstream text;
    std::vector<Comp*> chosen;
    // selectedPositions returns ascending positions inside the collection, so compositionAt gets
    // valid ones.
    for (unsigned at : doc.selectedPositions()) chosen.push_back(doc.compositionAt(at));
    // A single selected position is not used: the current composition is copied then.
    if (chosen.size() > 1) {
        // Several selected: their text forms in collection order, as the Text export
        // writes them, proved on a worker for each core.
        BusyCursor busy(host);
        writeProofs(text, chosen, FormText, 0);
    } else {
        Stream out(text);
        comp->output(out, FormText);
    }
    switch (host.putOnClipboard(text.str())) {
        case DocumentHost::ClipboardResult::CannotOpen:
            host.showMessage("Cannot open the Clipboard");
            break;
        case DocumentHost::ClipboardResult::CannotEmpty:
            host.showMessage("Cannot empty the Clipboard");
            break;
        case DocumentHost::ClipboardResult::Done:
        case DocumentHost::ClipboardResult::NoMemory: break;
    }
}
