/*
 * Drives the main window by key presses, menu commands and the dialogs they open, then compares
 * what it shows with the document behind it. A new Frame is built before each test and dropped
 * after it, so windows and collections do not carry over. A modal dialog blocks the call that
 * opens it, so a test first gives whenModal the answer and only then triggers the command. The
 * collections of collectionOf(n) hold surnames c0, c1 and so on, which lets surnames() show an
 * order as one string. What must survive the window is read back from saved files, or from a
 * second window or program over the same settings.
 */
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "collection/notation_help.h"
#include "model/comp.h"
#include "output/stream.h"
#include "touch/music_list.h"
#include "ui/comp_dlg.h"
#include "ui/comp_view.h"
#include "ui/help_dlg.h"
#include "ui/velmora_view.h"
#include "ui_test_support.h"

using ui_testing::Frame;
using ui_testing::whenModal;

namespace {

// The items of a menu, "-" for a separator, submenus in brackets after their item.
QStringList menuItems(const QMenu* menu) {
    // Hidden items are left out, so the list is what a user sees. Texts keep their ampersand and
    // the shortcut after the tab, as in "&New\tCtrl+N".
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        if (action->isSeparator()) {
            items << QStringLiteral("-");
            continue;
        }
        items << action->text();
        // A submenu becomes one further entry, built by the same function: "&Export" is followed
        // by "[&Text,&XML,X&HTML,&PDF,&EPS]".
        if (action->menu() != nullptr)
            items << QStringLiteral("[") + menuItems(action->menu()).join(',') + "]";
    }
    return items;
}

// The title has to match with its ampersand, as in "&File". An unknown title gives null, which
// menuItems does not check for.
QMenu* menuNamed(const QMenuBar* bar, const QString& title) {
    for (QAction* action : bar->actions())
        if (action->text() == title) return action->menu();
    return nullptr;
}

// Writes the composition through its own output() in the text form, to give the copy test
// something to hold the clipboard against.
std::string textForm(Comp& comp) {
    std::ostringstream text;
    Stream out(text);
    comp.output(out, FormText);
    return text.str();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each row of a test
    // with data, so every row starts from a new window too.
    void init() { fixture = std::make_unique<Frame>(); }
    void cleanup() { fixture.reset(); }

    void captionNamesTheCollectionAndShowsUnsavedChanges();
    void menusHoldEveryItemWithItsAccessKeyAndShortcutText();
    void keysMoveThroughTheCollection_data();
    void keysMoveThroughTheCollection();
    void altKeysMoveTheCurrentComposition_data();
    void altKeysMoveTheCurrentComposition();
    void insertDeleteAndEditFromTheKeyboard();
    void functionKeySixSwitchesPanes();
    void keysReachTheWindowAgainWhenADialogCloses();
    void copyPutsTheTextFormOnTheClipboard();
    void closingAModifiedCollectionAsksToSave();
    void saveWritesTheCollectionAndClearsTheModifiedMark();
    void aFileThatCannotBeReadKeepsTheCollection();
    void failedSaveSaysWhyAndKeepsTheChanges();
    void messagesShowNamesThatLookLikeMarkupAsTheyAre();
    void recentFilesAreKeptInTheSettings();
    void theLastCollectionOpensAgainAtStart();
    void exportsAskForTheirFileAndWriteIt();
    void importAppendsTheFilesChosenInTheOpenDialog();
    void commandSummaryFromTheHelpMenuKeepsItsChoice();
    void everyRadioButtonShowsTheSummaryOfItsKind();
    void musicCommandLoadsTheMusicFileAndTheProofCountsIt();
    void aboutBoxShowsTheVersion();
    void busyCursorNestsAndNeverRestoresTooOften();

private:
    CCompFrame& frame() { return fixture->frame(); }
    CVelmoraDoc& doc() { return fixture->frame().doc(); }
    // A key pressed in the main window. The offscreen platform does not give the window
    // back its activation when a dialog closes, as a window manager would.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Activated only when needed. The comparison afterwards makes a failed activation show
        // here and not as a key that seems to do nothing.
        if (QApplication::activeWindow() != &frame()) {
            QApplication::setActiveWindow(&frame());
            QCOMPARE(QApplication::activeWindow(), &frame());
        }
        // Sent to the list whichever pane has the focus. Tests of the other pane, or of where the
        // focus went, call QTest::keyClick themselves.
        QTest::keyClick(frame().listView(), static_cast<Qt::Key>(key), modifiers);
    }
    std::unique_ptr<Frame> fixture;
};

void MainWindowTest::captionNamesTheCollectionAndShowsUnsavedChanges() {
    // The window handle's title is the finished caption. windowTitle() would still hold Qt's [*]
    // placeholder, as later tests that read it show.
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("Comp - Velmora"));
    fixture->openCollection(ui_testing::collectionOf(3), QStringLiteral("peals.cmp"));
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("peals.cmp - Velmora"));
    QCOMPARE(doc().count(), 3u);
    // Alt+Down moves the current composition, the shortest way to a modified collection; most
    // tests of saving below begin with it.
    press(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(frame().isWindowModified());
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("peals.cmp* - Velmora"));

    // Brackets and a star in the file's name are part of the name.
    frame().setModified(false);
    // The modified mark was cleared first, so opening raises no question about saving. Qt takes
    // [*] in a window title as the place of the modified star, so a file name holding those
    // characters has to be kept apart from the placeholder.
    fixture->openCollection(ui_testing::collectionOf(2), QStringLiteral("a[*]b.cmp"));
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("a[*]b.cmp - Velmora"));
    press(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("a[*]b.cmp* - Velmora"));
}

