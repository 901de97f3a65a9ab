#pragma once

#include <cstddef>
#include <vector>

// What goes on which page when compositions are printed or exported on real paper. The
// printing front end and the paged PDF export measure their compositions each in their own
// units and lay them out here, so both follow the same rules.

// A composition as the layout sees it: how tall it is, and where it may be cut should it
// be taller than a page (between its lines), as offsets from its top, in increasing order.
struct PageBlock {
    double height = 0;
    std::vector<double> cuts;
};

// The part of a block from `from` to `to` (offsets from the block's top), standing `top`
// below the top of the page's text area.
struct PagePiece {
    std::size_t block = 0;
    double from = 0;
    double to = 0;
    double top = 0;
    bool operator==(const PagePiece&) const = default;
};

using Page = std::vector<PagePiece>;

// Lays the blocks out in order down pages whose text area is pageHeight high, gap apart:
// as many to a page as fit, none split across pages unless taller than a page. Such a
// block starts a page of its own and is cut at the last cut that fits each page (at the
// foot of the page where none does); what follows may share its last page. pageHeight
// must be positive. No blocks, no pages.
std::vector<Page> layOutPages(const std::vector<PageBlock>& blocks, double pageHeight, double gap);
