#include "output/paged_pdf_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "output/font_widths.h"
#include "output/page_frame.h"
#include "output/page_layout.h"
#include "output/pdf_file.h"
#include "output/pdf_outline.h"
#include "output/pdf_stream.h"
#include "output/recording_stream.h"

namespace {

constexpr std::array<const char*, 4> kBaseFonts = {"Helvetica-Bold", "Helvetica", "Courier",
                                                   "Times-Roman"};
// Below a baseline, room for the descenders of a line before the page may be cut.
constexpr int kDescent = 3;

// A composition's text as one content stream, what it wrote to make it, and what the
// layout needs of it.
struct Body {
    const Comp* comp = nullptr;
    std::unique_ptr<RecordingStream> written;
    std::string content;  // the whole text's content stream, written when a page shows it
    int object = 0;
    double width = 0;
    double height = 0;
    double scale = 1;  // below 1 for a composition wider than the page
    PageBlock block;   // in points on the page
};

// A number as a content stream or a page box takes it: at most that many decimals, no
// trailing zeros.
std::string number(double value, int decimals = 2) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string shown = text;
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown == "-0" ? "0" : shown;
}

// A literal string of Latin-1 text, escaped as the PDF stream escapes it.
std::string literal(const std::string& text) {
    std::string out = "(";
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 128 || code < 32) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", code);
            out += escape;
        } else {
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out + ")";
}

double textWidth(const std::string& text, int font, double size) {
    long long units = 0;
    for (char c : text)
        units +=
            fonts::kWinAnsiWidths.at(static_cast<unsigned>(font))[static_cast<unsigned char>(c)];
    return static_cast<double>(units) * size / 1000.0;
}

// The text cut to the width, with "..." where it was cut.
std::string fitted(std::string text, int font, double size, double width) {
    if (textWidth(text, font, size) <= width) return text;
    while (!text.empty() && textWidth(text + "...", font, size) > width) text.pop_back();
    return text + "...";
}

void writeStream(PdfFile& file, const std::string& content) {
    file << "<< /Length " << static_cast<long long>(content.size()) << " >>\nstream\n"
         << content << "endstream\n";
}

Body measureBody(Comp& comp, double textWidthAvailable, const ProofObserver& observer) {
    Body body;
    body.comp = &comp;
    body.written = std::make_unique<RecordingStream>();
    const ProofOutcome outcome = comp.output(*body.written, FormPdf);
    if (observer) observer(outcome);
    std::ostringstream content;
    PDFStream stream(content);
    body.written->replay(stream);
    stream.textObject(false);
    body.content = content.str();

    const PDFStream::PageSize size = stream.pageSize(std::to_string(comp.id) + ". ");
    body.width = size.width;
    body.height = size.height;
    body.scale = body.width > textWidthAvailable ? textWidthAvailable / body.width : 1.0;
    body.block.height = body.height * body.scale;
    const std::vector<int>& baselines = stream.baselines();
    for (std::size_t i = 0; i + 1 < baselines.size(); ++i)
        body.block.cuts.push_back((baselines[i] + kDescent) * body.scale);
    std::sort(body.block.cuts.begin(), body.block.cuts.end());
    return body;
}

int writeStreamObject(PdfFile& file, const std::string& content) {
    const int object = pdfBeginObject(file);
    writeStream(file, content);
    pdfEndObject(file);
    return object;
}

// Where a piece of a composition stands: moved (and narrowed) so that its part from
// `from` shows at its place on the page; the heading "<id>. " only where it begins.
std::string pieceContent(const Body& body, const PagePiece& piece, double textTop) {
    const double top = textTop - piece.top;
    const double y = top - body.height * body.scale + piece.from;
    // The scale with enough decimals that a narrowed line keeps within the margin.
    std::string content = "q\n" + number(body.scale, 5) + " 0 0 " + number(body.scale, 5) + ' ' +
                          number(page_frame::kMargin) + ' ' + number(y) + " cm\n";
    content += "BT\n/F1 12 Tf\n0 " + number(body.height - 12) + " Td\n";
    if (piece.from <= 0) content += literal(std::to_string(body.comp->id) + ". ") + " Tj\n";
    return content;
}

// The text of the piece: all of it for a composition on one page; for one cut into pieces
// only the lines of this piece show, the others keep their places, so that each line
// shows (and is found in the file) once.
int writePieceBody(PdfFile& file, Body& body, const PagePiece& piece) {
    if (piece.from <= 0 && piece.to >= body.block.height) {
        if (body.object == 0) body.object = writeStreamObject(file, body.content);
        return body.object;
    }
    std::ostringstream content;
    PDFStream stream(content);
    // The cuts stand kDescent below the baselines; the first and the last piece take all
    // that lies before or after them.
    const double from = piece.from <= 0 ? -1e300 : piece.from / body.scale - kDescent;
    const double to = piece.to >= body.block.height ? 1e300 : piece.to / body.scale - kDescent;
    stream.showOnly(from, to);
    body.written->replay(stream);
    stream.textObject(false);
    return writeStreamObject(file, content.str());
}

