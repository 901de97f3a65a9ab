/*
 * Carries out an export from command id to written files. exportCommand turns the id into a
 * format, asks the host for a path, and exportCollection runs the matching writer over the
 * document's compositions. Text, XML, XHTML and PDF put the whole collection in one file, while
 * EPS writes one numbered file per composition that has a length. Each file goes through
 * writeWhole, so failures come back as ExportFailure values and end up in one message. The DTD
 * site is the state kept between calls.
 */
#include "output/export_commands.h"

#include <exception>
#include <functional>
#include <set>

#include "collection/command_ids.h"
#include "collection/document_host.h"
#include "output/eps_stream.h"
#include "output/markup_escape.h"
#include "output/pdf_writer.h"
#include "output/safe_file.h"
#include "output/stream.h"

namespace {

// A static inside the function is built on first use, so the setting is ready whenever it is asked
// for. setDtdSite assigns through the returned reference.
std::string& dtdSiteSetting() {
    static std::string site = kDefaultDtdSite;
    return site;
}

// Every trailing slash goes, because the path appended to the site begins with its own.
std::string withoutTrailingSlashes(std::string site) {
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

// Leaves the body element open; writeCollectionXhtml closes it after the last composition.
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

// Compares the compositions pointed to, not their addresses, so the set sorts by content and
// treats two as duplicates when neither comes before the other.
struct IndexOrder {
    bool operator()(const Comp* a, const Comp* b) const { return a->indexBefore(*b); }
};

// The contents: a heading per method title, a table row per composer, a link per
// composition. Of compositions equal in every key only the first is listed.
void writeXhtmlIndex(std::ostream& out, const CompList& compositions) {
    std::set<const Comp*, IndexOrder> index;
    // The set borrows pointers from the list, which must stay unchanged until the index is
    // written.
    for (const auto& comp : compositions)
        if (comp->hasLength()) index.insert(comp.get());

    std::string heading;
    std::string composer;
    bool first = true;
    for (const Comp* comp : index) {
        const std::string title = comp->methodTitle();
        const std::string name = comp->fullComposer();
        // The test of first is needed because an empty title would equal the initial heading and
        // no table would be opened. For entries A/X, A/Y, B/Y the first opens a table, the second
        // adds a row, and the third closes that table and opens another, although its composer is
        // unchanged.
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
        // The serial number ties this link to the anchor in the composition's own heading, so both
        // must use the same value.
        out << "<a href=\"#" << comp->serial << "\">" << comp->length << "</a> ";
        if (!comp->identifier.empty()) out << '(' << escapeMarkupText(comp->identifier) << ") ";
    }
    // With no entry there is no table to close.
    if (!index.empty()) out << "</td></tr></table>\n";
    out << "<hr />";
}

// Ids that are not exports fall to the default too, but exportCommand has returned before asking
// for their extension.
std::string extensionOf(int commandId) {
    switch (commandId) {
        case command::ExportText: return "txt";
        case command::ExportXml: return "xml";
        case command::ExportXhtml: return "htm";
        case command::ExportPdf: return "pdf";
        default: return "eps";
    }
}

// Pairs of description and pattern separated by bars and closed by a double bar, the form MFC file
// dialogs take.
std::string filterOf(int commandId) {
    switch (commandId) {
        case command::ExportText: return "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||";
        case command::ExportXml: return "XML Files (*.xml) |*.xml|All Files (*.*)|*.*||";
        case command::ExportXhtml: return "HTM Files (*.htm)|*.htm|All Files (*.*)|*.*||";
        case command::ExportPdf: return "pdf Files (*.pdf) |*.pdf|All Files (*.*)|*.*||";
        default: return "eps Files (*.eps) |*.eps|All Files (*.*)|*.*||";
    }
}

std::optional<ExportFormat> formatOf(int commandId) {
    switch (commandId) {
        case command::ExportText: return ExportFormat::Text;
        case command::ExportXml: return ExportFormat::Xml;
        case command::ExportXhtml: return ExportFormat::Xhtml;
        case command::ExportPdf: return ExportFormat::Pdf;
        case command::ExportEps: return ExportFormat::Eps;
        default: return std::nullopt;
    }
}

// A write that fails by an exception (out of memory, a composition's own fault) leaves
// no file either, and ends only this file, not the command or the program.
std::optional<std::string> writeWhole(const std::string& path,
                                      const std::function<void(std::ostream&)>& write,
                                      FileMode mode) {
    try {
        // An empty result means the file was written; otherwise it holds the reason, just as the
        // handler below returns one.
        return writeFileSafely(path, write, mode);
    } catch (const std::exception& failure) {
        return std::string(failure.what());
    }
}

}  // namespace

// The site ends up inside a double-quoted literal in the DOCTYPE, so only printable ASCII without
// spaces, quotes or angle brackets passes.
bool isValidDtdSite(const std::string& site) {
    if (site.empty()) return false;
    for (char c : site) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 127 || c == '"' || c == '\'' || c == '<' || c == '>')
            return false;
    }
    return true;
}

// An invalid site is ignored and the previous one stays in force.
void setDtdSite(const std::string& site) {
    if (isValidDtdSite(site)) dtdSiteSetting() = site;
}

const std::string& dtdSite() {
    return dtdSiteSetting();
}

void writeCollectionText(std::ostream& out, const CompList& compositions) {
    Stream stream(out);
    for (const auto& comp : compositions) comp->output(stream, FormText);
}