void MainWindowTest::menusHoldEveryItemWithItsAccessKeyAndShortcutText() {
    const QMenuBar* bar = frame().menuBar();
    QStringList titles;
    for (const QAction* action : bar->actions()) titles << action->text();
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Move", "&Composition", "&Help"}));

    QCOMPARE(menuItems(menuNamed(bar, "&File")),
             (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "-",
                          "&Import", "&Export", "[&Text,&XML,X&HTML,&PDF,&EPS]", "&Music", "-",
                          "&Print...\tCtrl+P", "Print Pre&view...", "-", "Recent File",
                          "Open &Last Collection at Start", "-", "E&xit"}));
    // With no file opened yet, the Recent File entry only holds the place and cannot be chosen.
    QVERIFY(!frame().action(command::FileRecent)->isEnabled());
    QCOMPARE(menuItems(menuNamed(bar, "&Edit")), (QStringList{"&Undo", "&Redo"}));
    QCOMPARE(menuItems(menuNamed(bar, "&View")),
             (QStringList{"&Find...", "Collection &Order", "-", "&Prove All", "&Stop Proving"}));
    QCOMPARE(menuItems(menuNamed(bar, "&Move")),
             (QStringList{"&Up", "&Down", "Page U&p", "Page Dow&n", "&Home", "&End"}));
    QCOMPARE(menuItems(menuNamed(bar, "&Composition")),
             (QStringList{"&New\tIns", "&Edit\tF2", "&Delete\tDel", "&Up\tAlt+Up", "Dow&n\tAlt+Dn",
                          "Page U&p\tAlt+Pg Up", "Page D&n\tAlt+Pg Dn", "&Copy\tCtrl+C", "&Sort"}));
    QCOMPARE(menuItems(menuNamed(bar, "&Help")),
             (QStringList{"&About Velmora", "&Command Summary"}));

    // Menu items run their commands: Move End, then Composition Up.
    fixture->openCollection(ui_testing::collectionOf(4));
    // Positions count from 0, so the end of four is 3. Moving c3 up swaps it with c2.
    frame().action(command::MoveEnd)->trigger();
    QCOMPARE(doc().currentPosition(), 3u);
    frame().action(command::CompositionUp)->trigger();
    QCOMPARE(fixture->surnames(), std::string("c0 c1 c3 c2"));
}

void MainWindowTest::keysMoveThroughTheCollection_data() {
    // Where the keys end: offset + pages * the rows in view, within the 200 compositions.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("offset");
    // Twenty presses pass the end of 200 compositions once a page holds ten rows: 20 x 10 = 200.
    const QList<int> pageDowns(20, Qt::Key_PageDown);
    QTest::newRow("Up at the first stays") << QList<int>{Qt::Key_Up} << 0 << 0;
    QTest::newRow("Down, Down, Up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 0 << 1;
    QTest::newRow("Page Down twice") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << 2 << 0;
    QTest::newRow("Page Down stops at the last") << pageDowns << 0 << 199;
    // The page count is -1 because the move goes back from the last: with 20 rows in view it ends
    // at 199 - 20 = 179.
    QTest::newRow("End, Page Up") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << -1 << 199;
    // Two rows down is less than a page, so Page Up would land before the first and is held at 0.
    QTest::newRow("Page Up stops at the first")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_PageUp} << 0 << 0;
    QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << 0;
    QTest::newRow("Down at the last stays") << QList<int>{Qt::Key_End, Qt::Key_Down} << 0 << 199;
}

void MainWindowTest::keysMoveThroughTheCollection() {
    QFETCH(QList<int>, keys);
    QFETCH(int, pages);
    QFETCH(int, offset);
    fixture->openCollection(ui_testing::collectionOf(200));
    // Page Up and Page Down move by the rows the list shows at once.
    const int page = frame().listView()->rowsPerPage();
    // Below 60 rows two pages come to 118 at most, short of the last composition, so the clamp
    // below cannot cover up a wrong step in that row.
    QVERIFY(page > 5 && page < 60);
    for (int key : keys) press(key);
    // With 20 rows in view, Page Down twice gives 0 + 2 x 20 = 40.
    const auto position = static_cast<unsigned>(std::clamp(offset + pages * page, 0, 199));
    QCOMPARE(doc().currentPosition(), position);
    // Each surname carries its index, so this shows that the composition itself is the right one,
    // not just the number.
    QCOMPARE(doc().currentComp()->surname, "c" + std::to_string(position));
    // The list's own current row has to follow the document.
    QCOMPARE(frame().listView()->currentIndex().row(), static_cast<int>(position));
    // Moving is not a change to the collection.
    QVERIFY(!frame().isWindowModified());
}

