/*
 * Exercises the division of blocks into pages, mostly on pages 100 high with a gap of 5. A small
 * builder makes evenly cut blocks, and a formatter turns the resulting pages into one string, so
 * that a whole layout is compared at once and a failure prints readably.
 */
#include "output/page_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A block of `lines` lines, each `pitch` high, that may be cut between any two of them.
PageBlock lines(int count, double pitch = 10) {
    PageBlock block;
    block.height = count * pitch;
    // Cuts lie strictly inside the block: three lines of 10 give 10 and 20, not 0 or 30.
    for (int i = 1; i < count; ++i) block.cuts.push_back(i * pitch);
    return block;
}

// Each page as its pieces, "block:from-to@top", pages separated by " | ".
std::string shown(const std::vector<Page>& pages) {
    std::string text;
    for (const Page& page : pages) {
        if (!text.empty()) text += " | ";
        for (std::size_t i = 0; i < page.size(); ++i) {
            const PagePiece& piece = page[i];
            if (i > 0) text += ' ';
            // Truncating to int loses nothing here, since the heights, cuts and gap used are whole
            // numbers.
            text += std::to_string(piece.block) + ':' + std::to_string(int(piece.from)) + '-' +
                    std::to_string(int(piece.to)) + '@' + std::to_string(int(piece.top));
        }
    }
    return text;
}

TEST(PageLayout, BlocksShareAPageWhereTheyFitAndAreSplitOnlyWhenTallerThanOne) {
    struct Case {
        const char* name;
        std::vector<PageBlock> blocks;
        const char* pages;
    };
    // Worked sums: 50 + 5 + 40 = 95 fits, 50 + 5 + 50 = 105 does not. With a pitch of 7, the 14th
    // line ends at 98 and the 15th would end at 105, so the cut falls at 98.
    const Case cases[] = {
        {"nothing to lay out", {}, ""},
        {"two fit with the gap", {lines(4), lines(5)}, "0:0-40@0 1:0-50@45"},
        {"exactly full", {lines(5), lines(4)}, "0:0-50@0 1:0-40@55"},
        {"the next does not fit", {lines(5), lines(5)}, "0:0-50@0 | 1:0-50@0"},
        {"a page-high block is not split", {lines(2), lines(10)}, "0:0-20@0 | 1:0-100@0"},
        {"a long block starts its own page and is cut between lines",
         {lines(2), lines(25), lines(3)},
         "0:0-20@0 | 1:0-100@0 | 1:100-200@0 | 1:200-250@0 2:0-30@55"},
        {"cut at the last line that fits", {lines(14, 7)}, "0:0-98@0"},
        {"cut at the last line that fits, then the rest", {lines(16, 7)}, "0:0-98@0 | 0:98-112@0"},
        {"without cuts a long block is cut at the foot",
         {PageBlock{230, {}}},
         "0:0-100@0 | 0:100-200@0 | 0:200-230@0"},
        {"a cut beyond the page is no use", {PageBlock{150, {120}}}, "0:0-100@0 | 0:100-150@0"},
        {"empty blocks take no room but the gap",
         {PageBlock{}, lines(9), PageBlock{}},
         "0:0-0@0 1:0-90@5 2:0-0@100"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(layOutPages(c.blocks, 100, 5)), c.pages) << c.name;
}

TEST(PageLayout, APageMustHaveRoom) {
    // A page height of zero or less is refused with an exception.
    EXPECT_THROW(layOutPages({lines(2)}, 0, 5), std::invalid_argument);
    EXPECT_THROW(layOutPages({lines(2)}, -3, 5), std::invalid_argument);
}

}  // namespace
