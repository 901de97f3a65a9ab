#pragma once

#include <QColor>

// The contrast of two colours as the accessibility guidelines reckon it, from 1 (the same)
// to 21 (black and white).
double contrastRatio(const QColor& a, const QColor& b);

// The colours of the verdicts and of a proof's marks are chosen for a light page. On a
// dark background, one that falls short of the contrast text needs (4.5 to 1) is made
// lighter, keeping its hue, until it reads; on a light one it stays as it is.
QColor readableOn(const QColor& colour, const QColor& background);
