/*
 * Lays out a table in two passes: the first finds each column's widest cell, the second pads and
 * writes the lines. The column list fixes the shape, so missing cells show blank and surplus ones
 * are ignored.
 */
#include "output/text_table.h"

#include <algorithm>
#include <cstddef>

std::string oneLine(std::string text) {
    for (char& c : text) {
        // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = ' ';
    }
    return text;
}

std::string trimmedBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // For "  ab " the first and last positions are 2 and 3, giving a length of 2.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void writeTextTable(std::ostream& out, const std::vector<TextColumn>& columns,
                    const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const TextColumn& column : columns) widths.push_back(column.heading.size());
    for (const auto& row : rows)
        for (std::size_t c = 0; c < columns.size() && c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());

    const auto writeLine = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // oneLine swaps byte for byte, so widths measured on the raw cells still hold.
            const std::string cell = c < cells.size() ? oneLine(cells[c]) : std::string();
            const std::string padding(widths[c] - std::min(widths[c], cell.size()), ' ');
            if (c > 0) line += "  ";
            line += columns[c].alignRight ? padding + cell : cell + padding;
        }
        // On an all-blank line the search gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };
    std::vector<std::string> headings;
    for (const TextColumn& column : columns) headings.push_back(column.heading);
    writeLine(headings);
    for (const auto& row : rows) writeLine(row);
}
