// Printing: File > Print and Print Preview, and printing to a PDF file through the same
// path, read back with qpdf and pdftotext.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "output/page_frame.h"
#include "ui/print_controller.h"
#include "ui/velmora_view.h"
#include "ui_test_support.h"

using ui_testing::Frame;
using ui_testing::pdfPages;
using ui_testing::whenModal;

namespace {

// A Text composition whose lines are "<name>r1" to "<name>r<lines>".
std::string textRecord(int id, const std::string& name, int lines) {
    // The row number is joined to the name without a space, so each line reads back from the PDF
    // as a single word.
    std::string figures;
    for (int i = 1; i <= lines; ++i) figures += name + "r" + std::to_string(i) + "\n";
    // The line count goes in twice, after the t and as the number of lines after the f. For id 1,
    // name "a" and 2 lines the record is "p4|a1|t2S7|ca|far1", a new line with "ar2", another line
    // end and "||".
    return "p4|a" + std::to_string(id) + "|t" + std::to_string(lines) + "S7|c" + name + "|f" +
           figures + "||";
}

// Fourteen compositions of 14 to 40 lines.
std::string collection() {
    std::string bytes;
    // Ids start at 1 but names at 0, so the name matches the zero-based position: position 5 holds
    // c5 with 24 lines.
    for (int i = 0; i < 14; ++i) bytes += textRecord(i + 1, "c" + std::to_string(i), 14 + 2 * i);
    return bytes;
}

// How many pages show the word.
int pagesWith(const QList<ui_testing::PdfPage>& pages, const QString& word) {
    int count = 0;
    // Words are compared whole, so "c1r1" does not count a page that holds just "c1r10" or
    // "c11r1". The break leaves the inner loop alone, so a page counts once however often it shows
    // the word.
    for (const auto& page : pages)
        for (const auto& w : page.words)
            if (w.text == word) {
                ++count;
                break;
            }
    return count;
}

void checkMargins(const ui_testing::PdfPage& page) {
    // The area inside the margins, widened by one unit on every side to allow for rounding. The
    // width loses two margins and gains 2 because the left edge has already moved out by 1.
    const QRectF inside(page_frame::kMargin - 1, page_frame::kMargin - 1,
                        page.size.width() - 2 * page_frame::kMargin + 2,
                        page.size.height() - 2 * page_frame::kMargin + 2);
    for (const auto& word : page.words) QVERIFY2(inside.contains(word.box), qPrintable(word.text));
}

}  // namespace

// Printing is tested at two levels. Some tests call printToPdf, which hands the controller a PDF
// printer and shows no dialog, while the others open the real dialogs and work their controls from
// a whenModal handler. Either way the result is judged from the PDF read back or from the state
// left in the controller and settings.
class PrintTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<Frame>(); }
    void cleanup() { fixture.reset(); }

    void theCollectionPrintsToPdfOnPagesOfThePaperWithMarginsAndNoCompositionSplit_data();
    void theCollectionPrintsToPdfOnPagesOfThePaperWithMarginsAndNoCompositionSplit();
    void aCompositionLongerThanAPageGoesOnBetweenLines();
    void theCurrentCompositionAlone();
    void printFromTheMenuAsksWhatToPrint();
    void theCompositionsSelectedInTheList();
    void printPreviewShowsThePagesAndOffersRangeAndPaper();

private:
    // Fetched anew on each call, since every test has its own frame and with it its own
    // controller.
    PrintController& controller() { return *fixture->frame().printController(); }
    // Prints the range to a file in the fixture's directory and returns its path. The page count
    // the controller reports is left in pages, to be compared with what the PDF holds.
    QString printToPdf(PrintController::Range range, const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        controller().setUpPrinter(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = fixture->path(name);
        printer.setOutputFileName(path);
        pages = controller().printTo(printer, range);
        return path;
    }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        CVelmoraView* list = fixture->frame().listView();
        // visualRect gives viewport coordinates, which is why the click below goes to the viewport
        // and not to the list itself.
        const QPoint at = list->visualRect(list->model()->index(row, 2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
    }
    std::unique_ptr<Frame> fixture;
    int pages = 0;
};

void PrintTest::theCollectionPrintsToPdfOnPagesOfThePaperWithMarginsAndNoCompositionSplit_data() {
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QSizeF>("size");
    // Sizes are in points, 72 to the inch: A4 is 210 by 297 mm, and Letter at 8.5 by 11 inches
    // gives 612 by 792.
    QTest::newRow("a4") << QStringLiteral("a4") << QSizeF(595.28, 841.89);
    QTest::newRow("letter") << QStringLiteral("letter") << QSizeF(612, 792);
}

void PrintTest::theCollectionPrintsToPdfOnPagesOfThePaperWithMarginsAndNoCompositionSplit() {
    QFETCH(QString, paper);
    QFETCH(QSizeF, size);
    // Stored before printing, because the paper reaches the printer through the settings and not
    // through an argument.
    fixture->settings().setValue(QStringLiteral("Printing/Paper"), paper);
    fixture->openCollection(collection(), QStringLiteral("peals.cmp"));
    const QString path = printToPdf(PrintController::Range::Collection, QStringLiteral("p.pdf"));
    QCOMPARE(ui_testing::qpdfProblems(path), QString());
    const auto read = pdfPages(path);
    QCOMPARE(read.size(), pages);
    // Fewer pages than the 14 compositions means that some share a page, and at least three means
    // that page breaks really occur.
    QVERIFY(read.size() >= 3 && read.size() < 14);
    for (int p = 0; p < read.size(); ++p) {
        QVERIFY(qAbs(read[p].size.width() - size.width()) < 1);
        QVERIFY(qAbs(read[p].size.height() - size.height()) < 1);
        checkMargins(read[p]);
        const QString text = read[p].text();
        QVERIFY(text.contains(QStringLiteral("peals.cmp")));
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(read.size())),
                 qPrintable(text));
    }
    // Several to a page, and each on one page: its first and last lines together.
    for (int i = 0; i < 14; ++i) {
        const QString first = QStringLiteral("c%1r1").arg(i);
        // The last line number follows the formula in collection(): for i = 3 the lines run from
        // c3r1 to c3r20.
        const QString last = QStringLiteral("c%1r%2").arg(i).arg(14 + 2 * i);
        QCOMPARE(pagesWith(read, first), 1);
        // On every page both lines are present or both are absent. The space after the first keeps
        // "c3r1" from matching "c3r10"; the last needs none, being the highest number of its
        // composition.
        for (const auto& page : read)
            QCOMPARE(page.text().contains(first + ' '), page.text().contains(last));
    }
}

