/*
 * Paints the panes' text line by line. drawLine takes a marker off the front, picks the pen from
 * it through markerColour, swaps the colours if asked, and passes the rest through displayText.
 * The painter's pen and background are put back before it returns, so one line's colours don't
 * reach the next.
 */
#include "ui/draw_line.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/latin1.h"
#include "ui/readable_colour.h"

QString displayText(const std::string& line) {
    std::string_view bytes = line;
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    if (bytes.find('\t') == std::string_view::npos) return fromBytes(std::string(bytes));
    std::string expanded;
    for (char c : bytes) {
        // One byte is one character here, so the length so far is the column: after "ab" a tab
        // adds 6 spaces, and at column 8 it adds a full 8.
        if (c == '\t')
            expanded.append(8 - expanded.size() % 8, ' ');
        else
            expanded += c;
    }
    return fromBytes(expanded);
}

std::optional<QColor> markerColour(char marker) {
    switch (marker) {
        case '+': return QColor(255, 0, 0);
        case '-': return QColor(128, 128, 128);
        case '=': return QColor(0, 0, 255);
        case '^': return QColor(128, 0, 255);
        default: return std::nullopt;
    }
}

int drawLine(QPainter& painter, int y, const std::string& text, bool highlighted) {
    if (text.empty()) return y + painter.fontMetrics().height();

    std::string painted = text;
    const QPen previousPen = painter.pen();
    if (text[0] == '\\') {
        // A lone backslash is a marker with nothing after it.
        painted = text.size() > 2 ? text.substr(2) : std::string();
        // An unknown marker leaves the pen alone, though its two characters are still dropped.
        if (text.size() > 1) {
            if (const auto colour = markerColour(text[1]))
                painter.setPen(readableOn(*colour, painter.background().color()));
        }
    }
    const QBrush previousBackground = painter.background();
    // This comes after the marker has set the pen, so a highlighted "\+" line gets its red as
    // background. Qt fills behind text only in opaque background mode, which is left to the
    // caller.
    if (highlighted) {
        const QColor textColour = painter.pen().color();
        painter.setPen(previousBackground.color());
        painter.setBackground(textColour);
    }
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(QPoint(0, y + metrics.ascent()), displayText(painted));
    painter.setBackground(previousBackground);
    painter.setPen(previousPen);
    return y + metrics.height();
}
