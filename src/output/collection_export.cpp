#include "output/collection_export.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <vector>

#include "output/eps_stream.h"
#include "output/markup_escape.h"
#include "output/ordered_proofs.h"
#include "output/pdf_writer.h"
#include "output/safe_file.h"
#include "output/stream.h"

namespace {

std::string withoutTrailingSlashes(std::string site) {
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

void writeXhtmlHead(std::ostream& out, const std::string& documentTitle) {
    out << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
           "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
           "<head>\n"
           "<meta http-equiv=\"Content-Type\"\n"
           "content=\"text/html; charset=iso-8859-1\" />\n"
           "<meta name=\"GENERATOR\"\n"
           "content=\"Velmora/Dunmere\" />\n"
           "<title>Contents of "
        << escapeMarkupText(documentTitle)
        << "</title>\n"
           "</head>\n"
           "<body>\n";
}

struct IndexOrder {
    bool operator()(const IndexKey& a, const IndexKey& b) const { return a.before(b); }
};

// The contents: a heading per method title, a table row per composer, a link per
// composition. Of compositions equal in every key only the first is listed. Made from keys
// copied out of the records before proving, with the lengths and titles they held then, and
// otherwise from fields no proof changes: so it is made beside the proofs, while the
// calling thread copies what each proof found into its record.
std::string xhtmlIndex(std::vector<IndexKey> sorted) {
    // Sorted as a whole, which is several times quicker than filing them one by one; the
    // sort is stable, so the first of equal ones is the one kept.
    std::stable_sort(sorted.begin(), sorted.end(), IndexOrder{});
    std::vector<IndexKey> index;
    index.reserve(sorted.size());
    for (auto& entry : sorted)
        if (index.empty() || IndexOrder{}(index.back(), entry)) index.push_back(std::move(entry));

    std::ostringstream out;
    std::string heading;
    std::string composer;
    bool first = true;
    for (const IndexKey& key : index) {
        const Comp* comp = key.comp;
        const std::string& title = key.title;
        const std::string name = comp->fullComposer();
        if (first || title != heading) {
            if (!first) out << "</td></tr></table>\n";
            heading = title;
            composer = name;
            out << "<h2>" << escapeMarkupText(title) << "</h2>\n<table border=\"0\"><tr><td>"
                << escapeMarkupText(name) << "</td><td>";
        } else if (name != composer) {
            composer = name;
            out << "</td></tr>\n<tr><td>" << escapeMarkupText(name) << "</td><td>";
        }
        first = false;
        out << "<a href=\"#" << comp->serial << "\">" << key.length << "</a> ";
        if (!comp->identifier.empty()) out << '(' << escapeMarkupText(comp->identifier) << ") ";
    }
    // With no entry there is no table to close.
    if (!index.empty()) out << "</td></tr></table>\n";
    out << "<hr />";
    return std::move(out).str();
}

// A write that fails by an exception (out of memory, a composition's own fault) leaves
// no file either, and ends only this file, not the command or the program.
std::optional<std::string> writeWhole(const std::string& path,
                                      const std::function<void(std::ostream&)>& write,
                                      FileMode mode) {
    try {
        return writeFileSafely(path, write, mode);
    } catch (const std::exception& failure) {
        return std::string(failure.what());
    }
}

}  // namespace

bool isValidDtdSite(const std::string& site) {
    if (site.empty()) return false;
    for (char c : site) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 127 || c == '"' || c == '\'' || c == '<' || c == '>')
            return false;
    }
    return true;
}

void writeCollectionText(std::ostream& out, const CompList& compositions, unsigned jobs,
                         const ProofObserver& observer) {
    writeProofs(out, compositionsOf(compositions), FormText, jobs, observer);
}

void writeCollectionXml(std::ostream& out, const CompList& compositions, const std::string& site,
                        unsigned jobs, const ProofObserver& observer) {
    // A site that could break the DOCTYPE never reaches the file.
    const std::string address =
        (isValidDtdSite(site) ? withoutTrailingSlashes(site) : std::string(kDefaultDtdSite)) +
        "/pcc/internal/compositions.dtd";
    out << "<?xml version=\"1.0\" standalone=\"no\"?>\n"
        << "<!DOCTYPE compositions SYSTEM \"" << address << "\">\n"
        << "<compositions>\n";
    writeProofs(out, compositionsOf(compositions), FormXml, jobs, observer);
    out << "</compositions>\n";
}

