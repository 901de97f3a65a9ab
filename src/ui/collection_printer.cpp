/*
 * Turns compositions into painted pages in two stages. The constructor runs each composition's
 * output into a recording and keeps its id, styled lines and proof outcome, and printing works
 * from these alone. print then measures the lines with the printer's own metrics, gives the block
 * heights and cuts to layOutPages, and paints the pieces it gets back page by page. Measuring and
 * painting must agree on fonts, shown text and scale, or runs would overlap and cuts would fall
 * inside lines, so both go through Layout, shown and Measured.
 */
#include "ui/collection_printer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <array>

#include "model/comp.h"
#include "output/page_frame.h"
#include "output/page_layout.h"
#include "output/recording_stream.h"
#include "output/stream.h"
#include "ui/latin1.h"
#include "ui/proof_pane.h"

namespace {

// Sizes in points: the figures a little smaller than the words around them, as a fixed
// font looks larger.
constexpr double kTextSize = 10;
constexpr double kFiguresSize = 9.5;

// The printer's font for each of the page form's fonts.
QFont printerFont(int streamFont) {
    QFont font;
    switch (streamFont) {
        case Stream::HelveticaBold:
        case Stream::Helvetica:
            font = QFont(QStringLiteral("Helvetica"));
            font.setStyleHint(QFont::SansSerif);
            font.setBold(streamFont == Stream::HelveticaBold);
            font.setPointSizeF(kTextSize);
            break;
        case Stream::Courier:
            font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setStyleHint(QFont::TypeWriter);
            font.setPointSizeF(kFiguresSize);
            break;
        // Whatever is none of the cases above is set in Times, so an unexpected font number still
        // prints.
        default:
            font = QFont(QStringLiteral("Times"));
            font.setStyleHint(QFont::Serif);
            font.setPointSizeF(kTextSize);
            break;
    }
    return font;
}

// A Latin-1 line as the page shows it: the em dash byte as the dash it stands for.
QString shown(const std::string& text) {
    QString line = fromBytes(text);
    // The cast keeps the byte between 0 and 255 where char is signed, so it matches the character
    // fromBytes made of it.
    line.replace(QChar(static_cast<unsigned char>(kEmDashByte)), QChar(0x2014));
    return line;
}

// Joins a line's runs without their fonts, for the test by showsFalseRow. The text stays in stored
// bytes, without the dash that shown puts in.
std::string plainText(const StyledLine& line) {
    std::string text;
    for (const StyledRun& run : line.runs) text += run.text;
    return text;
}

// A composition measured for one printer: where each line stands and how it shows.
struct Measured {
    struct Line {
        StyledLine styled;
        double top = 0;     // below the composition's top, in device units
        double ascent = 0;  // from its top to its baseline
        double height = 0;
        bool marked = false;
    };
    std::vector<Line> lines;
    double width = 0;
    // At most 1, as a composition is narrowed but not enlarged. The lines and width above are
    // unscaled, while block holds printed sizes, already multiplied by this.
    double scale = 1;
    PageBlock block;
};

// The fonts and measures for one printer. It keeps a reference to the printer, so it must not
// outlive it.
class Layout {
public:
    Layout(QPrinter& printer) : printer_(printer) {
        for (int font = 0; font < 4; ++font)
            fonts_[static_cast<std::size_t>(font)] = printerFont(font);
    }
    const QFont& font(int streamFont) const {
        // A number outside 0 to 3 takes the nearest end, so the lookup cannot throw.
        return fonts_.at(static_cast<std::size_t>(std::clamp(streamFont, 0, 3)));
    }
    QFontMetricsF metrics(int streamFont) const {
        // Measured against the printer, as the same point size takes a different number of units
        // at screen resolution.
        return QFontMetricsF(font(streamFont), &printer_);
    }
    // A point is 1/72 inch: at 600 dots an inch, 12 points are 100 units.
    double points(double value) const { return value * printer_.resolution() / 72.0; }

