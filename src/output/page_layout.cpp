#include "output/page_layout.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Measured heights come out of sums of line heights: a block that fits exactly must not
// be pushed to the next page by a rounding error.
constexpr double kSlack = 1e-6;

// The last cut in (from, limit], or limit when there is none there.
double cutBefore(const std::vector<double>& cuts, double from, double limit) {
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), limit + kSlack);
    if (after != cuts.begin() && *(after - 1) > from + kSlack) return std::min(*(after - 1), limit);
    return limit;
}

}  // namespace

std::vector<Page> layOutPages(const std::vector<PageBlock>& blocks, double pageHeight, double gap) {
    if (!(pageHeight > 0)) throw std::invalid_argument("a page must have room for text");
    gap = std::max(gap, 0.0);
    std::vector<Page> pages;
    Page page;
    double used = 0;  // the height the page's blocks take, gaps between them included
    const auto endPage = [&] {
        if (!page.empty()) pages.push_back(std::move(page));
        page.clear();
        used = 0;
    };

    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const double height = std::max(blocks[i].height, 0.0);
        const double top = page.empty() ? 0 : used + gap;
        if (top + height <= pageHeight + kSlack) {
            page.push_back({i, 0, height, top});
            used = top + height;
            continue;
        }
        endPage();
        double from = 0;
        while (height - from > pageHeight + kSlack) {
            const double to = cutBefore(blocks[i].cuts, from, from + pageHeight);
            pages.push_back({{i, from, to, 0}});
            from = to;
        }
        page.push_back({i, from, height, 0});
        used = height - from;
    }
    endPage();
    return pages;
}
