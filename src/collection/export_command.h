#pragma once

class CVelmoraDoc;

// The Export commands: ask the host for a file name, with the extension and filter of the
// command's file type, then write the whole collection, reporting what could not be
// written. Other command ids do nothing.
void exportCommand(CVelmoraDoc& doc, int commandId);