void MainWindowTest::altKeysMoveTheCurrentComposition_data() {
    QTest::addColumn<QList<int>>("keys");  // each moved with Alt held
    QTest::addColumn<unsigned>("start");
    QTest::addColumn<unsigned>("position");
    QTest::addColumn<QString>("order");
    // The composition moved is the one at start: c1 changes places with c2 and stays current at
    // its new position 2.
    QTest::newRow("Alt+Down") << QList<int>{Qt::Key_Down} << 1u << 2u << "c0 c2 c1 c3 c4";
    QTest::newRow("Alt+Up") << QList<int>{Qt::Key_Up} << 1u << 0u << "c1 c0 c2 c3 c4";
    // At either end the move has nowhere to go: order and position stay, and the test then expects
    // no modified mark.
    QTest::newRow("Alt+Up at the first") << QList<int>{Qt::Key_Up} << 0u << 0u << "c0 c1 c2 c3 c4";
    QTest::newRow("Alt+Down at the last")
        << QList<int>{Qt::Key_Down} << 4u << 4u << "c0 c1 c2 c3 c4";
    // Five compositions are fewer than a page, so a move by a page goes right to the end: c1
    // travels from 1 to 4 and the others close up.
    QTest::newRow("Alt+Page Down") << QList<int>{Qt::Key_PageDown} << 1u << 4u << "c0 c2 c3 c4 c1";
    QTest::newRow("Alt+Page Up") << QList<int>{Qt::Key_PageUp} << 3u << 0u << "c3 c0 c1 c2 c4";
    QTest::newRow("Alt+Home") << QList<int>{Qt::Key_Home} << 2u << 0u << "c2 c0 c1 c3 c4";
    QTest::newRow("Alt+End") << QList<int>{Qt::Key_End} << 2u << 4u << "c0 c1 c3 c4 c2";
    // The second key moves the same composition on, which works only if it stayed current after
    // the first: c0 goes from 0 to 1 to 2.
    QTest::newRow("Alt+Down twice")
        << QList<int>{Qt::Key_Down, Qt::Key_Down} << 0u << 2u << "c1 c2 c0 c3 c4";
}

void MainWindowTest::altKeysMoveTheCurrentComposition() {
    QFETCH(QList<int>, keys);
    QFETCH(unsigned, start);
    QFETCH(unsigned, position);
    QFETCH(QString, order);
    fixture->openCollection(ui_testing::collectionOf(5));
    // Only chooses the composition; a mark of change found at the end must come from the keys.
    doc().goTo(start);
    for (int key : keys) press(key, Qt::AltModifier);
    QCOMPARE(QString::fromStdString(fixture->surnames()), order);
    QCOMPARE(doc().currentPosition(), position);
    // The name at the expected position of the expected order is that of the composition moved:
    // for Alt+Down the third name, c1.
    QCOMPARE(doc().currentComp()->surname,
             std::string(order.split(' ')[static_cast<int>(position)].toLatin1()));
    // A move to where the composition stands changes nothing.
    QCOMPARE(frame().isWindowModified(), order != QStringLiteral("c0 c1 c2 c3 c4"));
}

void MainWindowTest::insertDeleteAndEditFromTheKeyboard() {
    fixture->openCollection(ui_testing::collectionOf(3));
    // Insert edits a new composition; cancelled, nothing is added.
    bool dialogShown = false;
    // The flag is needed because a key that opened nothing would also leave the collection as it
    // was, and the checks below would pass.
    whenModal<CCompDlg>([&](CCompDlg* dialog) {
        dialogShown = true;
        QTest::keyClicks(dialog->surnameEdit(), "Gone");
        dialog->cancelButton()->click();
    });
    press(Qt::Key_Insert);
    QVERIFY(dialogShown);
    QCOMPARE(doc().count(), 3u);
    QVERIFY(!frame().isWindowModified());
    // Confirmed, it goes at the end and is current.
    whenModal<CCompDlg>([](CCompDlg* dialog) { dialog->okButton()->click(); });
    press(Qt::Key_Insert);
    // The new composition is the fourth, at position 3, and F2 below edits it.
    QCOMPARE(doc().count(), 4u);
    QCOMPARE(doc().currentPosition(), 3u);
    QVERIFY(frame().isWindowModified());

    // F2 edits the current composition.
    whenModal<CCompDlg>([](CCompDlg* dialog) {
        QTest::keyClicks(dialog->surnameEdit(), "Newman");
        // Return in the line edit reaches the dialog's default button.
        QTest::keyClick(dialog->surnameEdit(), Qt::Key_Return);  // presses OK
    });
    press(Qt::Key_F2);
    QCOMPARE(doc().currentComp()->surname, std::string("Newman"));
    fixture->paint();
    QCOMPARE(frame().listView()->model()->rowCount(), 4);

    // Delete removes it; the new last one becomes current.
    press(Qt::Key_Delete);
    // Position 3 no longer exists with three left, so the current position falls back to 2.
    QCOMPARE(fixture->surnames(), std::string("c0 c1 c2"));
    QCOMPARE(doc().currentPosition(), 2u);
}

void MainWindowTest::functionKeySixSwitchesPanes() {
    frame().listView()->setFocus();
    // Focus arrives through the event loop and needs an active window, so each change of pane is
    // polled for.
    QTRY_VERIFY(frame().listView()->hasFocus());
    press(Qt::Key_F6);
    QTRY_VERIFY(frame().compView()->hasFocus());
    // Sent to the composition view directly, since press() would give the key to the list.
    QTest::keyClick(frame().compView(), Qt::Key_F6, Qt::ShiftModifier);
    QTRY_VERIFY(frame().listView()->hasFocus());
    // The collection's keys work from either pane.
    fixture->openCollection(ui_testing::collectionOf(3));
    press(Qt::Key_F6);
    QTRY_VERIFY(frame().compView()->hasFocus());
    // Down is pressed in the composition view and yet moves the document from 0 to 1.
    QTest::keyClick(frame().compView(), Qt::Key_Down);
    QCOMPARE(doc().currentPosition(), 1u);
}