std::string headerContent(const PaperSize& paper, const std::string& title, int page, int pages) {
    using namespace page_frame;
    const double baseline = paper.height - kMargin - kHeaderSize;
    const double rule = baseline - 5;
    const std::string numbered = pageNumberText(page, pages);
    const double numberWidth = textWidth(numbered, Stream::Helvetica, kHeaderSize);
    const double room = paper.width - 2 * kMargin - numberWidth - kHeaderSize;
    std::string content = "q\n0.5 w\n" + number(kMargin) + ' ' + number(rule) + " m " +
                          number(paper.width - kMargin) + ' ' + number(rule) + " l S\nQ\n";
    content += "BT\n/F1 " + number(kHeaderSize) + " Tf\n" + number(kMargin) + ' ' +
               number(baseline) + " Td\n" +
               literal(fitted(title, Stream::HelveticaBold, kHeaderSize, room)) + " Tj\nET\n";
    content += "BT\n/F2 " + number(kHeaderSize) + " Tf\n" +
               number(paper.width - kMargin - numberWidth) + ' ' + number(baseline) + " Td\n" +
               literal(numbered) + " Tj\nET\n";
    return content;
}

}  // namespace

void writeCollectionPagedPdf(std::ostream& out, const CompList& compositions,
                             const PaperSize& paper, const std::string& documentTitle,
                             const ProofObserver& observer) {
    using namespace page_frame;
    const double textWidthAvailable = paper.width - 2 * kMargin;
    const double textTop = paper.height - kMargin - kHeaderSpace;
    const double textHeight = textTop - kMargin;

    PdfFile file(out);
    file << "%PDF-1.4\n\n";
    std::array<int, 4> fonts{};
    for (int k = 1; k <= 4; ++k) fonts[k - 1] = pdfWriteFont(file, k, kBaseFonts[k - 1]);
    const int procSet = pdfWriteProcSet(file);

    std::vector<Body> bodies;
    for (const auto& comp : compositions)
        if (!comp->figures.empty())
            bodies.push_back(measureBody(*comp, textWidthAvailable, observer));
    std::vector<PageBlock> blocks;
    for (const Body& body : bodies) blocks.push_back(body.block);
    const std::vector<Page> layout = layOutPages(blocks, textHeight, kGap);
    const int pageCount = static_cast<int>(std::max<std::size_t>(layout.size(), 1));

    // A piece's stream opens the state and the text object, its composition's body ends
    // the text, and this restores the state.
    const int restore = writeStreamObject(file, "Q\n");
    std::vector<std::vector<int>> contents(static_cast<std::size_t>(pageCount));
    for (std::size_t p = 0; p < contents.size(); ++p) {
        contents[p].push_back(writeStreamObject(
            file, headerContent(paper, documentTitle, static_cast<int>(p) + 1, pageCount)));
        if (p >= layout.size()) continue;
        for (const PagePiece& piece : layout[p]) {
            Body& body = bodies[piece.block];
            contents[p].push_back(writeStreamObject(file, pieceContent(body, piece, textTop)));
            contents[p].push_back(writePieceBody(file, body, piece));
            contents[p].push_back(restore);
        }
    }

    const int pages = pdfBeginObject(file);
    file << "<< /Type /Pages\n/Resources << /ProcSet " << procSet << " 0 R\n/Font << ";
    for (int k = 1; k <= 4; ++k) file << "/F" << k << ' ' << fonts[k - 1] << " 0 R\n";
    file << ">>\n>>\n/Kids [";
    for (int p = 0; p < pageCount; ++p) file << (p > 0 ? " " : "") << pages + 1 + p << " 0 R";
    file << "]\n/Count " << pageCount << "\n/MediaBox [0 0 " << number(paper.width) << ' '
         << number(paper.height) << "]\n>>\n";
    pdfEndObject(file);

    PdfOutline root;
    std::vector<bool> bookmarked(bodies.size(), false);
    for (int p = 0; p < pageCount; ++p) {
        const int page = pdfBeginObject(file);
        file << "<< /Type /Page\n/Parent " << pages << " 0 R\n/Contents [";
        for (std::size_t c = 0; c < contents[static_cast<std::size_t>(p)].size(); ++c)
            file << (c > 0 ? " " : "") << contents[static_cast<std::size_t>(p)][c] << " 0 R";
        file << "]\n>>\n";
        pdfEndObject(file);
        if (static_cast<std::size_t>(p) >= layout.size()) continue;
        for (const PagePiece& piece : layout[static_cast<std::size_t>(p)]) {
            if (bookmarked[piece.block]) continue;
            bookmarked[piece.block] = true;
            const Comp& comp = *bodies[piece.block].comp;
            root.add(comp.methodTitle(), comp.surname + ", " + comp.forenames,
                     std::to_string(comp.length), page);
        }
    }

    const int outlines = static_cast<int>(file.offsets().size());
    root.write(file);
    const int catalog = pdfBeginObject(file);
    file << "<< /Type /Catalog\n/PageMode /UseOutlines\n/Outlines " << outlines << " 0 R\n/Pages "
         << pages << " 0 R\n>>\n";
    pdfEndObject(file);
    pdfWriteXref(file, catalog);
}
