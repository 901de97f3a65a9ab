#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string>

class QPainter;

// A line as the panes show it: Latin-1, tabs expanded to every eighth column, a carriage
// return before the line feed dropped.
QString displayText(const std::string& line);

// The colour a line's marker asks for ("\+" red, "\-" grey, "\=" blue, "\^" violet);
// nothing for a line without a known marker.
std::optional<QColor> markerColour(char marker);

// Paints one line with its top-left corner at (0, y) in the painter's font and returns
// the y of the next line. A line beginning with a backslash is painted from its third
// character on, in the colour of its second, made readable on the painter's background; a
// highlighted line swaps text and background colours.
int drawLine(QPainter& painter, int y, const std::string& text, bool highlighted);