void MainWindowTest::keysReachTheWindowAgainWhenADialogCloses() {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // A key of 0 marks a case without a shortcut, which is started through its menu action
    // instead.
    const Case cases[] = {
        {"Figures (F2)", Qt::Key_F2, Qt::NoModifier},
        {"open dialog (Ctrl+O)", Qt::Key_O, Qt::ControlModifier},
        {"save dialog (Save As)", 0, Qt::NoModifier},
    };
    fixture->openCollection(ui_testing::collectionOf(20));
    for (const Case& each : cases) {
        // Back to the first each round, so that one Down ends at 1 whichever dialog came before.
        doc().goTo(0);
        // Asks for any QDialog, since the three cases open dialogs of different classes, and
        // refuses it, so no case changes the collection.
        whenModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
        if (each.key != 0)
            press(each.key, each.modifiers);
        else
            frame().action(command::FileSaveAs)->trigger();
        // The command has returned, so its dialog must be closed by now.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // Keys go to the main window again without a click into it.
        QTRY_VERIFY2(QApplication::activeWindow() == &frame(), each.name);
        // Not through press(), which would activate the window itself and so hide the very thing
        // under test.
        QTest::keyClick(frame().listView(), Qt::Key_Down);
        QVERIFY2(doc().currentPosition() == 1u, each.name);
    }
    // The same after the message about a start-up file that does not open.
    whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    // The missing file brings up a message box, for which the answer was arranged just before.
    fixture->app().openAtStartUp(fixture->path(QStringLiteral("missing.cmp")));
    QTRY_VERIFY(QApplication::activeWindow() == &frame());

    // The Command Summary window keeps the keyboard it was given.
    frame().action(command::CommandSummary)->trigger();
    // This window is not modal: trigger() returns with it still open, and it keeps the activation
    // until it is hidden.
    QTRY_VERIFY(QApplication::activeWindow() == frame().commandSummary());
    frame().commandSummary()->hide();
}

void MainWindowTest::copyPutsTheTextFormOnTheClipboard() {
    // A known text put there first makes a copy that did nothing visible.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // An empty collection copies nothing.
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // The first composition's figures hold a line break, so the copy is tried on text of more than
    // one line.
    fixture->openCollection(
        "p4|a1|t0S11|cSmith|fFirst line\n\\=blue line\n|xnot shown||p0|a2|t0S11|cJones|f1 2 3||");
    press(Qt::Key_C, Qt::ControlModifier);
    // Taken from the document's own output, so the test does not fix the layout. The check for
    // "First line" below makes sure that the two are not merely equal and empty.
    const std::string expected = textForm(*doc().currentComp());
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), expected);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("First line\n")));
}

void MainWindowTest::closingAModifiedCollectionAsksToSave() {
    fixture->openCollection(ui_testing::collectionOf(3), QStringLiteral("asked.cmp"));
    press(Qt::Key_Down, Qt::AltModifier);

    QString question;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        // Kept and compared once the box has closed: a failing QCOMPARE inside the lambda would
        // leave the lambda only, not the test.
        question = box->text();
        // Cancel gives up the whole command, so the three compositions and the modified mark must
        // still be there.
        box->button(QMessageBox::Cancel)->click();
    });
    press(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(question, QStringLiteral("Save changes to asked.cmp?"));
    QCOMPARE(doc().count(), 3u);
    QVERIFY(frame().isWindowModified());

    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    frame().action(command::FileNew)->trigger();
    QCOMPARE(doc().count(), 0u);
    QVERIFY(!frame().isWindowModified());
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("Comp - Velmora"));
    // The file on disc kept its old order.
    QFile file(fixture->path("asked.cmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Discard must not write: the file still holds byte for byte what openCollection put there.
    QCOMPARE(file.readAll().toStdString(), ui_testing::collectionOf(3));

    // Opening the same file again after saving it shows what was saved, not what it held.
    fixture->openCollection(ui_testing::collectionOf(3), QStringLiteral("again.cmp"));
    press(Qt::Key_Down, Qt::AltModifier);
    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Save)->click(); });
    // The question comes while the file about to be read is the one still unsaved. Saving has to
    // be finished before reading starts, or the old order c0 c1 c2 would come back.
    QVERIFY(frame().openFile(fixture->path(QStringLiteral("again.cmp"))));
    QCOMPARE(fixture->surnames(), std::string("c1 c0 c2"));
    QVERIFY(!frame().isWindowModified());

    // Exit asks too; Cancel keeps the window open.
    fixture->openCollection(ui_testing::collectionOf(2));
    press(Qt::Key_Down, Qt::AltModifier);
    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    // Exit asks the same question, and after Cancel the trigger returns to a window still on
    // screen.
    frame().action(command::AppExit)->trigger();
    QVERIFY(frame().isVisible());
}

void MainWindowTest::saveWritesTheCollectionAndClearsTheModifiedMark() {
    fixture->openCollection(ui_testing::collectionOf(3), QStringLiteral("saved.cmp"));
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!frame().isWindowModified());
    QFile file(fixture->path("saved.cmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The document's own save() gives the expected bytes; the file must match them exactly.
    std::ostringstream expected;
    doc().save(expected);
    QCOMPARE(file.readAll().toStdString(), expected.str());
    // The field letter c runs straight into the surname c1, hence "cc1|". Its place before c0
    // shows that the moved order was written, which the comparison with save() alone would not.
    QVERIFY(expected.str().find("cc1|") < expected.str().find("cc0|"));

    // Save As on a new collection goes through the file dialog, which adds the extension.
    frame().action(command::FileNew)->trigger();
    whenModal<CCompDlg>([](CCompDlg* dialog) { dialog->okButton()->click(); });
    press(Qt::Key_Insert);
    QStringList filters;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // The name is given without an extension; the file found below is fresh.cmp.
        ui_testing::chooseFile(dialog, fixture->path("fresh"));
    });
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(filters, (QStringList{"Collections (*.cmp)", "All files (*)"}));
    QVERIFY(QFile::exists(fixture->path("fresh.cmp")));
    // Saving under a new name also gives the window that name and leaves no star.
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("fresh.cmp - Velmora"));
}

