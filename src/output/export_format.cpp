/*
 * Looks up a format's file extension in the kExportFormats table.
 */
#include "output/export_format.h"

const char* exportExtension(ExportFormat format) {
    for (const ExportFormatEntry& entry : kExportFormats)
        if (entry.format == format) return entry.extension;
    // Reached only for a value without a table entry.
    return "";
}