void writeCollectionXhtml(std::ostream& out, const CompList& compositions,
                          const std::string& documentTitle, unsigned jobs,
                          const ProofObserver& observer) {
    writeXhtmlHead(out, documentTitle);
    // The index lists the lengths the compositions hold before they are proved below.
    std::vector<IndexKey> keys;
    for (const auto& comp : compositions)
        if (comp->hasLength()) keys.emplace_back(*comp);
    std::future<std::string> index =
        std::async(std::launch::async, [&keys] { return xhtmlIndex(std::move(keys)); });
    // Until the index is made, the proofs' texts are kept back, so that the workers go on
    // proving meanwhile and each record is still brought up to date at its turn.
    std::string keptBack;
    bool indexWritten = false;
    const auto write = [&out](const std::string& text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
    const auto writeIndex = [&] {
        write(index.get());
        write(keptBack);
        keptBack = std::string();
        indexWritten = true;
    };
    proveInOrder<std::string>(
        compositionsOf(compositions), jobs,
        [](std::size_t, Comp& comp, ProofOutcome& outcome) {
            return proofText(comp, FormXhtml, outcome);
        },
        [&](std::size_t, Comp&, std::string& text) {
            if (!indexWritten &&
                index.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                writeIndex();
            if (indexWritten)
                write(text);
            else
                keptBack += text;
        },
        observer);
    if (!indexWritten) writeIndex();
    out << "</body>\n</html>\n";
}

void writeCollectionFile(std::ostream& out, ExportFormat format, const CompList& compositions,
                         const std::string& documentTitle, const std::string& site, unsigned jobs,
                         const ProofObserver& observer) {
    switch (format) {
        case ExportFormat::Text: writeCollectionText(out, compositions, jobs, observer); break;
        case ExportFormat::Xml: writeCollectionXml(out, compositions, site, jobs, observer); break;
        case ExportFormat::Xhtml:
            writeCollectionXhtml(out, compositions, documentTitle, jobs, observer);
            break;
        case ExportFormat::Pdf: writeCollectionPdf(out, compositions, jobs, observer); break;
        case ExportFormat::Eps: break;
    }
}

std::string epsFileName(const std::string& chosenPath, int count) {
    // Only the file name's own extension is cut: a dot in a folder name, or the leading
    // dot of a hidden file, stays.
    const auto nameStart = chosenPath.find_last_of("/\\");
    const auto nameBegin = nameStart == std::string::npos ? 0 : nameStart + 1;
    const auto dot = chosenPath.rfind('.');
    std::string stem = chosenPath;
    if (dot != std::string::npos && dot > nameBegin) stem.resize(dot);
    std::string digits = std::to_string(count);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return stem + digits + ".eps";
}

std::vector<ExportFailure> writeCollectionEps(const CompList& compositions,
                                              const std::string& chosenPath, unsigned jobs,
                                              const ProofObserver& observer) {
    // The pictures are numbered before proving, from the lengths the records hold, and
    // each is written where it is proved: the files are independent of one another. But a
    // composition proved on the calling thread runs a program, which would inherit the
    // files the workers have open (and on Windows they could then not be moved into place):
    // with any such composition, the workers make the pictures and the caller writes them.
    std::vector<Comp*> pictured;
    for (const auto& comp : compositions)
        if (comp->hasLength()) pictured.push_back(comp.get());
    const bool writtenByCaller = std::any_of(pictured.begin(), pictured.end(),
                                             [](Comp* comp) { return provesOnCaller(*comp); });
    struct Picture {
        std::string text;  // when the caller writes the file
        std::optional<std::string> failure;
    };
    std::vector<ExportFailure> failures;
    proveInOrder<Picture>(
        pictured, jobs,
        [&](std::size_t index, Comp& comp, ProofOutcome& outcome) {
            const int count = static_cast<int>(index) + 1;
            const auto draw = [&comp, count, &outcome](std::ostream& out) {
                EpsStream picture(out, count);
                outcome = comp.output(picture, FormText);
            };
            Picture made;
            if (!writtenByCaller) {
                made.failure = writeWhole(epsFileName(chosenPath, count), draw, FileMode::Text);
                return made;
            }
            try {
                std::ostringstream text;
                draw(text);
                made.text = text.str();
            } catch (const std::exception& failure) {
                made.failure = failure.what();  // as writing the file would fail
            }
            return made;
        },
        [&](std::size_t index, Comp&, Picture& made) {
            const std::string path = epsFileName(chosenPath, static_cast<int>(index) + 1);
            if (writtenByCaller && !made.failure) {
                made.failure = writeWhole(
                    path,
                    [&made](std::ostream& out) {
                        out.write(made.text.data(), static_cast<std::streamsize>(made.text.size()));
                    },
                    FileMode::Text);
            }
            if (made.failure) failures.push_back({path, *made.failure});
        },
        observer);
    return failures;
}

std::vector<ExportFailure> exportCollection(const CompList& compositions, ExportFormat format,
                                            const std::string& path,
                                            const std::string& documentTitle,
                                            const std::string& site, unsigned jobs,
                                            const ProofObserver& observer) {
    if (format == ExportFormat::Eps) return writeCollectionEps(compositions, path, jobs, observer);
    const auto failure = writeWhole(
        path,
        [&](std::ostream& out) {
            writeCollectionFile(out, format, compositions, documentTitle, site, jobs, observer);
        },
        format == ExportFormat::Pdf ? FileMode::Binary : FileMode::Text);
    if (failure) return {{path, *failure}};
    return {};
}