void MainWindowTest::aFileThatCannotBeReadKeepsTheCollection() {
    fixture->openCollection(ui_testing::collectionOf(3));
    QString message;
    QString caption;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        caption = box->windowTitle();
        box->accept();
    });
    // A failure is told twice: to the user by the message, to the caller by the result false.
    QVERIFY(!frame().openFile(fixture->path("missing.cmp")));
    // Message boxes go by the program's one name.
    QCOMPARE(caption, QStringLiteral("Velmora"));
    QVERIFY2(message.contains(QStringLiteral("missing.cmp")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("No such file")), qPrintable(message));
    QCOMPARE(doc().count(), 3u);
    // The caption still names the collection that was open, test.cmp, the name openCollection uses
    // when it is given none.
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("test.cmp - Velmora"));

    // Named at start-up, a file that cannot be read leaves the new, empty collection.
    Frame started;
    whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    started.app().openAtStartUp(fixture->path("missing.cmp"));
    QCOMPARE(started.frame().doc().count(), 0u);
    // Read from windowTitle(), so the [*] placeholder is still in it, unlike in the window
    // handle's title.
    QCOMPARE(started.frame().windowTitle(), QStringLiteral("Comp[*] - Velmora"));
    // The same program can still open a file after the failure, and no question comes up since the
    // empty collection is unmodified.
    started.app().openAtStartUp(fixture->writeFile("start.cmp", ui_testing::collectionOf(2)));
    QCOMPARE(started.frame().doc().count(), 2u);

    // A folder is no collection either.
    whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    // A path that exists but is a folder must fail like a missing file and leave the three
    // compositions alone.
    QVERIFY(!frame().openFile(fixture->path(".")));
    QCOMPARE(doc().count(), 3u);
}

void MainWindowTest::failedSaveSaysWhyAndKeepsTheChanges() {
    fixture->openCollection(ui_testing::collectionOf(2));
    press(Qt::Key_Down, Qt::AltModifier);
    // The folder of the target does not exist, so nothing can be written there.
    QString message;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    QVERIFY(!frame().saveFile(fixture->path("no-such-folder/out.cmp")));
    QVERIFY2(message.startsWith(QStringLiteral("Cannot save")), qPrintable(message));
    QVERIFY(frame().isWindowModified());
    // The target's name is not taken over by a failed save: the window goes on as test.cmp, still
    // starred.
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("test.cmp* - Velmora"));
}

void MainWindowTest::messagesShowNamesThatLookLikeMarkupAsTheyAre() {
    fixture->openCollection(ui_testing::collectionOf(2), QStringLiteral("<u>m.cmp"));
    press(Qt::Key_Down, Qt::AltModifier);
    // The format starts as AutoText, which is not the expected one, so a box that never came up
    // fails the last check.
    struct Shown {
        QString text;
        Qt::TextFormat format = Qt::AutoText;
    };
    // Both values are captured by copy because the action runs after expect() has returned and its
    // parameters are gone. The pointer stays good: it leads to a local of the test, which outlives
    // the boxes.
    const auto expect = [](Shown* shown, QMessageBox::StandardButton button) {
        whenModal<QMessageBox>([shown, button](QMessageBox* box) {
            shown->text = box->text();
            shown->format = box->textFormat();
            box->button(button)->click();
        });
    };
    Shown openFailed, saveFailed, message, prompt;
    expect(&openFailed, QMessageBox::Ok);
    QVERIFY(!frame().openFile(fixture->path("<i>x.cmp")));
    expect(&saveFailed, QMessageBox::Ok);
    QVERIFY(!frame().saveFile(fixture->path("<b>no</b>/out.cmp")));
    expect(&message, QMessageBox::Ok);
    frame().showMessage("<b>bold</b> text");
    // Cancel, so that New is given up and the collection stays.
    expect(&prompt, QMessageBox::Cancel);
    frame().action(command::FileNew)->trigger();

    QVERIFY2(openFailed.text.contains(QStringLiteral("<i>x.cmp")), qPrintable(openFailed.text));
    QVERIFY2(saveFailed.text.contains(QStringLiteral("<b>no</b>")), qPrintable(saveFailed.text));
    QCOMPARE(message.text, QStringLiteral("<b>bold</b> text"));
    QCOMPARE(prompt.text, QStringLiteral("Save changes to <u>m.cmp?"));
    // text() returns the same string however the box draws it, so the texts above prove only half.
    // With AutoText Qt could take the tags for markup; PlainText is what shows them as they are.
    for (const Shown* shown : {&openFailed, &saveFailed, &message, &prompt})
        QVERIFY2(shown->format == Qt::PlainText, qPrintable(shown->text));
}

