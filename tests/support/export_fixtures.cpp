/*
 * Supplies the export tests with compositions to lay out and with ways to read the exported files
 * back. Collection builds compositions into a list that owns them, and LayoutComp writes a
 * predictable page in the form it is asked for. The reading half runs external programs found on
 * the PATH and turns their output into strings, boxes or page words, while PdfObjects reads a
 * PDF's bytes directly. A missing tool or a bad cross-reference table is recorded as a test
 * failure and the helper still returns, so callers must cope with an empty result.
 */
#include "support/export_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "extprove/prog_comp.h"
#include "output/markup_escape.h"
#include "support/test_support.h"

namespace export_testing {

// Handles PDF, XML and XHTML in turn, each returning early, and treats any other form as text.
// Each call is counted, so a test can tell how often the composition was proved.
ProofOutcome LayoutComp::output(Stream& out, int form) {
    ++outputs;
    // Must come before anything is written, so that the heading already shows the length the proof
    // found.
    if (provedLength) length = *provedLength;
    std::vector<std::string> lines;
    std::istringstream in(figures);
    // Splitting by getline drops the line ends, so figures with or without a final newline give
    // the same lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (form == FormPdf) {
        out.setFont(Stream::HelveticaBold);
        out << length << ' ' << fullComposer() << '\n';
        if (!identifier.empty()) {
            out.newLine();
            out.setFont(Stream::Helvetica);
            out << " (" << identifier << ")\n";
        }
        out.newLine();
        out.setFont(Stream::Courier);
        out.moveDown(10);
        for (const std::string& line : lines) out << line << '\n';
        out.setFont(Stream::TimesRoman);
        if (!comments.empty()) {
            out.newLine();
            out << comments << '\n';
        }
        return {};
    }
    if (form == FormXml) {
        out << "<composition length=\"" << length << "\">" << escapeMarkupText(figures)
            << "</composition>\n";
        return {};
    }
    // Only the summary heading is written in this form, without the figures. The serial serves as
    // the anchor's id and name, so that links can point at it.
    if (form == FormXhtml) {
        out << "<h3><a id=\"" << serial << "\" name=\"" << serial << "\"></a>"
            << escapeMarkupText(summaryLine()) << "</h3>\n";
        return {};
    }
    // The text form drops the sign of a negative length, so -720 is written as 720; the PDF and
    // XML forms write it as stored.
    out << (length < 0 ? -length : length) << ' ' << methodTitle() << ' ';
    if (hasComposer()) out << "by " << fullComposer();
    for (const std::string& line : lines) out << line << '\n';
    if (!comments.empty()) out << comments << '\n';
    return {};
}

// The list holds pointers, so the reference returned here stays valid while more compositions are
// added. It lasts until its entry is removed or the list is destroyed.
Comp& Collection::text(const std::string& record) {
    std::istringstream in(record);
    comps_.push_back(std::make_unique<ProgComp>(in));
    return *comps_.back();
}

LayoutComp& Collection::layout(int length, const std::string& surname, const std::string& forenames,
                               const std::string& figures, char principle, int stage) {
    auto comp = std::make_unique<LayoutComp>();
    comp->length = length;
    comp->surname = surname;
    comp->forenames = forenames;
    comp->figures = figures;
    comp->principle = principle;
    comp->stage = stage;
    // The reference is taken before the move, which leaves comp null; the object itself does not
    // move.
    LayoutComp& made = *comp;
    comps_.push_back(std::move(comp));
    return made;
}

ScriptComp& Collection::script(int length, std::function<void(Stream&, int)> script) {
    auto comp = std::make_unique<ScriptComp>(std::move(script));
    comp->length = length;
    ScriptComp& made = *comp;
    comps_.push_back(std::move(comp));
    return made;
}

namespace {

// Looks through the PATH folders in order and gives the first entry that may be executed, as a
// shell would. When none is found it fails the test but still returns, with an empty string.
std::string toolPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.string().c_str(), X_OK) == 0) return candidate.string();
    }
    ADD_FAILURE() << name << " is not installed: run scripts/install-deps.sh";
    return {};
}

testing_support::ProcessResult run(const std::string& tool, const std::vector<std::string>& args) {
    const std::string program = toolPath(tool);
    // toolPath has already recorded the failure, so nothing is started and the caller gets a
    // default result.
    if (program.empty()) return {};
    return testing_support::runProgram(program, args);
}

}  // namespace

std::string qpdfCheck(const std::string& path) {
    const auto result = run("qpdf", {"--check", path});
    // qpdf exits 0 when clean and 3 when it only warns: a warning is a fault here too.
    if (result.status == 0 && result.err.empty()) return {};
    return "qpdf status " + std::to_string(result.status) + ": " + result.out + result.err;
}

