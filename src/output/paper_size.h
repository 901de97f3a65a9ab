#pragma once

#include <array>

// The sheets compositions are laid out on for printing and the paged PDF export, by the
// name the command line gives them. Sizes in points.
struct PaperSize {
    const char* name;
    double width;
    double height;
};
inline constexpr std::array<PaperSize, 2> kPaperSizes = {{
    {"a4", 595.28, 841.89},
    {"letter", 612, 792},
}};
