#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <random>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "model/comp.h"
#include "output/stream.h"
#include "ui/comp_view.h"
#include "ui/draw_line.h"
#include "ui/proof_pane.h"
#include "ui/velmora_view.h"
#include "ui_test_support.h"

using ui_testing::Frame;

namespace {

// A composition that counts its proofs.
class CountingComp : public Comp {
public:
    int prover() const override { return static_cast<int>(ProverKind::Text); }
    ProofOutcome output(Stream& out, int) override {
        ++proofs;
        out << figures;
        return {};
    }
    std::unique_ptr<Comp> clone() const override { return std::make_unique<CountingComp>(*this); }
    static int proofs;
};
int CountingComp::proofs = 0;

std::string textForm(Comp& comp) {
    std::ostringstream text;
    Stream out(text);
    comp.output(out, FormText);
    return text.str();
}

QImage blankImage(QSize size = {200, 40}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// How many pixels of the area are strongly of this hue (text is antialiased).
int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const bool close = std::abs(pixel.red() - colour.red()) < 60 &&
                               std::abs(pixel.green() - colour.green()) < 60 &&
                               std::abs(pixel.blue() - colour.blue()) < 60;
            if (close) ++count;
        }
    }
    return count;
}

int darkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++count;
    return count;
}

// Runs with the current folder set to a fresh one, where outside provers run.
class InFolder {
public:
    InFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~InFolder() { QDir::setCurrent(previous_); }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace

class ViewsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<Frame>(); }
    void cleanup() { fixture.reset(); }

    void drawLinePaintsMarkedLinesInTheirColour_data();
    void drawLinePaintsMarkedLinesInTheirColour();
    void listShowsOneLinePerCompositionWithTheCurrentInInverseVideo();
    void listScrollsTheCurrentLineIntoViewOnlyWhenAsked();
    void clickingALineMakesItCurrent();
    void listShowsTheLengthTheProofFound();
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
    const QColor none = Qt::transparent;
    const QColor white = Qt::white;
    QTest::newRow("red") << "\\+abc" << false << "abc" << QColor(255, 0, 0) << none;
    QTest::newRow("grey") << "\\-abc" << false << "abc" << QColor(128, 128, 128) << none;
    QTest::newRow("blue") << "\\=abc" << false << "abc" << QColor(0, 0, 255) << none;
    QTest::newRow("violet") << "\\^abc" << false << "abc" << QColor(128, 0, 255) << none;
    QTest::newRow("unknown marker") << "\\xabc" << false << "abc" << QColor(Qt::black) << none;
    QTest::newRow("no marker") << "abc" << false << "abc" << QColor(Qt::black) << none;
    QTest::newRow("lone backslash") << "\\" << false << "" << QColor(Qt::black) << none;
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
        QPainter painter(&painted);
        painter.setPen(Qt::black);
        painter.setBackground(Qt::white);
        painter.setBackgroundMode(Qt::OpaqueMode);
        next = drawLine(painter, 5, line.toStdString(), highlighted);
        QCOMPARE(next, 5 + painter.fontMetrics().height());
        // The painter's colours are restored for the next line.
        QCOMPARE(painter.pen().color(), QColor(Qt::black));
        QCOMPARE(painter.background().color(), QColor(Qt::white));
    }
    QImage expected = blankImage();
    {
        QPainter painter(&expected);
        painter.setPen(colour);
        if (background != Qt::transparent) {
            painter.setBackground(background);
            painter.setBackgroundMode(Qt::OpaqueMode);
        }
        painter.drawText(QPoint(0, 5 + painter.fontMetrics().ascent()), shown);
    }
    QCOMPARE(painted, expected);
}

void ViewsTest::listShowsOneLinePerCompositionWithTheCurrentInInverseVideo() {
    fixture->openCollection(ui_testing::collectionOf(3));
    doc().goTo(1);
    fixture->paint();
    const std::vector<int>& bottoms = listView()->lineBottoms();
    QCOMPARE(bottoms.size(), 3u);
    const int height = listView()->fontMetrics().height();
    QCOMPARE(bottoms, (std::vector<int>{height, 2 * height, 3 * height}));

    const QImage image = listView()->viewport()->grab().toImage();
    const int width = listView()->fontMetrics().horizontalAdvance(QStringLiteral("5001:A c1"));
    for (int i = 0; i < 3; ++i) {
        const QRect line(ScrollView::kLeftMargin, i * height, width, height);
        const int dark = darkPixels(image, line);
        const int area = line.width() * line.height();
        if (i == 1) {
            QVERIFY2(dark > area / 2,
                     qPrintable(QStringLiteral("line %1: %2 of %3").arg(i).arg(dark).arg(area)));
        } else {
            QVERIFY2(dark < area / 3,
                     qPrintable(QStringLiteral("line %1: %2 of %3").arg(i).arg(dark).arg(area)));
        }
    }
}

