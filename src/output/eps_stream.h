#pragma once

#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "output/stream.h"

// One vertical bar column of the figures (the marks of a named block), with the text
// that stands beside it.
struct EpsMarker {
    int column = 0;
    int bottom = 0;
    int top = 0;
    std::string label;
};

namespace detail {
// Holds the text buffer so that it exists before the Stream that writes into it.
struct EpsTextBuffer {
    std::ostringstream text;
};
}  // namespace detail

// Collects a composition's plain-text output and, when destroyed, writes it to the output
// as one EPS picture: the lines from the bottom up, rule lines as underlines, bar columns
// with their labels, a heading with the sequence number, and a bounding box that fits.
class EpsStream : private detail::EpsTextBuffer, public Stream {
public:
    EpsStream(std::ostream& output, int number);
    ~EpsStream() override;

private:
    void convert();
    // In thousandths of a point, in the current font and size and the picture's encoding.
    double measure(const std::string& text) const;
    bool hasGlyph(char c) const;
    void appendShown(std::string& out, char c) const;
    // A PostScript string's bytes: parentheses and backslashes escaped.
    std::string escaped(const std::string& text) const;
    // What a figure line shows: escaped, hyphens of a rule line as underscores, nothing
    // from the first bar on (the bars are drawn as columns of their own).
    std::string shownLine(const std::string& line, bool rule) const;
    void layOutLine(const std::string& line);
    void closeMarkers(const std::string& line);
    void drawMarker(const EpsMarker& marker);

    std::ostream& output_;  // not owned
    int number_;
    std::map<int, EpsMarker> markers_;  // still open, by column
    int y_ = 5;
    double widestUnits_ = 0.0;  // in thousandths of a point, so the box is exact
    bool courier_ = false;
    bool latin1_ = false;  // the fonts show Latin-1 letters from 160 up
};