void writeCollectionXml(std::ostream& out, const CompList& compositions, const std::string& site) {
    // A site that could break the DOCTYPE never reaches the file.
    const std::string address =
        (isValidDtdSite(site) ? withoutTrailingSlashes(site) : std::string(kDefaultDtdSite)) +
        "/pcc/internal/compositions.dtd";
    out << "<?xml version=\"1.0\" standalone=\"no\"?>\n"
        << "<!DOCTYPE compositions SYSTEM \"" << address << "\">\n"
        << "<compositions>\n";
    Stream stream(out);
    for (const auto& comp : compositions) comp->output(stream, FormXml);
    out << "</compositions>\n";
}

void writeCollectionXhtml(std::ostream& out, const CompList& compositions,
                          const std::string& documentTitle) {
    writeXhtmlHead(out, documentTitle);
    // Built before the compositions are proved below, from the lengths they hold now.
    writeXhtmlIndex(out, compositions);
    Stream stream(out);
    for (const auto& comp : compositions) comp->output(stream, FormXhtml);
    out << "</body>\n</html>\n";
}

// Builds the name from stem, number and extension: "a.b/set.eps" with 7 gives "a.b/set007.eps".
std::string epsFileName(const std::string& chosenPath, int count) {
    // Only the file name's own extension is cut: a dot in a folder name, or the leading
    // dot of a hidden file, stays.
    const auto nameStart = chosenPath.find_last_of("/\\");
    const auto nameBegin = nameStart == std::string::npos ? 0 : nameStart + 1;
    const auto dot = chosenPath.rfind('.');
    std::string stem = chosenPath;
    // For "a.b/set" the name begins at 4 and the last dot is at 1, so nothing is cut. For ".set"
    // both are 0, and the strict comparison keeps the whole name.
    if (dot != std::string::npos && dot > nameBegin) stem.resize(dot);
    std::string digits = std::to_string(count);
    // Pads 7 to "007" and leaves 1234 alone. Without the size test the unsigned subtraction would
    // wrap round for four digits.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return stem + digits + ".eps";
}

// A failed file does not stop the others; its path and reason are collected and the loop goes on.
std::vector<ExportFailure> writeCollectionEps(const CompList& compositions,
                                              const std::string& chosenPath) {
    std::vector<ExportFailure> failures;
    int count = 0;
    for (const auto& comp : compositions) {
        if (!comp->hasLength()) continue;
        // Counts only compositions with a length, and before writing, so a failed file leaves a
        // gap in the numbers instead of shifting the later ones.
        ++count;
        const std::string path = epsFileName(chosenPath, count);
        const auto failure = writeWhole(
            path,
            [&comp, count](std::ostream& out) {
                // The picture is written by the destructor of EpsStream at the end of this lambda,
                // so out is complete before writeFileSafely continues. The same count numbers the
                // file and the picture's heading.
                EpsStream picture(out, count);
                comp->output(picture, FormText);
            },
            FileMode::Text);
        if (failure) failures.push_back({path, *failure});
    }
    return failures;
}

// An empty list means success. The single-file formats report at most one failure, EPS up to one
// per picture.
std::vector<ExportFailure> exportCollection(const CVelmoraDoc& doc, ExportFormat format,
                                            const std::string& path, const std::string& site) {
    const CompList& compositions = doc.compositions();
    std::optional<std::string> failure;
    switch (format) {
        case ExportFormat::Text:
            failure = writeWhole(
                path, [&](std::ostream& out) { writeCollectionText(out, compositions); },
                FileMode::Text);
            break;
        case ExportFormat::Xml:
            failure = writeWhole(
                path, [&](std::ostream& out) { writeCollectionXml(out, compositions, site); },
                FileMode::Text);
            break;
        case ExportFormat::Xhtml: {
            const std::string title = doc.host().documentTitle();
            failure = writeWhole(
                path, [&](std::ostream& out) { writeCollectionXhtml(out, compositions, title); },
                FileMode::Text);
            break;
        }
        case ExportFormat::Pdf:
            // Binary mode matters because a PDF's cross-reference table holds byte offsets, which
            // translated line endings would shift.
            failure = writeWhole(
                path, [&](std::ostream& out) { writeCollectionPdf(out, compositions); },
                FileMode::Binary);
            break;
        case ExportFormat::Eps: return writeCollectionEps(compositions, path);
    }
    if (failure) return {{path, *failure}};
    return {};
}

void exportCommand(CVelmoraDoc& doc, int commandId) {
    const auto format = formatOf(commandId);
    if (!format) return;
    DocumentHost& host = doc.host();
    const auto path = host.askSaveFile(extensionOf(commandId), filterOf(commandId));
    // No path or an empty one ends the command without writing or a message.
    if (!path || path->empty()) return;
    std::vector<ExportFailure> failures;
    {
        // The inner block ends the life of busy before showMessage is called.
        BusyCursor busy(host);
        failures = exportCollection(doc, *format, *path, dtdSite());
    }
    if (failures.empty()) return;
    std::string message = "Cannot write " + failures.front().path + ": " + failures.front().reason;
    // Only the first failure is named; with three, the message ends in "(2 more files not
    // written)".
    if (failures.size() > 1)
        message += " (" + std::to_string(failures.size() - 1) + " more files not written)";
    host.showMessage(message);
}
