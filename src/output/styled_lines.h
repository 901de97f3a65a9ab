#pragma once

#include <string>
#include <vector>

class RecordingStream;

// A composition's page form as lines of styled text, for a printer that draws text itself:
// what the PDF page shows, line by line, each part in its font.
struct StyledRun {
    int font = 0;  // Stream::Font
    std::string text;
    bool operator==(const StyledRun&) const = default;
};
struct StyledLine {
    std::vector<StyledRun> runs;
    bool gapBefore = false;  // half a line of room above it (Stream::newLine)
    bool tight = false;      // set under a moveDown: the figures' closer spacing
    bool operator==(const StyledLine&) const = default;
};

// The lines that what was recorded writes, as the PDF stream would lay them out: a line
// ends at a line feed; a font change goes on in the same line; a gap asked for before a
// line is kept once; a hyphen of a text that holds "--" shows as the em dash the page shows.
std::vector<StyledLine> styledLines(const RecordingStream& recording);

// The em dash as a Latin-1 program writes it where a page shows one: the byte 0x97.
inline constexpr char kEmDashByte = '\x97';