void PrintTest::aCompositionLongerThanAPageGoesOnBetweenLines() {
    fixture->openCollection(textRecord(1, "a", 5) + textRecord(2, "long", 150) +
                            textRecord(3, "b", 3));
    const QString path = printToPdf(PrintController::Range::Collection, QStringLiteral("l.pdf"));
    QCOMPARE(ui_testing::qpdfProblems(path), QString());
    const auto read = pdfPages(path);
    QVERIFY(read.size() >= 3);
    // It starts a page of its own, every line shows once and whole, within the margins.
    QVERIFY(!read[0].text().contains(QStringLiteral("longr1")));
    // The space makes this the first line itself, not longr10 or longr100. The check on the first
    // page leaves it out, so it rules those out as well.
    QVERIFY(read[1].text().contains(QStringLiteral("longr1 ")));
    // A line lost at a page break would give 0 here, and one repeated on the next page would give
    // 2.
    for (int i = 1; i <= 150; ++i) QCOMPARE(pagesWith(read, QStringLiteral("longr%1").arg(i)), 1);
    for (const auto& page : read) checkMargins(page);
    // What follows shares its last page.
    QVERIFY(read.back().text().contains(QStringLiteral("longr150")));
    // The short composition after the long one goes into the space left on the page and does not
    // start a new one.
    QVERIFY(read.back().text().contains(QStringLiteral("br3")));
}

void PrintTest::theCurrentCompositionAlone() {
    fixture->openCollection(collection());
    // Positions count from 0, so this is c5, and its neighbours c4 and c6 are the ones that must
    // not appear.
    fixture->frame().doc().goTo(5);
    const QString path = printToPdf(PrintController::Range::Current, QStringLiteral("c.pdf"));
    const auto read = pdfPages(path);
    QCOMPARE(read.size(), 1);
    QVERIFY(read[0].text().contains(QStringLiteral("c5r1")));
    QVERIFY(!read[0].text().contains(QStringLiteral("c4r1")));
    QVERIFY(!read[0].text().contains(QStringLiteral("c6r1")));
}

void PrintTest::printFromTheMenuAsksWhatToPrint() {
    fixture->openCollection(collection());
    fixture->frame().doc().goTo(2);
    QAction* print = fixture->frame().action(command::FilePrint);
    QVERIFY(print != nullptr);
    QCOMPARE(print->text(), QStringLiteral("&Print...\tCtrl+P"));
    const QString path = fixture->path(QStringLiteral("menu.pdf"));
    QString title;
    QStringList tabs;
    // Queued before the key press, since the dialog holds up keyClick until it closes. By the time
    // the title is compared, the handler has filled in title and tabs.
    whenModal<QPrintDialog>([&](QPrintDialog* dialog) {
        title = dialog->windowTitle();
        for (QTabWidget* widget : dialog->findChildren<QTabWidget*>())
            for (int i = 0; i < widget->count(); ++i) tabs << widget->tabText(i);
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            if (radio->text() == QLatin1String("Current composition")) radio->click();
        // Without a print server the dialog offers printing to a PDF file, named here.
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file != nullptr);
        file->setText(path);
        dialog->accept();
    });
    // A shortcut is delivered only in the active window.
    fixture->frame().activateWindow();
    QTest::keyClick(fixture->frame().listView(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("Print"));
    QVERIFY2(tabs.contains(QStringLiteral("Compositions")), qPrintable(tabs.join(',')));
    QTRY_VERIFY(QFile::exists(path));
    const auto read = pdfPages(path);
    QCOMPARE(read.size(), 1);
    QVERIFY(read[0].text().contains(QStringLiteral("c2r1")));
    // The choice made in the dialog must reach the controller, not just the pages of this one job.
    QCOMPARE(controller().range(), PrintController::Range::Current);
}

