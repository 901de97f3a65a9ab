#pragma once

#include <string>

// The page around the text, the same on printed pages and in the paged PDF export: a
// margin on every side, a header line with the collection's name and the page number
// above the text, and a gap between compositions. In points.
namespace page_frame {

inline constexpr double kMargin = 42.52;    // 15 mm
inline constexpr double kHeaderSize = 9;    // the header's font size
inline constexpr double kHeaderSpace = 24;  // from the top margin to the top of the text
inline constexpr double kGap = 18;

// "Page 2 of 5".
inline std::string pageNumberText(int page, int pages) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

}  // namespace page_frame
