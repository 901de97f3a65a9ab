#pragma once

class CVelmoraDoc;

// The Export commands: ask the host for a file name, then write the whole collection.
void exportCommand(CVelmoraDoc& doc, int commandId);