    Measured measure(int id, std::vector<StyledLine> lines, const ProofOutcome& outcome,
                     double pageWidth) const {
        // The heading shares the first line, as on the PDF page; the problems follow.
        if (!lines.empty())
            lines.front().runs.insert(lines.front().runs.begin(),
                                      {Stream::HelveticaBold, std::to_string(id) + ". "});
        const std::vector<std::string> problems = problemLines(outcome);
        // Only the first problem asks for a gap above it, so the problems stand together as one
        // group.
        for (std::size_t i = 0; i < problems.size(); ++i)
            lines.push_back({{{Stream::Helvetica, problems[i]}}, i == 0, false});

        Measured measured;
        double y = 0;
        for (StyledLine& line : lines) {
            double ascent = 0;
            double height = 0;
            double width = 0;
            for (const StyledRun& run : line.runs) {
                const QFontMetricsF m = metrics(run.font);
                // Runs in different fonts share one baseline, so the line takes the largest ascent
                // and spacing among them.
                ascent = std::max(ascent, m.ascent());
                height = std::max(height, m.lineSpacing());
                width += m.horizontalAdvance(shown(run.text));
            }
            // A line without runs has no font to measure; Helvetica's spacing keeps its place
            // open.
            if (line.runs.empty()) height = metrics(Stream::Helvetica).lineSpacing();
            if (line.gapBefore) y += height / 2;
            // Must be worked out before the line is moved from below. The address test picks the
            // problem lines at the end: with 3 problems among 20 lines, those from index 17 on.
            // The empty check comes first because without problems the index would lie past the
            // last line.
            const bool marked =
                showsFalseRow(plainText(line), outcome) ||
                (!problems.empty() && &line >= &lines[lines.size() - problems.size()]);
            measured.lines.push_back({std::move(line), y, ascent, height, marked});
            y += height;
            measured.width = std::max(measured.width, width);
        }
        // A width of 5000 on a page 4000 wide gives 0.8.
        measured.scale = measured.width > pageWidth ? pageWidth / measured.width : 1.0;
        measured.block.height = y * measured.scale;
        // Starts at the second line, as a cut above the first would leave an empty piece. A gap
        // above a line stays with the piece before the cut.
        for (std::size_t i = 1; i < measured.lines.size(); ++i)
            measured.block.cuts.push_back(measured.lines[i].top * measured.scale);
        return measured;
    }

private:
    QPrinter& printer_;
    std::array<QFont, 4> fonts_;
};

void paintHeader(QPainter& painter, const Layout& layout, const QRectF& page,
                 const std::string& title, int number, int pages) {
    QFont font = layout.font(Stream::Helvetica);
    font.setPointSizeF(page_frame::kHeaderSize);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF metrics(font, painter.device());
    const double baseline = metrics.ascent();
    const QString numbered = QString::fromStdString(page_frame::pageNumberText(number, pages));
    const double numberWidth = metrics.horizontalAdvance(numbered);
    painter.setPen(Qt::black);
    painter.setFont(bold);
    const QFontMetricsF boldMetrics(bold, painter.device());
    // The page number is measured first and the title gets what is left, losing its middle if too
    // long, with 12 points kept between them.
    const QString name = boldMetrics.elidedText(fromBytes(title), Qt::ElideMiddle,
                                                page.width() - numberWidth - layout.points(12));
    painter.drawText(QPointF(page.left(), page.top() + baseline), name);
    painter.setFont(font);
    painter.drawText(QPointF(page.right() - numberWidth, page.top() + baseline), numbered);
    const double rule = page.top() + baseline + layout.points(5);
    painter.setPen(QPen(Qt::black, layout.points(0.5)));
    painter.drawLine(QPointF(page.left(), rule), QPointF(page.right(), rule));
}

void paintPiece(QPainter& painter, const Layout& layout, const Measured& measured,
                const PagePiece& piece, QPointF origin) {
    // The moves and the scaling must not outlast the piece: the next piece and the next header
    // count from the page's own origin.
    painter.save();
    painter.translate(origin.x(), origin.y() + piece.top);
    painter.scale(measured.scale, measured.scale);
    // Divided by the scale because the painter is already scaled: at 0.8 a piece starting at 400
    // moves up 500 units, which print as 400.
    painter.translate(0, -piece.from / measured.scale);
    for (const Measured::Line& line : measured.lines) {
        // Compared in printed sizes, like the cuts. The half unit allows for rounding; a line at
        // the start of the piece belongs to it, one at its end to the next.
        const double top = line.top * measured.scale;
        // The lines of this piece only: the cuts lie between lines.
        if (top < piece.from - 0.5 || top >= piece.to - 0.5) continue;
        double x = 0;
        for (const StyledRun& run : line.styled.runs) {
            painter.setFont(layout.font(run.font));
            painter.setPen(line.marked ? falseRowColour() : QColor(Qt::black));
            const QString text = shown(run.text);
            painter.drawText(QPointF(x, line.top + line.ascent), text);
            x += QFontMetricsF(layout.font(run.font), painter.device()).horizontalAdvance(text);
        }
    }
    painter.restore();
}

}  // namespace

CollectionPrinter::CollectionPrinter(const std::vector<Comp*>& compositions, std::string title)
    : title_(std::move(title)) {
    for (Comp* comp : compositions) {
        // Nothing to print for these; if no others are left, empty() answers true.
        if (comp == nullptr || comp->figures.empty()) continue;
        RecordingStream recording;
        Printed printed;
        printed.id = comp->id;
        // Must run before styledLines, which reads what this writes into the recording.
        printed.outcome = comp->output(recording, FormPdf);
        printed.lines = styledLines(recording);
        printed_.push_back(std::move(printed));
    }
}

int CollectionPrinter::print(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    const Layout layout(printer);
    // The painter's origin is the top left of the page within its margins.
    const QRectF page(QPointF(0, 0),
                      printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const double textTop = layout.points(page_frame::kHeaderSpace);
    const double textHeight = page.height() - textTop;

    std::vector<Measured> measured;
    std::vector<PageBlock> blocks;
    // Measured afresh on each call, since paper, margins or resolution may differ from the last.
    // Both vectors keep the order of printed_, so a piece's block number finds its measures.
    for (const Printed& printed : printed_) {
        measured.push_back(
            layout.measure(printed.id, printed.lines, printed.outcome, page.width()));
        blocks.push_back(measured.back().block);
    }
    // Paper with no room below the header gets no pieces at all.
    const std::vector<Page> pages =
        textHeight > 0 ? layOutPages(blocks, textHeight, layout.points(page_frame::kGap))
                       : std::vector<Page>();
    // At least one page, so that with nothing to lay out the header still prints.
    const int count = static_cast<int>(std::max<std::size_t>(pages.size(), 1));
    for (int p = 0; p < count; ++p) {
        // Beginning the painter already opened the first page.
        if (p > 0) printer.newPage();
        paintHeader(painter, layout, page, title_, p + 1, count);
        if (static_cast<std::size_t>(p) >= pages.size()) continue;
        for (const PagePiece& piece : pages[static_cast<std::size_t>(p)])
            paintPiece(painter, layout, measured[piece.block], piece, QPointF(0, textTop));
    }
    painter.end();
    return count;
}
