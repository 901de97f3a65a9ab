#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "model/comp.h"
#include "output/export_format.h"

// The collection exports, over the compositions in collection order. Each form has a
// function over an open stream (or, for EPS, the path the numbered files are cut from);
// exportCollection writes a whole file safely. Each proves its compositions on `jobs`
// workers (0: one per core; ordered_proofs.h) and writes the bytes one thread writes.

// Where the XML export's DOCTYPE finds the collection DTD: the site, to which the fixed
// path "/pcc/internal/compositions.dtd" is appended.
inline constexpr const char* kDefaultDtdSite = "https://dtd.example.org";
// A site that can stand inside the DOCTYPE's quoted system identifier: a web address
// without blanks, quotes, angle brackets, control or non-ASCII characters.
bool isValidDtdSite(const std::string& site);

// Each writer proves on `jobs` workers (0: one per core) and tells the observer, if any, of
// every proof it makes, in collection order.
void writeCollectionText(std::ostream& out, const CompList& compositions, unsigned jobs = 1,
                         const ProofObserver& observer = {});
void writeCollectionXml(std::ostream& out, const CompList& compositions,
                        const std::string& site = kDefaultDtdSite, unsigned jobs = 1,
                        const ProofObserver& observer = {});
// documentTitle names the collection in the page title.
void writeCollectionXhtml(std::ostream& out, const CompList& compositions,
                          const std::string& documentTitle, unsigned jobs = 1,
                          const ProofObserver& observer = {});
// The one file of a format other than EPS (which writes a file per composition and
// nothing here). PDF wants a binary stream.
void writeCollectionFile(std::ostream& out, ExportFormat format, const CompList& compositions,
                         const std::string& documentTitle,
                         const std::string& site = kDefaultDtdSite, unsigned jobs = 1,
                         const ProofObserver& observer = {});

struct ExportFailure {
    std::string path;
    std::string reason;
};

// The name of the count'th EPS file: the chosen path without its file name's extension,
// the count padded to three digits, and ".eps" ("songs.eps", 1: "songs001.eps").
std::string epsFileName(const std::string& chosenPath, int count);
// One EPS file per composition with a length. A file that cannot be written is skipped
// (the numbering goes on) and reported in the result.
std::vector<ExportFailure> writeCollectionEps(const CompList& compositions,
                                              const std::string& chosenPath, unsigned jobs = 1,
                                              const ProofObserver& observer = {});

// Writes the collection to path in the format, through a temporary file so that a failure
// leaves no partial file. Returns what could not be written.
std::vector<ExportFailure> exportCollection(const CompList& compositions, ExportFormat format,
                                            const std::string& path,
                                            const std::string& documentTitle,
                                            const std::string& site = kDefaultDtdSite,
                                            unsigned jobs = 1, const ProofObserver& observer = {});
