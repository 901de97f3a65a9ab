/*
 * Checks what the collection list and the composition view show, by opening small collections in a
 * real window and reading back pixels, model cells, scroll bars and proof text. Each test gets a
 * new window before it starts and loses it afterwards, so no document or selection passes from one
 * to the next; the static proof counter does, and is set to zero before it is used. After a change
 * to the document a test calls the fixture's paint(), which lets the panes catch up and waits for
 * the proof on show; only then are the results read. Lengths and verdicts in the list come from
 * background proofs, which need a wait of their own.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "model/comp.h"
#include "output/stream.h"
#include "ui/collection_model.h"
#include "ui/comp_view.h"
#include "ui/draw_line.h"
#include "ui/proof_pane.h"
#include "ui/readable_colour.h"
#include "ui/velmora_view.h"
#include "ui_test_support.h"

using ui_testing::Frame;
using ui_testing::InFolder;
using ui_testing::whenModal;

namespace {

// A composition that counts its proofs.
class CountingComp : public Comp {
public:
    int prover() const override { return static_cast<int>(ProverKind::Text); }
    ProofOutcome output(Stream& out, int) override {
        // Counts a call whatever form is asked for, and writes the figures unchanged, so a test
        // chooses the text on show by setting them.
        ++proofs;
        out << figures;
        return {};
    }
    // The copy shares the static counter, so a proof made on a clone is counted like one made on
    // the original.
    std::unique_ptr<Comp> clone() const override { return std::make_unique<CountingComp>(*this); }
    static int proofs;
};
int CountingComp::proofs = 0;

// Proves the composition again, outside the window, to give the text that the pane's own proof is
// compared with.
std::string textForm(Comp& comp) {
    std::ostringstream text;
    Stream out(text);
    comp.output(out, FormText);
    return text.str();
}

// Images compared with each other must start with the same size, format and fill, so they all come
// from here.
QImage blankImage(QSize size = {200, 40}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// How many pixels of the area are strongly of this hue (text is antialiased).
int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. What lies
    // beyond the image is left out, so a band may reach past its edge.
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may be up to 59 away. For pure red, (200, 50, 50) counts, while (195,
            // 0, 0) is 60 off and does not.
            const bool close = std::abs(pixel.red() - colour.red()) < 60 &&
                               std::abs(pixel.green() - colour.green()) < 60 &&
                               std::abs(pixel.blue() - colour.blue()) < 60;
            if (close) ++count;
        }
    }
    return count;
}

// Tells that something is drawn, not that it is black: qGray gives pure red 255 * 11 / 32 = 87,
// which is under 100 as well.
int darkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++count;
    return count;
}

// How well the text of an area stands out: the contrast of its most distant pixel with
// its most common one, the background (text is antialiased; its stems are not).
double textContrast(const QImage& image, const QRect& area) {
    // Counts the pixels by colour, so the contrast is worked out once for each colour and not for
    // each pixel. The area must lie inside the image, as nothing is clipped here.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            most = count;
            background = rgb;
        }
    // 1 is the ratio of a colour with itself, so an area of a single colour, where no text shows,
    // returns 1 and fails a check for readable text.
    double best = 1;
    for (const auto& [rgb, count] : counts)
        best = std::max(best, contrastRatio(QColor(rgb), QColor(background)));
    return best;
}

// Fusion's colours turned dark, as a dark desktop theme sets them.
QPalette darkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xe6, 0xe6, 0xe6);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(0x5a, 0xa0, 0xff));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    // These must come last: setColor without a group sets the role for every group, so an earlier
    // disabled colour would be overwritten.
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

}  // namespace

// Qt Test runs the private slots as tests, in the order declared. The slot ending in _data fills
// the table for its namesake, and init() and cleanup() run around each row of that table as around
// each test.
class ViewsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<Frame>(); }
    // Destroys the window here, so its leftover waits for dialogs are cancelled before the next
    // test starts.
    void cleanup() { fixture.reset(); }

    void drawLinePaintsMarkedLinesInTheirColour_data();
    void drawLinePaintsMarkedLinesInTheirColour();
    void listShowsARowPerCompositionWithTheCurrentHighlighted();
    void listScrollsTheCurrentRowIntoViewOnlyWhenAsked();
    void clickingARowMakesItCurrent();
    void backgroundProofsShowTheLengthAndWriteNothing();
    void aSirilCompositionShowsTheRowsItsTouchRang();
    void compositionPaneProvesOnceHoweverOftenItRepaints();
    void anOtherCompositionsScriptRunsOnceAcrossRepaints();
    void aFailedProofShowsItsErrorText();
    void compositionPaneSizesItsScrollAreaToTheText();
    void compositionPaneShowsMarkedLinesInColour();
    void compositionPaneMarksFalseRowsAndFiguresProblems();
    void proofLinesColourTheRowsThatMakeATouchFalse();
    void anEmptyCollectionShowsNoScrollBars();
    void anyBytesOpenAndShowWithoutHarm();
    void exampleCollectionScreenshot();
    void aDarkPaletteKeepsEveryColourReadable();

private:
    CVelmoraDoc& doc() { return fixture->frame().doc(); }
    CCompView* compView() { return fixture->frame().compView(); }
    CVelmoraView* listView() { return fixture->frame().listView(); }
    std::unique_ptr<Frame> fixture;
};

void ViewsTest::drawLinePaintsMarkedLinesInTheirColour_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");  // behind the text, when it has one
    // Transparent stands for "no background" in the table; the test then leaves the expected text
    // without one.
    const QColor none = Qt::transparent;
    const QColor white = Qt::white;
    QTest::newRow("red") << "\\+abc" << false << "abc" << QColor(255, 0, 0) << none;
    QTest::newRow("grey") << "\\-abc" << false << "abc" << QColor(128, 128, 128) << none;
    QTest::newRow("blue") << "\\=abc" << false << "abc" << QColor(0, 0, 255) << none;
    QTest::newRow("violet") << "\\^abc" << false << "abc" << QColor(128, 0, 255) << none;
    // A marker of no known colour is still taken off with its backslash, and the text keeps the
    // pen's colour.
    QTest::newRow("unknown marker") << "\\xabc" << false << "abc" << QColor(Qt::black) << none;
    QTest::newRow("no marker") << "abc" << false << "abc" << QColor(Qt::black) << none;
    QTest::newRow("lone backslash") << "\\" << false << "" << QColor(Qt::black) << none;
    // The tab runs to the next multiple of eight columns: "a" fills one, so seven blanks follow.
    QTest::newRow("tab expanded") << "a\tb" << false << "a       b" << QColor(Qt::black) << none;
    // Highlighted, the text takes the background's colour and stands on its own colour.
    QTest::newRow("highlighted") << "abc" << true << "abc" << white << QColor(Qt::black);
    QTest::newRow("highlighted red") << "\\+abc" << true << "abc" << white << QColor(255, 0, 0);
}

void ViewsTest::drawLinePaintsMarkedLinesInTheirColour() {
    QFETCH(QString, line);
    QFETCH(bool, highlighted);
    QFETCH(QString, shown);
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QImage painted = blankImage();
    int next = 0;
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the images are compared.
        QPainter painter(&painted);
        painter.setPen(Qt::black);
        painter.setBackground(Qt::white);
        painter.setBackgroundMode(Qt::OpaqueMode);
        next = drawLine(painter, 5, line.toStdString(), highlighted);
        // A line starting at 5 must hand back 5 plus the font's height, the top at which the next
        // line is drawn.
        QCOMPARE(next, 5 + painter.fontMetrics().height());
        // The painter's colours are restored for the next line.
        QCOMPARE(painter.pen().color(), QColor(Qt::black));
        QCOMPARE(painter.background().color(), QColor(Qt::white));
    }
    QImage expected = blankImage();
    {
        QPainter painter(&expected);
        painter.setPen(colour);
        // Without a highlight nothing is laid under the text. The image is white already, so a
        // white background painted by drawLine makes no difference to the comparison.
        if (background != Qt::transparent) {
            painter.setBackground(background);
            painter.setBackgroundMode(Qt::OpaqueMode);
        }
        // drawText takes the baseline, while drawLine is given the top of the line, so the ascent
        // is added. The comparison is exact to the pixel, so font and position must agree too.
        painter.drawText(QPoint(0, 5 + painter.fontMetrics().ascent()), shown);
    }
    QCOMPARE(painted, expected);
}

void ViewsTest::listShowsARowPerCompositionWithTheCurrentHighlighted() {
    fixture->openCollection(ui_testing::collectionOf(3));
    // Positions count from 0, so this is the middle one of the three rows.
    doc().goTo(1);
    fixture->paint();
    QCOMPARE(listView()->model()->rowCount(), 3);
    QCOMPARE(listView()->currentIndex().row(), 1);
    QCOMPARE(listView()->model()->index(2, CollectionModel::Composer).data().toString(),
             QStringLiteral("A c2"));

    // Only the current row stands in the palette's highlight colour, across its width.
    const QImage image = listView()->viewport()->grab().toImage();
    const QColor highlight = listView()->palette().color(QPalette::Highlight);
    for (int row = 0; row < 3; ++row) {
        const QRect rect = listView()->visualRect(listView()->model()->index(row, 0));
        // The band spans the viewport and not just the first cell, so a highlight that stopped at
        // one column would not fill half of it.
        const QRect line(0, rect.top(), listView()->viewport()->width(), rect.height());
        // The limits are far apart to leave room for the text: in a band of 4000 pixels the
        // current row needs more than 2000 lit and the others fewer than 400.
        const int lit = pixelsOf(image, line, highlight);
        const int area = line.width() * line.height();
        if (row == 1)
            QVERIFY2(lit > area / 2,
                     qPrintable(QStringLiteral("row %1: %2 of %3").arg(row).arg(lit).arg(area)));
        else
            QVERIFY2(lit < area / 10,
                     qPrintable(QStringLiteral("row %1: %2 of %3").arg(row).arg(lit).arg(area)));
    }
}

void ViewsTest::listScrollsTheCurrentRowIntoViewOnlyWhenAsked() {
    // The window is kept low so that 200 rows cannot fit; otherwise nothing would need to scroll.
    fixture->frame().resize(900, 300);
    fixture->openCollection(ui_testing::collectionOf(200));
    QScrollBar* bar = listView()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    // The row's first cell must lie wholly inside the viewport; one cut off at an edge does not
    // count as in view.
    const auto inView = [this](int row) {
        const QRect rect = listView()->visualRect(listView()->model()->index(row, 0));
        return listView()->viewport()->rect().contains(rect);
    };

    doc().onCommand(32775);  // End
    fixture->paint();
    QVERIFY(bar->value() > 0);
    QVERIFY(inView(199));

    // Scrolled away by hand, a repaint without a change of position leaves it there.
    bar->setValue(0);
    // The current row is still 199, far below the rows on show, so a list that sought it at every
    // paint would move the bar here.
    fixture->paint();
    QCOMPARE(bar->value(), 0);

    // A move within the visible rows does not scroll; one beyond them does.
    doc().goTo(3);
    // With the bar at 0, row 3 is already on show, so the move from row 199 must leave the bar
    // alone.
    fixture->paint();
    QCOMPARE(bar->value(), 0);
    doc().goTo(150);
    fixture->paint();
    QVERIFY(inView(150));
    ui_testing::saveScreenshot(&fixture->frame(), QStringLiteral("long_collection_scrolled"));
}

void ViewsTest::clickingARowMakesItCurrent() {
    fixture->openCollection(ui_testing::collectionOf(4));
    doc().goTo(2);
    fixture->paint();
    const auto centre = [this](int row) {
        return listView()->visualRect(listView()->model()->index(row, 2)).center();
    };
    QTest::mouseClick(listView()->viewport(), Qt::LeftButton, {}, centre(0));
    QCOMPARE(doc().currentPosition(), 0u);
    QTest::mouseClick(listView()->viewport(), Qt::LeftButton, {}, centre(3));
    QCOMPARE(doc().currentPosition(), 3u);
    // Below the last row there is nothing to choose.
    QTest::mouseClick(listView()->viewport(), Qt::LeftButton, {},
                      QPoint(10, listView()->viewport()->height() - 2));
    QCOMPARE(doc().currentPosition(), 3u);

    // A click proves the composition it goes to once, and a click on the current one does
    // not prove it again.
    fixture->frame().runCommand(57600);  // New
    // New compositions go straight into the document, with no file between, because only this
    // class counts its proofs.
    for (int i = 0; i < 3; ++i) doc().append(std::make_unique<CountingComp>());
    doc().goTo(0);
    fixture->paint();
    // Set to zero after the paint, since that paint has already proved composition 0. The first
    // click then adds one proof and the second none.
    CountingComp::proofs = 0;
    QTest::mouseClick(listView()->viewport(), Qt::LeftButton, {}, centre(2));
    fixture->paint();
    QTest::mouseClick(listView()->viewport(), Qt::LeftButton, {}, centre(2));
    fixture->paint();
    QCOMPARE(doc().currentPosition(), 2u);
    QCOMPARE(CountingComp::proofs, 1);
}

void ViewsTest::backgroundProofsShowTheLengthAndWriteNothing() {
    // Stored lengths that the proofs correct: a false touch stored negative, and a length
    // the figures do not ring.
    const std::string bytes =
        "p0|a1|t-600S7|cA|f#7\n1 13 (14)\n7 12 14s||p0|a2|t99S7|cB|f#7 <7 14> 14 14 14||"
        "p1|a3|t5S7|cC|f#7 -5 1 (5) 1 (5) 1 5 (5) 3 5 (5)||";
    fixture->openCollection(bytes, QStringLiteral("lengths.cmp"));
    // The cells below are filled from the background proofs; read any earlier, they could still
    // hold the stored values.
    QVERIFY(ui_testing::waitForVerdicts(fixture->frame()));
    const QAbstractItemModel* model = listView()->model();
    const auto cell = [model](int row, int column) {
        return model->index(row, column).data().toString();
    };
    // The list shows the length that was found: 90 where the record holds -600, and 280 where it
    // holds 5.
    QCOMPARE(cell(0, CollectionModel::Length), QStringLiteral("90"));
    QCOMPARE(cell(0, CollectionModel::VerdictColumn), QStringLiteral("false"));
    QCOMPARE(cell(2, CollectionModel::Length), QStringLiteral("280"));
    QCOMPARE(cell(2, CollectionModel::Title), QStringLiteral("Grandsire Triples"));
    QCOMPARE(cell(2, CollectionModel::VerdictColumn), QStringLiteral("true"));
    QCOMPARE(model->index(0, CollectionModel::Length).data(Qt::ToolTipRole).toString(),
             QStringLiteral("2 repeated rows"));
    QVERIFY(!fixture->frame().isWindowModified());
    // Only the composition on show was proved in place, as before.
    const auto& comps = doc().compositions();
    // The second and last compositions keep the 99 and 5 of their records: the background results
    // go to the list and not into the document, which would otherwise change without the user
    // editing it.
    QCOMPARE((*std::next(comps.begin()))->length, 99);
    QCOMPARE(comps.back()->length, 5);
}

// As the built-in provers' touches do, a SIRIL touch gives the composition its length when
// it is shown; the collection is not marked modified for it.
void ViewsTest::aSirilCompositionShowsTheRowsItsTouchRang() {
    // The first touch is stored with length 0. Its six changes -1-1-1 are rung and then five of
    // them backwards, and +2 makes 12; five times 12 is the 60 expected below.
    fixture->openCollection(
        "p2|a1|t0O6|cSmith|f6 bells;\nprove 5 (&-1-1-1, +2)\n||"
        "p2|a2|t42O6|cJones|f6 bells;\nprove (&-1||");
    QCOMPARE(doc().currentComp()->summaryLine(), std::string("60: Smith"));
    QVERIFY(!fixture->frame().isModified());
    doc().onCommand(32770);  // Down: an error keeps the stored length
    fixture->paint();
    QCOMPARE(doc().currentComp()->summaryLine(), std::string("42: Jones"));
}

void ViewsTest::compositionPaneProvesOnceHoweverOftenItRepaints() {
    auto counted = std::make_unique<CountingComp>();
    // The 200 line breaks make the text far taller than the pane, so the vertical scroll below
    // really moves it and causes repaints.
    counted->figures = std::string(40, 'x') + "\n" + std::string(200, '\n');
    doc().append(std::move(counted));
    doc().append(std::make_unique<CountingComp>());
    doc().goTo(0);
    // Set to zero before the first paint, because painting is what starts the proof: the one
    // counted below belongs to the five paints, the scrolling and the resize together.
    CountingComp::proofs = 0;
    for (int i = 0; i < 5; ++i) fixture->paint();
    compView()->verticalScrollBar()->setValue(50);
    compView()->horizontalScrollBar()->setValue(10);
    fixture->frame().resize(700, 500);
    fixture->paint();
    QCOMPARE(CountingComp::proofs, 1);

    // Moving makes the document ask for a new proof, of the new current composition.
    doc().onCommand(32770);  // Down
    fixture->paint();
    // The second paint must add nothing, so the total goes from 1 to 2 and no further.
    fixture->paint();
    QCOMPARE(CountingComp::proofs, 2);
}

void ViewsTest::anOtherCompositionsScriptRunsOnceAcrossRepaints() {
    // Must exist before the collection is opened and outlive the paints, because the outside
    // prover runs in the current folder.
    InFolder folder;
    QFile script(folder.path(QStringLiteral("vmprove.sh")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Each run adds a line to runs.log, so the log's length is the number of runs. The output file
    // repeats the first argument, which is the record's q field, "mine".
    script.write("echo run >> runs.log\nprintf 'proved by %s\\n' \"$1\" > vmprove.out\n");
    // Closed before the collection is opened, so the script is complete on disk when the first
    // paint runs it.
    script.close();

    fixture->openCollection("p3|a1|qmine|t0S8|cSmith|f1 2 3||");
    for (int i = 0; i < 4; ++i) {
        compView()->verticalScrollBar()->setValue(i);
        fixture->paint();
    }
    QCOMPARE(compView()->proofText(), std::string("proved by mine\n"));
    QFile log(folder.path(QStringLiteral("runs.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("run\n"));
}

void ViewsTest::aFailedProofShowsItsErrorText() {
    InFolder folder;  // holds no vmprove.sh
    fixture->openCollection("p3|a1|qmine|t0S8|cSmith|f1 2 3||");
    // The failure takes the place of the proof in the pane, and must name the script that was not
    // found.
    QVERIFY2(compView()->proofText().find("Error: ") != std::string::npos,
             compView()->proofText().c_str());
    QVERIFY(compView()->proofText().find("vmprove.sh") != std::string::npos);
}

void ViewsTest::compositionPaneSizesItsScrollAreaToTheText() {
    fixture->openCollection("p4|a1|cSmith|fab\ncd\n||");
    const QFontMetrics metrics = compView()->fontMetrics();
    // Two lines of figures add two line heights to 100. Across, "ab" is narrower than 100, which
    // is the least width.
    QCOMPARE(compView()->scrollSize(), QSize(100, 100 + 2 * metrics.height()));
    // Rows of figures line up in columns only when all characters have the same width.
    QVERIFY(QFontInfo(compView()->font()).fixedPitch());

    const std::string wide(60, 'W');
    fixture->openCollection("p4|a1|cSmith|f" + wide + "\nx||");
    // Sixty W's are wider than 100, so the width is exactly that of the longest line, with nothing
    // added. The "x" has no line break after it, yet counts as the second line.
    QCOMPARE(
        compView()->scrollSize(),
        QSize(metrics.horizontalAdvance(QString::fromStdString(wide)), 100 + 2 * metrics.height()));

    // An empty collection shows nothing, and a new composition is proved afresh.
    fixture->frame().runCommand(57600);
    fixture->paint();
    QCOMPARE(doc().count(), 0u);
    QCOMPARE(listView()->model()->rowCount(), 0);
}

void ViewsTest::compositionPaneShowsMarkedLinesInColour() {
    fixture->openCollection("p4|a1|cSmith|fplain line\n\\=blue line\n\\+red line||");
    const QImage image = compView()->viewport()->grab().toImage();
    const int height = compView()->fontMetrics().height();
    const int width = compView()->fontMetrics().horizontalAdvance(QStringLiteral("blue line"));
    // Line i starts i font heights down, which holds only while the view is scrolled to its top,
    // as it is after opening.
    const auto line = [&](int i) {
        return QRect(0, i * height, width + 2 * ScrollView::kLeftMargin, height);
    };
    // The plain line must hold dark pixels but no blue ones, which shows that the colour of the
    // marked line below it does not spill over.
    QCOMPARE(pixelsOf(image, line(0), QColor(0, 0, 255)), 0);
    QVERIFY(darkPixels(image, line(0)) > 0);
    QVERIFY(pixelsOf(image, line(1), QColor(0, 0, 255)) > 0);
    QVERIFY(pixelsOf(image, line(2), QColor(255, 0, 0)) > 0);
    QCOMPARE(pixelsOf(image, line(2), QColor(0, 0, 255)), 0);
}

void ViewsTest::compositionPaneMarksFalseRowsAndFiguresProblems() {
    const int height = compView()->fontMetrics().height();
    // The line is counted from the top of the viewport and not of the text, so a scrolled view
    // needs its index converted first. The view is grabbed anew at each call.
    const auto redIn = [&](int line) {
        const QImage image = compView()->viewport()->grab().toImage();
        return pixelsOf(image, QRect(0, line * height, image.width(), height), QColor(255, 0, 0));
    };
    const auto lineOf = [&](const std::string& start) {
        const auto& lines = compView()->lines();
        // Finds the first line that begins with the given text, or returns -1. rfind from position
        // 0 can match only at the start.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.rfind(start, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    fixture->openCollection("p0|a1|t0S7|f#7 2 14 14||");
    QCOMPARE(compView()->outcome().verdict, Verdict::False);
    // Must be above 0, which rules out both a missing line and the title line.
    const int result = lineOf("Rows 2 and 88 are both");
    QVERIFY(result > 0);
    QVERIFY(redIn(result) > 0);
    QCOMPARE(redIn(lineOf("90 Stedman Triples")), 0);
    ui_testing::saveScreenshot(&fixture->frame(), QStringLiteral("issue15-false-rows"));

    // A token passed over shows with its place after the proof, which keeps its words.
    fixture->openCollection("p0|a1|t0S7|f#7 43 99 zz||");
    QCOMPARE(compView()->outcome().verdict, Verdict::Error);
    // The problem line is added to the pane only: the proof text stays what the composition itself
    // writes.
    QCOMPARE(compView()->proofText(), textForm(*doc().currentComp()));
    const int problem = lineOf("line 1, column 11: Unexpected Token Block z");
    QCOMPARE(problem, static_cast<int>(compView()->lines().size()) - 1);
    compView()->verticalScrollBar()->setValue(compView()->verticalScrollBar()->maximum());
    const int shownAt = problem - compView()->verticalScrollBar()->value() / height;
    QVERIFY(redIn(shownAt) > 0);
}

void ViewsTest::proofLinesColourTheRowsThatMakeATouchFalse() {
    ProofOutcome outcome;
    outcome.verdict = Verdict::False;
    outcome.firstRepeat = RepeatedRow{" 2135476", 1, 81};
    outcome.summary = "1 repeated rows";
    const std::string text =
        "82 Stedman Triples \n 2314567\n- 3461275*\n  4137652\n  52135476\n 2135476 43\n"
        "1 repeated rows\nRows 1 and 81 are both  2135476\nA note*\n";
    std::vector<bool> red;
    for (const ProofPaneLine& line : proofPaneLines(text, outcome))
        red.push_back(bool(line.colour));
    // Red are the starred row, the repeated row even with a call after it, the summary and the
    // "Rows 1 and 81" line. "52135476" only contains the repeated row's digits and "A note*" is no
    // row, so both stay plain. The last line break makes no tenth line.
    QCOMPARE(red, (std::vector<bool>{false, false, true, false, false, true, true, true, false}));
}

void ViewsTest::anEmptyCollectionShowsNoScrollBars() {
    fixture->paint();
    QCOMPARE(doc().count(), 0u);
    QVERIFY(!compView()->verticalScrollBar()->isVisible());
    QVERIFY(!compView()->horizontalScrollBar()->isVisible());
    fixture->openCollection("p4|a1|f" + std::string(300, 'W') + "\n||");
    // Scroll bars come and go as events are handled, so the check is retried for a while and not
    // made just once.
    QTRY_VERIFY(compView()->horizontalScrollBar()->isVisible());
    fixture->frame().runCommand(32779);  // Delete
    fixture->paint();
    QCOMPARE(doc().count(), 0u);
    QTRY_VERIFY(!compView()->horizontalScrollBar()->isVisible());
    QVERIFY(!compView()->verticalScrollBar()->isVisible());
}

void ViewsTest::anyBytesOpenAndShowWithoutHarm() {
    // The fixed seed gives the same bytes on every run and platform, so a failure can be repeated.
    std::mt19937 random(20261222);
    for (int round = 0; round < 5; ++round) {
        std::string bytes(20000, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random() % 256);
        // Enough terminators that records form, some with markers and tabs.
        for (std::size_t i = 0; i < bytes.size(); i += 97) bytes[i] = '|';
        // Three bytes replace three, so the length stays 20000. The last start is 50 + 66 * 301 =
        // 19916, which still leaves room for them.
        for (std::size_t i = 50; i < bytes.size(); i += 301) bytes.replace(i, 3, "\n\\+");
        // Random bytes mostly end inside a record, which Open reports.
        whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
        // The wait for the message box is set up before this call, because the box runs its own
        // event loop and opening does not return until it is closed.
        fixture->openCollection(bytes);
        // If no box came, its wait would still be running and could answer a box of the next
        // round.
        ui_testing::cancelPendingModalActions();
        QVERIFY(doc().count() > 0);
        for (int key : {32775, 32778, 32769, 32774}) {  // End, Page Up, Up, Home
            doc().onCommand(key);
            fixture->paint();
        }
        QVERIFY(!fixture->frame().grab().isNull());
    }
}

void ViewsTest::exampleCollectionScreenshot() {
    // The example's outside prover is looked for in the current folder, so its script is copied
    // there before the collection is opened.
    InFolder folder;
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_EXAMPLES "/vmprove.sh"),
                        folder.path(QStringLiteral("vmprove.sh"))));
    QVERIFY(fixture->frame().openFile(QStringLiteral(VELMORA_EXAMPLES "/collection.cmp")));
    fixture->paint();
    QVERIFY(doc().count() >= 4);
    ui_testing::saveScreenshot(&fixture->frame(), QStringLiteral("example_collection"));
    // Starts at 1 because the first composition is already in the picture above; each step moves
    // down one, so the number in the file name is the position counted from 0.
    for (unsigned i = 1; i < doc().count(); ++i) {
        doc().onCommand(32770);
        fixture->paint();
        ui_testing::saveScreenshot(&fixture->frame(),
                                   QStringLiteral("example_collection_%1").arg(i));
    }
}

// Under Fusion with a dark palette: the list's selected rows, its verdict colours, the
// composition view's false rows and marked lines each stand out from what they are
// painted on as well as the guidelines ask of text (4.5 to 1).
void ViewsTest::aDarkPaletteKeepsEveryColourReadable() {
    // Style and palette belong to the whole application and outlast the window, so the later tests
    // would otherwise run in the dark ones.
    const QString styleBefore = QApplication::style()->name();
    const QPalette paletteBefore = QApplication::palette();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
    // Puts them back in a destructor because a failing QVERIFY or QCOMPARE returns from the test
    // at once and would skip code at its end.
    struct Restore {
        QString style;
        QPalette palette;
        ~Restore() {
            QApplication::setStyle(QStyleFactory::create(style));
            QApplication::setPalette(palette);
        }
    } restore{styleBefore, paletteBefore};

    // Large enough to show the cells and lines measured below, since textContrast reads only what
    // has been grabbed.
    fixture->frame().resize(1100, 600);
    // Rows 1 and 6 hold the same false touch: row 1 will be selected and so lose its verdict's
    // colour, and row 6 shows that colour unselected.
    fixture->openCollection(
        "p0|a1|t1260S7|cTrue|f#7 <7 14> 14 14 14||"
        "p0|a2|t-600S7|cFalse|f#7\n1 13 (14)\n7 12 14s||"
        "p2|a3|t0O6|cNotRound|f6 bells;\nprove 2 (&-1-1-1, +2)\n||"
        "p2|a4|t0O6|cError|f6 bells;\nprove (&-1||"
        "p4|a5|t0S8|cMarked|fplain\n\\+red line\n\\-grey line\n\\=blue line\n\\^violet line\n||"
        "p1|a6|t5S7|cSelected|f#7 -5 1 (5) 1 (5) 1 5 (5) 3 5 (5)||"
        "p0|a7|t-600S7|cFalseToo|f#7\n1 13 (14)\n7 12 14s||",
        QStringLiteral("dark.cmp"));
    QVERIFY(ui_testing::waitForVerdicts(fixture->frame()));
    CVelmoraView* list = listView();
    // Drawn in by two pixels at the sides and one above and below, so that grid lines and cell
    // borders are not taken for text.
    const auto cellRect = [list](int row, int column) {
        return list->visualRect(list->model()->index(row, column)).adjusted(2, 1, -2, -1);
    };
    // The false touch on show among two selected.
    doc().goTo(5);
    fixture->paint();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      cellRect(1, CollectionModel::Title).center());
    fixture->paint();
    QCOMPARE(doc().currentPosition(), 1u);
    // Away from the rows, which the style lights up under the mouse.
    QTest::mouseMove(fixture->frame().compView()->viewport());
    fixture->paint();
    ui_testing::saveScreenshot(&fixture->frame(), QStringLiteral("issue15-dark-palette"));

    QStringList unreadable;
    // Collects the failures and goes on, so that one run names every unreadable colour and not
    // just the first.
    const auto check = [&unreadable](double found, double wanted, const QString& what) {
        if (found < wanted) unreadable << QStringLiteral("%1 (%2)").arg(what).arg(found);
    };
    // The colours reach 4.5; antialiased glyphs fall a little short of their colour.
    constexpr double kText = 4.0;
    const QImage rows = list->viewport()->grab().toImage();
    const std::pair<int, const char*> verdicts[] = {
        {0, "true"}, {2, "not round"}, {3, "error"}, {6, "false"}};
    for (const auto& [row, verdict] : verdicts)
        check(textContrast(rows, cellRect(row, CollectionModel::VerdictColumn)), kText,
              QString::fromLatin1(verdict));
    // Selected rows are the palette's own highlighted text, the verdict's colour or not
    // (the cell clicked last the style shows lighter, as its own mark of the current one).
    const QPalette palette = list->palette();
    // Selected cells are held to the contrast of the palette's own highlight pair and not to a
    // fixed number; the 0.01 taken off below allows for rounding.
    const double highlighted =
        contrastRatio(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight));
    const std::pair<int, int> selectedCells[] = {{1, CollectionModel::VerdictColumn},
                                                 {5, CollectionModel::Title},
                                                 {5, CollectionModel::VerdictColumn}};
    for (const auto& [row, column] : selectedCells)
        check(textContrast(rows, cellRect(row, column)), highlighted - 0.01,
              QStringLiteral("selected row %1, column %2").arg(row).arg(column));

    // The false rows, and a Text composition's marked lines, in the composition view.
    const auto checkColouredLines = [&](const QString& what) {
        fixture->paint();
        CCompView* view = compView();
        const QImage shown = view->viewport()->grab().toImage();
        const int height = view->fontMetrics().height();
        int coloured = 0;
        for (std::size_t i = 0; i < view->lines().size(); ++i) {
            const ProofPaneLine& line = view->lines()[i];
            // Kept are lines the pane colours itself and lines with a backslash and at least one
            // character after it: "\+red line" is measured, "plain" is not.
            if (!line.colour && (line.text.size() < 2 || line.text[0] != '\\')) continue;
            ++coloured;
            // Index times height is the line's place only while the view stands at its top.
            const QRect band(0, static_cast<int>(i) * height, shown.width(), height);
            check(textContrast(shown, band), kText,
                  QStringLiteral("%1: %2").arg(what, QString::fromStdString(line.text)));
        }
        return coloured;
    };
    QVERIFY(checkColouredLines(QStringLiteral("false rows")) >= 3);
    doc().goTo(4);
    // The record has five lines, of which "plain" carries no marker, so exactly four are measured.
    QCOMPARE(checkColouredLines(QStringLiteral("marked lines")), 4);
    // Comes after both compositions were measured, so the message lists the list's and the view's
    // failures together.
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

// Supplies main(), with the QApplication that widgets need. The generated file included next holds
// the meta-object code of the class above, which must be compiled here because the class is
// declared in no header.
QTEST_MAIN(ViewsTest)
#include "views_test.moc"