void MainWindowTest::recentFilesAreKeptInTheSettings() {
    // The number of compositions equals the number in the name, so the count tells later which
    // file was opened.
    for (int i = 1; i <= 5; ++i) {
        fixture->openCollection(ui_testing::collectionOf(i), QStringLiteral("r%1.cmp").arg(i));
    }
    // File is the first menu of the bar.
    QMenu* file = frame().menuBar()->actions().front()->menu();
    QStringList recent;
    // Recent files are the items numbered "&1 ", "&2 " and so on; a digit after the ampersand sets
    // them apart from the commands.
    for (const QString& item : menuItems(file))
        if (item.startsWith('&') && item.at(1).isDigit()) recent << item;
    // Five were opened and four are kept, newest first: r5, r4, r3, r2. The oldest, r1, has
    // dropped out.
    QCOMPARE(recent.size(), 4);
    QVERIFY(recent[0].startsWith(QStringLiteral("&1 ")) &&
            recent[0].endsWith(QStringLiteral("r5.cmp")));
    QVERIFY(recent[3].startsWith(QStringLiteral("&4 ")) &&
            recent[3].endsWith(QStringLiteral("r2.cmp")));
    // The placeholder goes once there are real entries; menuItems leaves out hidden items.
    QVERIFY(!menuItems(file).contains(QStringLiteral("Recent File")));

    // A second window over the same settings offers the same files, and opens them.
    CCompFrame second(fixture->settings());
    // The loop walks a copy of the action list, so the menu may change when the chosen file opens.
    // Third in the order r5, r4, r3, r2 is r3, with its three compositions.
    for (QAction* action : second.menuBar()->actions().front()->menu()->actions()) {
        if (action->isVisible() && action->text().startsWith(QStringLiteral("&3 ")))
            action->trigger();
    }
    QCOMPARE(second.doc().count(), 3u);
    QCOMPARE(second.windowTitle(), QStringLiteral("r3.cmp[*] - Velmora"));
}

void MainWindowTest::theLastCollectionOpensAgainAtStart() {
    fixture->openCollection(ui_testing::collectionOf(3), QStringLiteral("last.cmp"));
    QVERIFY(frame().reopenLastAction()->isChecked());  // on unless turned off
    {
        // Started again without a file named, the program opens it.
        CVelmoraApp again(fixture->settings());
        // An empty name stands for a start without a file named.
        again.openAtStartUp(QString());
        QCOMPARE(again.frame().doc().count(), 3u);
        QCOMPARE(QFileInfo(again.frame().currentFile()).fileName(), QStringLiteral("last.cmp"));
        // A file named wins.
        CVelmoraApp named(fixture->settings());
        named.openAtStartUp(
            fixture->writeFile(QStringLiteral("other.cmp"), ui_testing::collectionOf(1)));
        QCOMPARE(named.frame().doc().count(), 1u);
    }
    // Turned off, and when the last file is gone, it starts with a new collection.
    fixture->openCollection(ui_testing::collectionOf(2), QStringLiteral("last.cmp"));
    // The action is a switch: this turns it off, and the program started next reads that from the
    // shared settings.
    frame().reopenLastAction()->trigger();
    {
        CVelmoraApp off(fixture->settings());
        QVERIFY(!off.frame().reopenLastAction()->isChecked());
        off.openAtStartUp(QString());
        QCOMPARE(off.frame().doc().count(), 0u);
    }
    // Turned on again, so that the empty collection below is due to the missing file and not to
    // the switch.
    frame().reopenLastAction()->trigger();
    QVERIFY(QFile::remove(fixture->path(QStringLiteral("last.cmp"))));
    CVelmoraApp gone(fixture->settings());
    // No answer is arranged for a message box here, unlike for a missing file that was named: a
    // last file that is gone is passed over.
    gone.openAtStartUp(QString());
    QCOMPARE(gone.frame().doc().count(), 0u);
    QVERIFY(gone.frame().currentFile().isEmpty());
}

void MainWindowTest::exportsAskForTheirFileAndWriteIt() {
    struct Case {
        int commandId;
        QString suffix;
        QStringList filters;
        QString written;  // the file the chosen name "out" gives
    };
    // The name chosen is "out" each time. EPS numbers its files by composition, so there the first
    // one, out001.eps, is looked for.
    const Case cases[] = {
        {command::ExportText, "txt", {"Text Files (*.txt)", "All Files (*)"}, "out.txt"},
        {command::ExportXml, "xml", {"XML Files (*.xml)", "All Files (*)"}, "out.xml"},
        {command::ExportXhtml, "htm", {"HTM Files (*.htm)", "All Files (*)"}, "out.htm"},
        {command::ExportPdf, "pdf", {"pdf Files (*.pdf)", "All Files (*)"}, "out.pdf"},
        {command::ExportEps, "eps", {"eps Files (*.eps)", "All Files (*)"}, "out001.eps"},
    };
    // Text compositions keep the lengths they are given, so each has an EPS picture.
    fixture->openCollection("p4|a1|t5040S11|cSmith|fabc||p4|a2|t120S8|cJones|fdef||",
                            QStringLiteral("songs.cmp"));
    for (const Case& each : cases) {
        QString suffix;
        QStringList filters;
        bool confirmsOverwrite = false;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            // Read while the dialog exists and compared after the command has returned.
            suffix = dialog->defaultSuffix();
            filters = dialog->nameFilters();
            // The option is a negative one: unset means that the dialog asks before it overwrites.
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            ui_testing::chooseFile(dialog, fixture->path(QStringLiteral("out")));
        });
        frame().action(each.commandId)->trigger();
        QCOMPARE(suffix, each.suffix);
        QCOMPARE(filters, each.filters);
        QVERIFY(confirmsOverwrite);
        // The size of a missing file is 0, so this covers both that the file exists and that it
        // holds something.
        QVERIFY2(QFileInfo(fixture->path(each.written)).size() > 0, qPrintable(each.written));
    }
    // The page title names the collection as the caption does.
    QFile page(fixture->path(QStringLiteral("out.htm")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("<title>Contents of songs.cmp</title>"));

    // Cancelled, nothing is written.
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    // The earlier export has to go first, or its file would look like one written after the
    // cancel.
    QFile::remove(fixture->path(QStringLiteral("out.txt")));
    frame().action(command::ExportText)->trigger();
    QVERIFY(!QFile::exists(fixture->path(QStringLiteral("out.txt"))));
}

