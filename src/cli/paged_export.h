#pragma once

#include <string>

#include "output/paper_size.h"

class CVelmoraDoc;
class CliHost;

// export --format pdf --paper: the collection on real pages, to the path (- for standard
// output), reporting the tokens its proofs pass over. Returns the exit status.
int exportPagedPdf(CVelmoraDoc& doc, const CliHost& host, const PaperSize& paper,
                   const std::string& output);
