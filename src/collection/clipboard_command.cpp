#include "collection/clipboard_command.h"

#include <sstream>

#include "collection/collection_doc.h"
#include "collection/document_host.h"
#include "output/stream.h"

void copyCurrentToClipboard(CVelmoraDoc& doc) {
    Comp* comp = doc.currentComp();
    if (comp == nullptr) return;
    std::ostringstream text;
    {
        Stream out(text);
        comp->output(out, FormText);
    }
    DocumentHost& host = doc.host();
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
