#pragma once

class CVelmoraDoc;

// Proves the current composition, or the ones selected when there are several, and puts
// the text form on the clipboard.
void copySelectionToClipboard(CVelmoraDoc& doc);
