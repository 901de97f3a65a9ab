/*
 * Both entry points ask the document's host to update all its views.
 */
#include "model/import_command.h"

#include "model/collection_doc.h"
#include "model/document_host.h"

void importFiles(CVelmoraDoc& doc, const std::vector<std::string>&) { doc.host().updateAllViews(); }

void importCommand(CVelmoraDoc& doc) { doc.host().updateAllViews(); }