std::string pdfText(const std::string& path) {
    const auto result = run("pdftotext", {"-q", "-layout", path, "-"});
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

std::string PdfPage::text() const {
    std::string joined;
    for (const PdfWord& word : words) {
        if (!joined.empty()) joined += ' ';
        joined += word.text;
    }
    return joined;
}

namespace {

// The number in name="..." of a line of pdftotext's bounding-box output; -1 without one.
double attribute(const std::string& line, const std::string& name) {
    // The key ends with the opening quote and stod stops at the closing one, so width="595.2"
    // gives 595.2.
    const std::string key = name + "=\"";
    const auto at = line.find(key);
    if (at == std::string::npos) return -1;
    return std::stod(line.substr(at + key.size()));
}

}  // namespace

// Reads the output line by line: a page line opens a new page, and a word line adds to the page
// opened last. Words before the first page are ignored.
std::vector<PdfPage> pdfPages(const std::string& path) {
    const auto result = run("pdftotext", {"-q", "-bbox", path, "-"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<PdfPage> pages;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<page ") != std::string::npos) {
            pages.push_back({attribute(line, "width"), attribute(line, "height"), {}});
        } else if (line.find("<word ") != std::string::npos && !pages.empty()) {
            // The first '>' ends the opening tag, so the word is what lies between it and </word>.
            // Markup escapes in it are left as they stand.
            const auto open = line.find('>');
            const auto close = line.find("</word>");
            if (open == std::string::npos || close == std::string::npos) continue;
            pages.back().words.push_back({line.substr(open + 1, close - open - 1),
                                          attribute(line, "xMin"), attribute(line, "yMin"),
                                          attribute(line, "xMax"), attribute(line, "yMax")});
        }
    }
    return pages;
}

std::string epsText(const std::string& path) {
    // "-dBATCH" makes Ghostscript exit after the file instead of waiting for more input, and
    // "-sOutputFile=-" sends the text to standard output, where it is picked up.
    const auto result = run("gs", {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=txtwrite",
                                   "-sOutputFile=-", path});
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

std::string xmlWellFormed(const std::string& path) {
    const auto result = run("xmllint", {"--noout", "--nonet", path});
    if (result.status == 0 && result.err.empty()) return {};
    return result.err.empty() ? "xmllint status " + std::to_string(result.status) : result.err;
}

// The bbox device reports on standard error, so here that stream carries the answer and is not a
// sign of trouble.
std::optional<Box> inkBox(const std::string& epsPath) {
    const auto result =
        run("gs", {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=bbox", epsPath});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto at = result.err.find("%%HiResBoundingBox:");
    if (at == std::string::npos) return std::nullopt;
    // 19 is the length of the "%%HiResBoundingBox:" marker, so reading starts at the first of the
    // four numbers.
    std::istringstream in(result.err.substr(at + 19));
    Box box;
    in >> box.x0 >> box.y0 >> box.x1 >> box.y1;
    if (!in || (box.x0 == 0 && box.y0 == 0 && box.x1 == 0 && box.y1 == 0)) return std::nullopt;
    return box;
}

// Searches from the end because the header may hold only a placeholder for the box. The lower left
// corner must be 0 0, which makes the two numbers left the width and height: "%%BoundingBox: 0 0
// 200 300" gives 200 and 300. A box with another origin counts as not declared.
std::optional<std::pair<int, int>> declaredBox(const std::string& epsText) {
    const auto at = epsText.rfind("%%BoundingBox: 0 0 ");
    if (at == std::string::npos) return std::nullopt;
    std::istringstream in(epsText.substr(at + 19));
    std::pair<int, int> box;
    in >> box.first >> box.second;
    if (!in) return std::nullopt;
    return box;
}

// Follows the last startxref to the table and reads its first section. That section must start at
// object 0, because an object's number is used as its index in offsets. When a check fails,
// offsets stays empty and object() gives an empty string for every number.
PdfObjects::PdfObjects(const std::string& pdf) : bytes(pdf) {
    const auto start = bytes.rfind("startxref\n");
    if (start == std::string::npos) {
        ADD_FAILURE() << "no startxref";
        return;
    }
    const long long table = std::stoll(bytes.substr(start + 10));
    std::istringstream in(bytes.substr(static_cast<std::size_t>(table)));
    std::string word;
    int first = -1;
    std::size_t count = 0;
    in >> word >> first >> count;
    if (word != "xref" || first != 0) {
        ADD_FAILURE() << "startxref does not point at the table";
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        long long offset = 0;
        int generation = 0;
        char kind = 0;
        in >> offset >> generation >> kind;
        // Free entries are kept too; skipping one would shift the index of the objects after it.
        offsets.push_back(offset);
    }
}

// Gives what lies between the "n 0 obj" line and "endobj", without either. Number 0, which heads
// the free list, and numbers beyond the table give an empty string.
std::string PdfObjects::object(int number) const {
    if (number <= 0 || static_cast<std::size_t>(number) >= offsets.size()) return {};
    const auto at = static_cast<std::size_t>(offsets[static_cast<std::size_t>(number)]);
    const std::string header = std::to_string(number) + " 0 obj\n";
    // Tests the offset itself: if object 4 is listed at 120, the bytes there must read "4 0 obj".
    // Otherwise the complaint is returned in place of the body, where a comparison will show it.
    if (bytes.compare(at, header.size(), header) != 0)
        return "offset of object " + std::to_string(number) + " is wrong";
    const auto end = bytes.find("endobj\n", at);
    return bytes.substr(at + header.size(), end - at - header.size());
}

}  // namespace export_testing
