#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/comp.h"
#include "output/stream.h"

namespace export_testing {

// A composition whose output is whatever the test scripts, for exact stream calls.
class ScriptComp : public Comp {
public:
    explicit ScriptComp(std::function<void(Stream&, int)> script) : script_(std::move(script)) {}
    int prover() const override { return static_cast<int>(ProverKind::Text); }
    ProofOutcome output(Stream& out, int form) override {
        script_(out, form);
        return {};
    }
    std::unique_ptr<Comp> clone() const override { return std::make_unique<ScriptComp>(*this); }

private:
    std::function<void(Stream&, int)> script_;
};

// A composition laid out as the built-in provers lay out their pages: the heading in
// Helvetica-Bold, the identifier in Helvetica after a gap, the figures in Courier at a
// spacing of 10, the comments after a gap; in the text form a heading line
// "<length> <title> by <composer>" above the figures; in XML and XHTML one element each,
// its text escaped. Setting provedLength makes its
// proof change the length, as a real proof may.
class LayoutComp : public Comp {
public:
    int prover() const override { return static_cast<int>(ProverKind::Korvit); }
    ProofOutcome output(Stream& out, int form) override;
    std::unique_ptr<Comp> clone() const override { return std::make_unique<LayoutComp>(*this); }

    std::optional<int> provedLength;
    int outputs = 0;
};

// Builds compositions into a list in the order given.
class Collection {
public:
    // A Text composition (a ProgComp without a program) from its record fields.
    Comp& text(const std::string& record);
    LayoutComp& layout(int length, const std::string& surname, const std::string& forenames,
                       const std::string& figures, char principle = 'S', int stage = 7);
    ScriptComp& script(int length, std::function<void(Stream&, int)> script);

    CompList& list() { return comps_; }

private:
    CompList comps_;
};

// The checking tools below are programs of the build machine. A Windows build's tests,
// run under Wine, cannot start them: the tests that have them read a file skip there.
#if defined(_WIN32)
#define SKIP_WITHOUT_CHECKING_TOOLS()                                                     \
    GTEST_SKIP() << "qpdf, pdftotext, Ghostscript and xmllint are programs of the build " \
                    "machine, which a Windows program cannot start"
#else
#define SKIP_WITHOUT_CHECKING_TOOLS() static_cast<void>(0)
#endif

// The real tools, found on the PATH. Each check returns an empty string when the file
// passes and the tool's complaint otherwise.
std::string qpdfCheck(const std::string& path);
std::string pdfText(const std::string& path);
// The pages of a PDF file as pdftotext finds them: each page's size and its words, in
// reading order, with their boxes (in points, y down from the top of the page).
struct PdfWord {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct PdfPage {
    double width = 0;
    double height = 0;
    std::vector<PdfWord> words;
    // The words joined by blanks.
    std::string text() const;
};
std::vector<PdfPage> pdfPages(const std::string& path);
// The text Ghostscript finds drawn in an EPS file, in UTF-8.
std::string epsText(const std::string& path);
std::string xmlWellFormed(const std::string& path);
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The box of everything Ghostscript draws (empty when nothing is drawn).
std::optional<Box> inkBox(const std::string& epsPath);
// The %%BoundingBox the file declares at its end, as width and height.
std::optional<std::pair<int, int>> declaredBox(const std::string& epsText);

// One object's text, from "n 0 obj" to "endobj", found through the cross-reference table
// (so it also checks the table's offsets).
struct PdfObjects {
    explicit PdfObjects(const std::string& pdf);
    std::string object(int number) const;
    std::size_t size() const { return offsets.size(); }  // entries, object 0 included

    std::string bytes;
    std::vector<long long> offsets;
};

}  // namespace export_testing
