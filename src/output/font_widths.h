#pragma once

#include <array>

// Advance widths of the four standard fonts, in thousandths of the font size.
// Rows are font indices (0 Helvetica-Bold, 1 Helvetica, 2 Courier, 3 Times-Roman),
// columns are character codes.
namespace fonts {

using WidthTable = std::array<std::array<short, 256>, 4>;

// Indexed by Adobe StandardEncoding codes: what the text and EPS streams measure with.
extern const WidthTable kStandardEncodingWidths;

// Indexed by WinAnsi (Windows-1252) codes: what the PDF writer measures with, since its
// fonts declare that encoding. A code without a glyph in the font measures 0.
extern const WidthTable kWinAnsiWidths;

}  // namespace fonts
