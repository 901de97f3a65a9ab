#pragma once

#include <array>

// The file types a collection exports to.
enum class ExportFormat { Text, Xml, Xhtml, Pdf, Eps };

// Each format with the name the command line gives it and the extension its file gets.
struct ExportFormatEntry {
    ExportFormat format;
    const char* name;
    const char* extension;
};

inline constexpr std::array<ExportFormatEntry, 5> kExportFormats = {{
    {ExportFormat::Text, "text", "txt"},
    {ExportFormat::Xml, "xml", "xml"},
    {ExportFormat::Xhtml, "xhtml", "htm"},
    {ExportFormat::Pdf, "pdf", "pdf"},
    {ExportFormat::Eps, "eps", "eps"},
}};

const char* exportExtension(ExportFormat format);
