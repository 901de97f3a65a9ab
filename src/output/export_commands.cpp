#include "output/export_commands.h"

#include "model/collection_doc.h"

void exportCommand(CVelmoraDoc&, int) {}
