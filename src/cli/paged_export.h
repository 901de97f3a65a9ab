#pragma once

#include <string>

#include "model/comp.h"
#include "output/paper_size.h"

class CliHost;

// export --format pdf --paper: the compositions on real pages, to the path (- for standard
// output), reporting the tokens their proofs pass over. Returns the exit status.
int exportPagedPdf(const CompList& compositions, const CliHost& host, const PaperSize& paper,
                   const std::string& output);
