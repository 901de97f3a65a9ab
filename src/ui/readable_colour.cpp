/*
 * Measures the contrast of two colours from their luminance, and lightens a colour step by step
 * until it contrasts enough with a dark background. If no step reaches the limit, the answer is
 * white.
 */
#include "ui/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTextContrast = 4.5;

double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background) {
    if (contrastRatio(colour, background) >= kTextContrast) return colour;
    // The colours are chosen for a light page, and stay as they are on one.
    if (contrastRatio(Qt::white, background) < contrastRatio(Qt::black, background)) return colour;
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 0;
    colour.getHslF(&hue, &saturation, &lightness, &alpha);
    hue = std::max(hue, 0.0f);  // a grey has none
    // Step 10 from lightness 0.5 tries 0.6; the first candidate that passes is the least change.
    for (int step = 1; step <= 50; ++step) {
        const float moved = lightness + (1.0f - lightness) * static_cast<float>(step) / 50.0f;
        const QColor candidate = QColor::fromHslF(hue, saturation, moved, alpha);
        if (contrastRatio(candidate, background) >= kTextContrast) return candidate;
    }
    return Qt::white;
}
