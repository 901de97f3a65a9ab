#pragma once

#include <string>
#include <vector>

#include "model/proof_outcome.h"
#include "output/styled_lines.h"

class Comp;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

// Prints compositions on a printer's pages, laid out as the paged PDF export lays them out
// (output/page_layout.h): each as its PDF page shows it, "<id>. " before its heading, false
// rows and figures problems marked as the composition view marks them; as many to a page
// as fit, none split unless longer than a page, one wider than the page narrowed to it; a
// header with the collection's name and the page number on every page. Printing to a PDF
// file goes the same way.
class CollectionPrinter {
public:
    // Proves the compositions now, in their page form; as exports do, the proofs correct
    // the lengths the compositions hold.
    CollectionPrinter(const std::vector<Comp*>& compositions, std::string title);

    bool empty() const { return printed_.empty(); }
    // Paints every page on the printer (within its margins) and answers how many there
    // were. A print preview may ask again for each change of paper or margins.
    int print(QPrinter& printer) const;

private:
    struct Printed {
        int id = 0;
        std::vector<StyledLine> lines;
        ProofOutcome outcome;
    };
    std::vector<Printed> printed_;
    std::string title_;
};