void ViewsTest::listScrollsTheCurrentLineIntoViewOnlyWhenAsked() {
    fixture->frame().resize(600, 300);
    fixture->openCollection(ui_testing::collectionOf(200));
    QScrollBar* bar = listView()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(listView()->scrollSize().height(), 200 * listView()->fontMetrics().height());

    doc().onCommand(32775);  // End
    fixture->paint();
    const int lastBottom = listView()->lineBottoms().back();
    QVERIFY(bar->value() > 0);
    QVERIFY(lastBottom <= bar->value() + listView()->viewport()->height());
    QVERIFY(lastBottom - listView()->fontMetrics().height() >= bar->value());

    // Scrolled away by hand, a repaint without a change of position leaves it there.
    bar->setValue(0);
    fixture->paint();
    QCOMPARE(bar->value(), 0);

    // A move within the visible lines does not scroll; one beyond them does.
    doc().goTo(3);
    fixture->paint();
    QCOMPARE(bar->value(), 0);
    doc().goTo(150);
    fixture->paint();
    QCOMPARE(bar->value(), listView()->lineBottoms()[149]);
    ui_testing::saveScreenshot(&fixture->frame(), QStringLiteral("long_collection_scrolled"));
}

void ViewsTest::clickingALineMakesItCurrent() {
    fixture->openCollection(ui_testing::collectionOf(4));
    doc().goTo(2);
    fixture->paint();
    const int height = listView()->fontMetrics().height();
    QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {}, QPoint(10, height / 2));
    QCOMPARE(doc().currentPosition(), 0u);
    QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {}, QPoint(10, 10 * height));
    QCOMPARE(doc().currentPosition(), 3u);
    QTest::mouseClick(listView()->viewport(), Qt::LeftButton, {}, QPoint(10, height + height / 2));
    QCOMPARE(doc().currentPosition(), 1u);

    // A double-click proves the composition it goes to once.
    fixture->frame().runCommand(57600);  // New
    for (int i = 0; i < 3; ++i) doc().append(std::make_unique<CountingComp>());
    doc().goTo(0);
    fixture->paint();
    CountingComp::proofs = 0;
    QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {},
                       QPoint(10, 2 * height + height / 2));
    fixture->paint();
    QCOMPARE(doc().currentPosition(), 2u);
    QCOMPARE(CountingComp::proofs, 1);
}

void ViewsTest::listShowsTheLengthTheProofFound() {
    fixture->openCollection(ui_testing::collectionOf(2));
    const std::string proved = doc().currentComp()->summaryLine();
    const QFontMetrics metrics = listView()->fontMetrics();
    const int provedWidth = std::max(metrics.horizontalAdvance(QString::fromStdString(proved)),
                                     metrics.horizontalAdvance(QStringLiteral("5001:A c1")));
    // A stored length that the next proof corrects, after the list has painted it.
    doc().currentComp()->length = 123456789;
    doc().goTo(0);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCOMPARE(doc().currentComp()->summaryLine(), proved);
    QCOMPARE(listView()->scrollSize().width(), provedWidth);

    // An export proves every composition, the ones not shown in the right pane too.
    doc().currentComp()->length = 123456789;
    fixture->paint();
    QVERIFY(listView()->scrollSize().width() > provedWidth);
    ui_testing::whenModal<QFileDialog>([this](QFileDialog* dialog) {
        ui_testing::chooseFile(dialog, fixture->path(QStringLiteral("out.txt")));
    });
    fixture->frame().runCommand(command::ExportText);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    int widest = 0;
    for (const auto& comp : doc().compositions())
        widest = std::max(widest,
                          metrics.horizontalAdvance(QString::fromStdString(comp->summaryLine())));
    QVERIFY(widest < metrics.horizontalAdvance(QStringLiteral("123456789:A c0")));
    QCOMPARE(listView()->scrollSize().width(), widest);
}

void ViewsTest::compositionPaneProvesOnceHoweverOftenItRepaints() {
    auto counted = std::make_unique<CountingComp>();
    counted->figures = std::string(40, 'x') + "\n" + std::string(200, '\n');
    doc().append(std::move(counted));
    doc().append(std::make_unique<CountingComp>());
    doc().goTo(0);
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
    fixture->paint();
    QCOMPARE(CountingComp::proofs, 2);
}

