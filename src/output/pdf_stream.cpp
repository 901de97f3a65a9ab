#include "output/pdf_stream.h"

#include <algorithm>

#include "output/font_widths.h"
#include "output/pdf_file.h"

namespace {

constexpr int kPdfFontSize = 12;
// The heading stream shows "<id>. " this far below the top edge.
constexpr int kHeadingBaseline = 12;
// The em dash in WinAnsiEncoding, shown for every hyphen of a string holding "--".
constexpr char kEmDash = '\x97';

}  // namespace

PDFStream::PDFStream(std::ostringstream& contentBuffer)
    : Stream(contentBuffer), content_(contentBuffer) {
    // The heading selects Helvetica-Bold at 12 just before the body, and a body that
    // never selects a font is shown in it.
    Stream::setSize(kPdfFontSize);
}

double PDFStream::pdfCharUnits(char c) const {
    const int width =
        fonts::kWinAnsiWidths.at(static_cast<unsigned>(font()))[static_cast<unsigned char>(c)];
    return width * size();
}

void PDFStream::setFont(int fontIndex) {
    Stream::setFont(fontIndex);
    setSize(kPdfFontSize);
    // A font change inside a line continues the line on the same baseline; the font
    // selection cannot stand inside the string.
    const bool continuing = lineOpen_;
    if (continuing) closeSegment();
    content_ << "/F" << fontIndex + 1 << ' ' << kPdfFontSize << " Tf\n";
    if (continuing) {
        content_ << '(';
        lineOperator_ = ") Tj\n";
    }
}

void PDFStream::writeDownward(int points) {
    // "0 -6", and for the odd negative request a plain positive number, never "--6".
    const long long value = points;
    if (value >= 0)
        content_ << "0 -" << value;
    else
        content_ << "0 " << -value;
}

void PDFStream::newLine() {
    if (lineOpen_) endLine();
    if (gapWritten_) return;
    const int gap = leading_ / 2;
    writeDownward(gap);
    content_ << " Td\n";
    // The next line still advances by the leading with ', so the gap comes on top of it.
    // A gap before anything has left the heading's baseline gives the heading its own
    // line: shown in place, the first line would stand half a line below it, over it.
    if (!anyLine_ && depth_ == kHeadingBaseline) showInPlace_ = false;
    gapWritten_ = true;
    height_ += gap;
    depth_ += gap;
}

void PDFStream::moveDown(int points) {
    if (lineOpen_) endLine();
    leading_ = points;
    writeDownward(points);
    content_ << " TD\n";
    leadingSet_ = true;
    textLeading_ = points;
    depth_ += points;
    // TD has already moved to the next baseline: show the next line where it stands.
    showInPlace_ = true;
}

void PDFStream::openLine() {
    if (showInPlace_) {
        lineOperator_ = ") Tj\n";
    } else {
        if (!leadingSet_) {
            // Without it ' would not move at all and every line would share one baseline.
            content_ << leading_ << " TL\n";
            leadingSet_ = true;
            textLeading_ = leading_;
        }
        lineOperator_ = ")'\n";
        depth_ += textLeading_;
    }
    if (!anyLine_) {
        anyLine_ = true;
        firstLineOnFirstBaseline_ = depth_ == kHeadingBaseline;
    }
    lowestBaseline_ = std::max(lowestBaseline_, depth_);
    baselines_.push_back(depth_);
    lineShown_ = depth_ > showFrom_ && depth_ <= showTo_;
    content_ << '(';
    lineOpen_ = true;
    lineUnits_ = 0.0;
    height_ += leading_;
    gapWritten_ = false;
}

void PDFStream::closeSegment() {
    content_ << lineOperator_;
}

void PDFStream::endLine() {
    if (!lineOpen_) {
        newLine();
        return;
    }
    closeSegment();
    showInPlace_ = false;
    const int width = static_cast<int>(lineUnits_ / 1000);
    widest_ = std::max(widest_, width);
    if (firstLineOnFirstBaseline_) {
        firstLineUnits_ = lineUnits_;
        firstLineOnFirstBaseline_ = false;
    }
    lineUnits_ = 0.0;
    lineOpen_ = false;
}

void PDFStream::put(char c) {
    if (c == '\n') {
        endLine();
        return;
    }
    // Every other character opens the line, even one without a glyph, so the content
    // stream never holds text outside a string.
    if (!lineOpen_) openLine();
    lineUnits_ += pdfCharUnits(c);
    if (!lineShown_) return;
    // Straight into the buffer: through the stream, every character would pay for the
    // stream's checks.
    std::streambuf& out = *content_.rdbuf();
    const auto code = static_cast<unsigned char>(c);
    if (code >= 128) {
        const char escape[] = {'\\', static_cast<char>('0' + (code >> 6)),
                               static_cast<char>('0' + ((code >> 3) & 7)),
                               static_cast<char>('0' + (code & 7))};
        out.sputn(escape, sizeof escape);
    } else {
        if (c == '(' || c == ')' || c == '\\') out.sputc('\\');
        out.sputc(c);
    }
}

Stream& PDFStream::operator<<(int value) {
    for (char c : std::to_string(value)) put(c);
    return *this;
}

Stream& PDFStream::operator<<(char c) {
    put(c);
    return *this;
}

Stream& PDFStream::operator<<(const std::string& text) {
    if (text.empty()) {
        newLine();
        return *this;
    }
    if (text.find("--") != std::string::npos) {
        for (char c : text) put(c == '-' ? kEmDash : c);
    } else {
        for (char c : text) put(c);
    }
    return *this;
}

void PDFStream::showOnly(double from, double to) {
    showFrom_ = from;
    showTo_ = to;
}

void PDFStream::textObject(bool begin) {
    if (!begin && lineOpen_) endLine();
    content_ << (begin ? "BT\n" : "ET\n");
}

void PDFStream::moveTo(int height, int x) {
    content_ << x << ' ' << height - 12 << " Td\n";
    showInPlace_ = true;
}

void PDFStream::writeStreamObject(PdfFile& file) const {
    file << streamObject();
}

std::string PDFStream::streamObject() const {
    std::string object;
    appendStreamObject(object);
    return object;
}

void PDFStream::appendStreamObject(std::string& to) const {
    const std::string_view bytes = content_.view();
    to += "<< /Length ";
    to += std::to_string(bytes.size());
    to += " >>\nstream\n";
    to += bytes;
    to += "endstream\n";
}

std::size_t PDFStream::contentSize() const {
    return content_.view().size();
}

PDFStream::PageSize PDFStream::pageSize(const std::string& heading) const {
    // The heading's own stream selects Helvetica-Bold at 12 before showing it.
    double headingUnits = 0.0;
    for (char c : heading)
        headingUnits += fonts::kWinAnsiWidths[HelveticaBold][static_cast<unsigned char>(c)] *
                        static_cast<double>(kPdfFontSize);
    const int headed = static_cast<int>((firstLineUnits_ + headingUnits) / 1000);
    // The leading counted per line and gap gives the height; a baseline lower than
    // that (the first line pushed down by a TD) still gets its room.
    return {std::max(widest_, headed), std::max(height_, lowestBaseline_)};
}
