#pragma once

#include <ostream>

#include "model/comp.h"

// Writes the collection as one PDF 1.4 file: a page for every composition with a
// length, each as large as its text, bookmarks by method title and composer, and the
// cross-reference table. The stream must be binary: the offsets count its bytes.
// Stores the page bookkeeping (object numbers, page size) in each composition. The pages'
// contents are proved on `jobs` workers (0: one per core) and laid out in order; the
// observer is told of each proof in that order.
void writeCollectionPdf(std::ostream& file, const CompList& compositions, unsigned jobs = 1,
                        const ProofObserver& observer = {});