void ViewsTest::anOtherCompositionsScriptRunsOnceAcrossRepaints() {
    InFolder folder;
    QFile script(folder.path(QStringLiteral("vmprove.sh")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("echo run >> runs.log\nprintf 'proved by %s\\n' \"$1\" > vmprove.out\n");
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
    QVERIFY2(compView()->proofText().find("Error: ") != std::string::npos,
             compView()->proofText().c_str());
    QVERIFY(compView()->proofText().find("vmprove.sh") != std::string::npos);
}

void ViewsTest::compositionPaneSizesItsScrollAreaToTheText() {
    fixture->openCollection("p4|a1|cSmith|fab\ncd\n||");
    const QFontMetrics metrics = compView()->fontMetrics();
    QCOMPARE(compView()->scrollSize(), QSize(100, 100 + 2 * metrics.height()));
    QVERIFY(QFontInfo(compView()->font()).fixedPitch());

    const std::string wide(60, 'W');
    fixture->openCollection("p4|a1|cSmith|f" + wide + "\nx||");
    QCOMPARE(
        compView()->scrollSize(),
        QSize(metrics.horizontalAdvance(QString::fromStdString(wide)), 100 + 2 * metrics.height()));

    // An empty collection shows nothing, and a new composition is proved afresh.
    fixture->frame().runCommand(57600);
    fixture->paint();
    QCOMPARE(doc().count(), 0u);
    QCOMPARE(listView()->lineBottoms().size(), 0u);
}

void ViewsTest::compositionPaneShowsMarkedLinesInColour() {
    fixture->openCollection("p4|a1|cSmith|fplain line\n\\=blue line\n\\+red line||");
    const QImage image = compView()->viewport()->grab().toImage();
    const int height = compView()->fontMetrics().height();
    const int width = compView()->fontMetrics().horizontalAdvance(QStringLiteral("blue line"));
    const auto line = [&](int i) {
        return QRect(0, i * height, width + 2 * ScrollView::kLeftMargin, height);
    };
    QCOMPARE(pixelsOf(image, line(0), QColor(0, 0, 255)), 0);
    QVERIFY(darkPixels(image, line(0)) > 0);
    QVERIFY(pixelsOf(image, line(1), QColor(0, 0, 255)) > 0);
    QVERIFY(pixelsOf(image, line(2), QColor(255, 0, 0)) > 0);
    QCOMPARE(pixelsOf(image, line(2), QColor(0, 0, 255)), 0);
}

void ViewsTest::compositionPaneMarksFalseRowsAndFiguresProblems() {
    const int height = compView()->fontMetrics().height();
    const auto redIn = [&](int line) {
        const QImage image = compView()->viewport()->grab().toImage();
        return pixelsOf(image, QRect(0, line * height, image.width(), height), QColor(255, 0, 0));
    };
    const auto lineOf = [&](const std::string& start) {
        const auto& lines = compView()->lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.rfind(start, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    fixture->openCollection("p0|a1|t0S7|f#7 2 14 14||");
    QCOMPARE(compView()->outcome().verdict, Verdict::False);
    const int result = lineOf("Rows 2 and 88 are both");
    QVERIFY(result > 0);
    QVERIFY(redIn(result) > 0);
    QCOMPARE(redIn(lineOf("90 Stedman Triples")), 0);
    ui_testing::saveScreenshot(&fixture->frame(), QStringLiteral("issue15-false-rows"));

    // A token passed over shows with its place after the proof, which keeps its words.
    fixture->openCollection("p0|a1|t0S7|f#7 43 99 zz||");
    QCOMPARE(compView()->outcome().verdict, Verdict::Error);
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
    QCOMPARE(red, (std::vector<bool>{false, false, true, false, false, true, true, true, false}));
}

void ViewsTest::anEmptyCollectionShowsNoScrollBars() {
    fixture->paint();
    QCOMPARE(doc().count(), 0u);
    QVERIFY(!compView()->verticalScrollBar()->isVisible());
    QVERIFY(!compView()->horizontalScrollBar()->isVisible());
    fixture->openCollection("p4|a1|f" + std::string(300, 'W') + "\n||");
    QTRY_VERIFY(compView()->horizontalScrollBar()->isVisible());
    fixture->frame().runCommand(32779);  // Delete
    fixture->paint();
    QCOMPARE(doc().count(), 0u);
    QTRY_VERIFY(!compView()->horizontalScrollBar()->isVisible());
    QVERIFY(!compView()->verticalScrollBar()->isVisible());
}

void ViewsTest::anyBytesOpenAndShowWithoutHarm() {
    std::mt19937 random(20261222);
    for (int round = 0; round < 5; ++round) {
        std::string bytes(20000, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random() % 256);
        // Enough terminators that records form, some with markers and tabs.
        for (std::size_t i = 0; i < bytes.size(); i += 97) bytes[i] = '|';
        for (std::size_t i = 50; i < bytes.size(); i += 301) bytes.replace(i, 3, "\n\\+");
        fixture->openCollection(bytes);
        QVERIFY(doc().count() > 0);
        for (int key : {32775, 32778, 32769, 32774}) {  // End, Page Up, Up, Home
            doc().onCommand(key);
            fixture->paint();
        }
        QVERIFY(!fixture->frame().grab().isNull());
    }
}

void ViewsTest::exampleCollectionScreenshot() {
    InFolder folder;
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_EXAMPLES "/vmprove.sh"),
                        folder.path(QStringLiteral("vmprove.sh"))));
    QVERIFY(fixture->frame().openFile(QStringLiteral(VELMORA_EXAMPLES "/collection.cmp")));
    fixture->paint();
    QVERIFY(doc().count() >= 4);
    ui_testing::saveScreenshot(&fixture->frame(), QStringLiteral("example_collection"));
    for (unsigned i = 1; i < doc().count(); ++i) {
        doc().onCommand(32770);
        fixture->paint();
        ui_testing::saveScreenshot(&fixture->frame(),
                                   QStringLiteral("example_collection_%1").arg(i));
    }
}

QTEST_MAIN(ViewsTest)
#include "views_test.moc"