// Selected in the list with Ctrl+click, three compositions print alone through the print
// dialog, which counts them; with none selected it does not offer the choice.
void PrintTest::theCompositionsSelectedInTheList() {
    fixture->openCollection(collection());
    // The plain click selects row 1 alone and each Ctrl+click adds a row. Row 5 is clicked last,
    // out of order, which makes it the current composition checked further down.
    click(1);
    click(9, Qt::ControlModifier);
    click(5, Qt::ControlModifier);
    const QString path = fixture->path(QStringLiteral("selected.pdf"));
    // Opens the print dialog with Ctrl+P, clicks the choice with exactly this text and tells
    // whether it was there and enabled. Only with accept set does it name the output file and
    // print.
    const auto choose = [&](const QString& text, bool accept) {
        bool enabled = false;
        bool found = false;
        whenModal<QPrintDialog>([&, text, accept](QPrintDialog* dialog) {
            for (QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
                if (radio->text() != text) continue;
                found = true;
                enabled = radio->isEnabled();
                radio->click();
            }
            if (!accept) return;
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(file != nullptr);
            file->setText(path);
            dialog->accept();
        });
        // Without a window manager the window is not active again after a dialog.
        QApplication::setActiveWindow(&fixture->frame());
        QTest::keyClick(fixture->frame().listView(), Qt::Key_P, Qt::ControlModifier);
        // Both flags are settled here, because keyClick returns after the dialog has closed. A
        // missing choice and a disabled one give the same false.
        return found && enabled;
    };
    QVERIFY(choose(QStringLiteral("Selected compositions (3)"), true));
    QTRY_VERIFY(QFile::exists(path));
    QCOMPARE(controller().range(), PrintController::Range::Selected);
    QCOMPARE(ui_testing::qpdfProblems(path), QString());
    const auto read = pdfPages(path);
    QVERIFY(!read.isEmpty());
    for (int i = 0; i < 14; ++i) {
        // Each selected composition must start on exactly one page, and the other eleven must
        // leave no trace.
        const bool selected = i == 1 || i == 5 || i == 9;
        QCOMPARE(pagesWith(read, QStringLiteral("c%1r1").arg(i)), selected ? 1 : 0);
    }
    // The current composition is among them, and the list still shows it.
    QCOMPARE(fixture->frame().doc().currentPosition(), 5u);

    // Ctrl+click on a selected row takes it out again, so row 1 alone remains and the count falls
    // from 3 to 1.
    click(5, Qt::ControlModifier);
    click(9, Qt::ControlModifier);
    QVERIFY(choose(QStringLiteral("Selected compositions (1)"), false));
    // This removes the last selected row, after which the choice must be absent or disabled.
    click(1, Qt::ControlModifier);
    QVERIFY(!choose(QStringLiteral("Selected compositions (0)"), false));
}

void PrintTest::printPreviewShowsThePagesAndOffersRangeAndPaper() {
    // The example collection, its Other composition proved by the example script.
    const QString previous = QDir::currentPath();
    // The working directory belongs to the whole process, so the old one is kept and put back
    // after the preview. The script is copied into the new one before the collection is opened.
    QDir::setCurrent(fixture->path(QString()));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_EXAMPLES "/vmprove.sh"),
                        fixture->path(QStringLiteral("vmprove.sh"))));
    QVERIFY(fixture->frame().openFile(QStringLiteral(VELMORA_EXAMPLES "/collection.cmp")));
    QStringList ranges;
    bool letterChosen = false;
    whenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Preview"));
        auto* range = dialog->findChild<QComboBox*>(QStringLiteral("range"));
        auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("paper"));
        QVERIFY(range != nullptr && paper != nullptr);
        for (int i = 0; i < range->count(); ++i) ranges << range->itemText(i);
        dialog->resize(1000, 1000);
        // Lets the event loop run, so that the dialog is laid out and painted at its new size
        // before the screenshot.
        QTest::qWait(100);
        ui_testing::saveScreenshot(dialog, QStringLiteral("issue15-print-preview"));
        // The entry is found by its stored value, not its visible label, and the same value is
        // expected in the settings at the end.
        paper->setCurrentIndex(paper->findData(QStringLiteral("letter")));
        letterChosen = true;
        // Closing the preview by rejecting it must not undo the choice of paper.
        dialog->reject();
    });
    fixture->frame().runCommand(command::FilePrintPreview);
    QDir::setCurrent(previous);
    // A failed QVERIFY inside the handler leaves only the handler, so this flag shows that it ran
    // through to the choice of paper.
    QVERIFY(letterChosen);
    // Nothing is selected in the list here, and the preview's label carries no count, unlike the
    // one in the print dialog.
    QCOMPARE(ranges,
             (QStringList{"Current composition", "Selected compositions", "Whole collection"}));
    QCOMPARE(fixture->settings().value(QStringLiteral("Printing/Paper")).toString(),
             QStringLiteral("letter"));
}

// Creates the QApplication that the widgets need and runs every private slot listed in the class.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
