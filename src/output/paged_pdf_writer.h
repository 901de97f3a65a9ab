#pragma once

#include <ostream>
#include <string>

#include "model/comp.h"
#include "model/proof_outcome.h"
#include "output/paper_size.h"

// Writes the collection as a PDF 1.4 file of real pages of the paper given, laid out as
// printing lays them out (output/page_layout.h): the compositions with figures, each as
// the PDF export shows it, as many to a page as fit, none split unless longer than a page,
// narrowed to the page where wider; a header with the collection's name and the page
// number on every page; bookmarks by method title and composer. The stream must be binary.
// As every export does, the proofs correct the lengths the compositions hold; the observer
// is told of each.
void writeCollectionPagedPdf(std::ostream& file, const CompList& compositions,
                             const PaperSize& paper, const std::string& documentTitle,
                             const ProofObserver& observer = {});
