#pragma once

class CVelmoraDoc;

// Proves the current composition and puts its text form on the clipboard.
void copyCurrentToClipboard(CVelmoraDoc& doc);
