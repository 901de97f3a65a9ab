#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// A table of text in aligned columns, a heading line first: each column as wide as its
// widest cell, two blanks between columns, numbers aligned on the right. A byte is one
// column (Velmora's text is Latin-1). Line ends and other control characters in a cell
// show as blanks, so every row stays one line; no line ends in blanks.
struct TextColumn {
    std::string heading;
    bool alignRight = false;
};

void writeTextTable(std::ostream& out, const std::vector<TextColumn>& columns,
                    const std::vector<std::vector<std::string>>& rows);

// The text on one line: every control character a blank.
std::string oneLine(std::string text);

// The text without the blanks at its ends.
std::string trimmedBlanks(std::string_view text);