void MainWindowTest::importAppendsTheFilesChosenInTheOpenDialog() {
    // Names and patterns alternate between bars and a double bar ends the list. Only the names
    // appear in the dialog, and the pattern *.* in them comes out as *.
    const std::string filter = "(*.g*)|*.g*|(*.s*)|*.s*|(*.*)|*.*||";
    // Starts as the opposite of what is expected, so the check fails if no dialog appears.
    bool multiple = true;
    QStringList filters;
    QString title;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        multiple = dialog->fileMode() == QFileDialog::ExistingFiles;
        filters = dialog->nameFilters();
        title = dialog->windowTitle();
        dialog->reject();
    });
    // The last argument, false, allows one file only; a refused dialog gives an empty list.
    QVERIFY(frame().askOpenFiles("Pick", filter, false).empty());
    QVERIFY(!multiple);
    QCOMPARE(title, QStringLiteral("Pick"));
    QCOMPARE(filters, (QStringList{"(*.g*)", "(*.s*)", "(*)"}));

    // Import offers the same filter with several files allowed, and appends what they hold.
    fixture->openCollection(ui_testing::collectionOf(1));
    // The extension decides the prover further down: .g10 becomes Meldun and .s11 Korvit.
    const QString first = fixture->writeFile(QStringLiteral("one.g10"), "1 2 3");
    fixture->writeFile(QStringLiteral("two.s11"), "4 5 6");
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        multiple = dialog->fileMode() == QFileDialog::ExistingFiles;
        filters = dialog->nameFilters();
        title = dialog->windowTitle();
        const QString folder = QFileInfo(first).absolutePath();
        dialog->setDirectory(folder);
        dialog->selectNameFilter(QStringLiteral("Notation files (*)"));
        // The dialog checks typed names against its folder listing, which loads later.
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model != nullptr);
        // Three files must be listed: the collection opened above, one.g10 and two.s11.
        QTRY_VERIFY(model->rowCount(model->index(folder)) >= 3);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        // Several names go into the one field, each in its own quotes.
        name->setText(QStringLiteral("\"one.g10\" \"two.s11\""));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    frame().action(command::Import)->trigger();
    // The busy cursor came and went.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(multiple);
    QCOMPARE(title, QStringLiteral("Import"));
    QCOMPARE(filters, (QStringList{"Collections (*.cmp)", "Older collections (*.dmr *.kvr)",
                                   "Notation files (*)"}));
    QCOMPARE(doc().count(), 3u);
    // One composition was there and two were added; the last one added is current.
    QCOMPARE(doc().currentPosition(), 2u);
    const auto& comps = doc().compositions();
    // The order follows the names as typed: the composition from one.g10 is second, the one from
    // two.s11 last.
    QCOMPARE((*std::next(comps.begin()))->figures, std::string("1 2 3"));
    QCOMPARE((*std::next(comps.begin()))->prover(), static_cast<int>(ProverKind::Meldun));
    QCOMPARE(comps.back()->figures, std::string("4 5 6"));
    QCOMPARE(comps.back()->prover(), static_cast<int>(ProverKind::Korvit));
    fixture->paint();
    QCOMPARE(frame().listView()->model()->rowCount(), 3);
}

void MainWindowTest::commandSummaryFromTheHelpMenuKeepsItsChoice() {
    HelpDlg* summary = frame().commandSummary();
    QVERIFY(!summary->isVisible());
    frame().action(command::CommandSummary)->trigger();
    QVERIFY(summary->isVisible());
    // The first kind is chosen when the window opens for the first time.
    QVERIFY(summary->radioButton(0)->isChecked());
    QVERIFY(summary->textEdit()->toPlainText().startsWith(QStringLiteral("KORVIT syntax\n")));
    // Button and text have to change together; the second kind stays chosen for the check after
    // reopening.
    QTest::mouseClick(summary->radioButton(1), Qt::LeftButton);
    QVERIFY(summary->textEdit()->toPlainText().startsWith(QStringLiteral("MELDUN syntax\n")));
    ui_testing::saveScreenshot(summary, QStringLiteral("command_summary"));

    // OK hides it; shown again, it is as it was left.
    QTest::keyClick(summary, Qt::Key_Return);
    QVERIFY(!summary->isVisible());
    // The keyboard goes back to the main window.
    QTRY_VERIFY(QApplication::activeWindow() == &frame());
    frame().action(command::CommandSummary)->trigger();
    QVERIFY(summary->isVisible());
    QVERIFY(summary->radioButton(1)->isChecked());
    QCOMPARE(summary->selectedIndex(), 1);
}

void MainWindowTest::everyRadioButtonShowsTheSummaryOfItsKind() {
    HelpDlg* summary = frame().commandSummary();
    frame().action(command::CommandSummary)->trigger();
    QCOMPARE(summary->windowTitle(), QStringLiteral("Command Summary"));
    const QStringList names{"korvit", "meldun", "siril", "other", "text"};
    // Goes down from 4 because button 0 is checked at first: this way every click makes a real
    // change.
    for (int i = 4; i >= 0; --i) {
        QCOMPARE(summary->radioButton(i)->text(), names[i]);
        QTest::mouseClick(summary->radioButton(i), Qt::LeftButton);
        QCOMPARE(summary->selectedIndex(), i);
        // The buttons exclude one another: after each click only the one clicked is checked.
        for (int other = 0; other < 5; ++other)
            QCOMPARE(summary->radioButton(other)->isChecked(), other == i);
        // The summary, then a worked example.
        QCOMPARE(summary->textEdit()->toPlainText(), QString::fromLatin1(helpWithExample(i)));
        // The stored texts end their lines with a carriage return and a line feed, whereas
        // toPlainText() uses the line feed alone, so they are converted before comparing.
        QVERIFY(summary->textEdit()->toPlainText().startsWith(
            QString::fromLatin1(helpTexts()[static_cast<std::size_t>(i)])
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        QVERIFY(summary->textEdit()->toPlainText().contains(QStringLiteral("\nExample: ")));
    }
    // The Help menu's summary lists the keys as well, each with what it does.
    QTest::mouseClick(summary->radioButton(HelpDlg::kKeys), Qt::LeftButton);
    QCOMPARE(summary->radioButton(HelpDlg::kKeys)->text(), QStringLiteral("keys"));
    const QString keys = summary->textEdit()->toPlainText();
    // A sample of the list: each line is a key, a tab and what the key does. The message of a
    // failure is the line that was not found.
    for (const char* line : {"Ins\tComposition > New", "F2\tComposition > Edit",
                             "Ctrl+P\tFile > Print", "Alt+Home\tComposition > To Top",
                             "F6\tNext pane", "PgUp\tMove > Page Up", "F5\tProve the figures now"})
        QVERIFY2(keys.contains(QString::fromLatin1(line)), line);
    ui_testing::saveScreenshot(summary, QStringLiteral("issue15-command-summary-keys"));
    // Back to the first button, so that one Down below leads to index 1.
    QTest::mouseClick(summary->radioButton(0), Qt::LeftButton);
    // The arrow keys move through the group and the text follows, as with clicks.
    QTRY_VERIFY(QApplication::activeWindow() == summary);
    // Arrow keys move from the button that has the focus, and the window has to be active before
    // it can take it.
    summary->radioButton(0)->setFocus();
    QTest::keyClick(summary->radioButton(0), Qt::Key_Down);
    QCOMPARE(summary->selectedIndex(), 1);
    QVERIFY(summary->radioButton(1)->isChecked());
    QVERIFY(summary->textEdit()->toPlainText().startsWith(QStringLiteral("MELDUN syntax\n")));
    summary->hide();
}

void MainWindowTest::aboutBoxShowsTheVersion() {
    QString caption;
    QStringList texts;
    whenModal<QDialog>([&](QDialog* about) {
        caption = about->windowTitle();
        // The texts are copied while the box is open, since its labels may be gone once the
        // command returns.
        for (const QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
        ui_testing::saveScreenshot(about, QStringLiteral("about"));
        about->accept();
    });
    frame().action(command::AppAbout)->trigger();
    QCOMPARE(caption, QStringLiteral("About Velmora"));
    // The list is searched for a label with exactly this text, not for one that contains it.
    QVERIFY2(texts.contains(QStringLiteral("Velmora Version 1.0")), qPrintable(texts.join('|')));
}

void MainWindowTest::musicCommandLoadsTheMusicFileAndTheProofCountsIt() {
    QVERIFY(frame().openFile(QStringLiteral(VELMORA_EXAMPLES "/collection.cmp")));
    fixture->paint();
    // The music list is reached through a free function and not through the window, so the test
    // first makes sure that none is loaded; it also ends without one.
    QCOMPARE(loadedMusicList(), nullptr);
    // Kept as a copy, to show at the end that the proof goes back to exactly this text.
    const std::string before = frame().compView()->proofText();
    QVERIFY(before.find("Queens;") == std::string::npos);

    QStringList filters;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        ui_testing::chooseFile(dialog, QStringLiteral(VELMORA_EXAMPLES "/music.txt"));
    });
    frame().action(command::Music)->trigger();
    QCOMPARE(filters, (QStringList{"(*.txt)", "(*)"}));
    QVERIFY(loadedMusicList() != nullptr);
    fixture->paint();
    // The touch on show is proved again, now with its music.
    const std::string with = frame().compView()->proofText();
    QVERIFY2(with.find("Queens;") != std::string::npos, with.c_str());
    ui_testing::saveScreenshot(&frame(), QStringLiteral("music_loaded"));

    // Cancelled, the command still drops the list it had.
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    frame().action(command::Music)->trigger();
    QCOMPARE(loadedMusicList(), nullptr);
    fixture->paint();
    // Without the list the proof must be the first one again, letter for letter.
    QCOMPARE(frame().compView()->proofText(), before);
}

void MainWindowTest::busyCursorNestsAndNeverRestoresTooOften() {
    QApplication::setOverrideCursor(Qt::CrossCursor);  // someone else's
    {
        // Qt keeps override cursors on a stack and each restore takes one off. The braces end the
        // two BusyCursor objects one after the other.
        BusyCursor outer(frame());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            BusyCursor inner(frame());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The inner one has ended, but the outer still runs, so the wait cursor must stay.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Nothing is busy any more. A restore made here without a matching start would take the cross
    // off the stack, although the window did not put it there.
    frame().setBusy(false);  // one end too many leaves the other cursor alone
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Takes off the cross this test set itself; the cursor belongs to the whole application and
    // would stay for the tests after it.
    QApplication::restoreOverrideCursor();
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
