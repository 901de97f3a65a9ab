#include "ui/collection_pane.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "output/stream.h"
#include "threads/worker_pool.h"
#include "ui/background_verdicts.h"
#include "ui/collection_model.h"
#include "ui/collection_status.h"
#include "ui/comp_dlg.h"
#include "ui/filter_bar.h"
#include "ui/undo_actions.h"
#include "ui/velmora_view.h"
#include "ui_test_support.h"

using ui_testing::Frame;
using ui_testing::whenModal;

namespace {

// Five Korvit compositions, c4 to c0: Sort puts them the other way round.
std::string reversedFive() {
    std::string bytes;
    for (int i = 4; i >= 0; --i)
        bytes += "p0|a" + std::to_string(10 + i) + "|t" + std::to_string(5000 + i) + "S11|cc" +
                 std::to_string(i) + "|f" + std::to_string(i) + " 2 3||";
    return bytes;
}

// Korvit figures: a 1260 of Stedman Triples, proved at once, and a 5280 of Stedman
// Cinques written as 15,001 parts, whose proof takes a while.
const char* const kQuickFigures =
    "#7 <2 4 6 7 10 12 14>\n4 14\n7 12\n12\n7s\n7s 12\n7\n7 14\n14\n4 10\n10 14\n2s\n"
    "2s 14\n14\n10\n4";
std::string slowFigures() {
    std::string figures = "#11\nA[1s 19 21 (22)\n2 7 9s 10s 12 14 15 17 19 20s (22)\n]\n";
    for (int i = 0; i < 15000; ++i) figures += "A ";
    return figures;
}

// A SIRIL composition that runs for about a minute unless it is stopped.
std::string endlessSiril(int id) {
    return "p2|a" + std::to_string(id) + "|cEndless|f" + ui_testing::endlessSirilScript() + "||";
}

// Calls action with the context menu (or any popup menu) that opens within the timeout.
void whenPopup(std::function<void(QMenu*)> action) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("whenModal"));  // dropped with the modal waits
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(menu);
        if (menu->isVisible()) menu->close();
    });
    timer->start();
}

QStringList actionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QAction* actionNamed(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

}  // namespace

class CollectionPaneTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<Frame>(); }
    void cleanup() { fixture.reset(); }

    void everyChangeUndoesAndRedoesWithTheModifiedMark();
    void undoPastTheSaveMarksTheCollectionModified();
    void cancelInTheFiguresDialogChangesNothing();
    void columnsShowWhatTheBackgroundProofsFound();
    void aCompositionChangedWhileItsProofRunsIsProvedAgain();
    void backgroundProofsCanBeStoppedAndStartedAgain();
    void stopOpenMusicAndClosingStopARunningProof();
    void filterShowsWhatMatchesAndTheStatusBarCountsIt();
    void movementKeysGoAmongTheRowsShown();
    void theListSelectsManyAsADesktopListDoes();
    void aSelectionStaysOnItsCompositionsThroughFiltersAndOrders();
    void sortingTheViewLeavesTheCollectionInItsOrder();
    void enterAndDoubleClickEdit();
    void contextMenuOffersTheCommandsOfTheRowClicked();
    void droppedFilesAreImportedOrOpened();
    void columnsAreRemembered();
    void statusBarShowsPositionMusicAndVerdict();
    void screenshots();

private:
    CCompFrame& frame() { return fixture->frame(); }
    CVelmoraDoc& doc() { return fixture->frame().doc(); }
    CVelmoraView* list() { return fixture->frame().listView(); }
    CollectionModel* model() { return fixture->frame().pane()->model(); }
    FilterBar* filterBar() { return fixture->frame().pane()->filterBar(); }
    QString cell(int row, int column) { return model()->index(row, column).data().toString(); }
    // The current state of the collection as Save would write it.
    std::string saved() {
        std::ostringstream out;
        doc().save(out);
        return out.str();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (QApplication::activeWindow() != &frame()) QApplication::setActiveWindow(&frame());
        QTest::keyClick(list(), static_cast<Qt::Key>(key), modifiers);
    }
    void typeFilter(const QString& text) {
        press(Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(filterBar()->textField(), text);
    }
    QString undoText() { return frame().undoActions()->undoAction()->text(); }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint at = list()->visualRect(model()->index(row, CollectionModel::Title)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, at);
    }
    // The surnames of the compositions selected, in collection order.
    QStringList selectedNames() {
        QStringList names;
        for (unsigned position : frame().pane()->selectedPositions())
            names << QString::fromStdString(doc().compositionAt(position)->surname);
        return names;
    }
    QString currentName() { return QString::fromStdString(doc().currentComp()->surname); }
    void proveInPlace() {
        for (const auto& comp : doc().compositions()) {
            std::ostringstream text;
            Stream out(text);
            comp->output(out, FormText);
        }
    }
    QString redoText() { return frame().undoActions()->redoAction()->text(); }

    std::unique_ptr<Frame> fixture;
};

// Each change through the window's own keys and menus: the Edit menu names it, Ctrl+Z
// takes the collection back to the bytes it had and clears the modified mark, Ctrl+Shift+Z
// and Ctrl+Y make it again.
void CollectionPaneTest::everyChangeUndoesAndRedoesWithTheModifiedMark() {
    const QString more = fixture->writeFile(QStringLiteral("more.cmp"), "p1|a90|cm1||p4|a91|cm2||");
    struct Case {
        const char* name;
        unsigned from;
        std::function<void()> change;
        QString order;  // surnames after the change
    };
    const auto surnameTyped = [](const char* text) {
        whenModal<CCompDlg>([text](CCompDlg* dialog) {
            dialog->surnameEdit()->setText(QString::fromLatin1(text));
            dialog->okButton()->click();
        });
    };
    const Case cases[] = {
        {"Edit", 1,
         [&] {
             surnameTyped("edited");
             press(Qt::Key_F2);
         },
         "c4 edited c2 c1 c0"},
        {"Insert", 1,
         [&] {
             surnameTyped("new");
             press(Qt::Key_Insert);
         },
         "c4 c3 c2 c1 c0 new"},
        {"Delete", 1, [&] { press(Qt::Key_Delete); }, "c4 c2 c1 c0"},
        {"Move Up", 2, [&] { press(Qt::Key_Up, Qt::AltModifier); }, "c4 c2 c3 c1 c0"},
        {"Move Down", 2, [&] { press(Qt::Key_Down, Qt::AltModifier); }, "c4 c3 c1 c2 c0"},
        {"Move Page Up", 3, [&] { press(Qt::Key_PageUp, Qt::AltModifier); }, "c1 c4 c3 c2 c0"},
        {"Move Page Down", 1, [&] { press(Qt::Key_PageDown, Qt::AltModifier); }, "c4 c2 c1 c0 c3"},
        {"Move to Top", 2, [&] { press(Qt::Key_Home, Qt::AltModifier); }, "c2 c4 c3 c1 c0"},
        {"Move to End", 2, [&] { press(Qt::Key_End, Qt::AltModifier); }, "c4 c3 c1 c0 c2"},
        {"Sort", 1, [&] { frame().action(command::CompositionSort)->trigger(); }, "c0 c1 c2 c3 c4"},
        {"Import", 1,
         [&] {
             whenModal<QFileDialog>(
                 [&](QFileDialog* dialog) { ui_testing::chooseFile(dialog, more); });
             frame().action(command::Import)->trigger();
         },
         "c4 c3 c2 c1 c0 m1 m2"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        fixture->openCollection(reversedFive(), QStringLiteral("five.cmp"));
        doc().goTo(c.from);
        // Shown, a composition is proved in place and its stored length corrected, which
        // is no change to undo: here every one has been proved.
        proveInPlace();
        const std::string before = saved();
        QCOMPARE(undoText(), QStringLiteral("&Undo"));
        QVERIFY(!frame().undoActions()->undoAction()->isEnabled());

        c.change();
        proveInPlace();
        QCOMPARE(QString::fromStdString(fixture->surnames()), c.order);
        const std::string after = saved();
        QVERIFY2(frame().isWindowModified(), c.name);
        QCOMPARE(frame().windowHandle()->title(), QStringLiteral("five.cmp* - Velmora"));
        QCOMPARE(undoText(), QStringLiteral("&Undo ") + name);
        QCOMPARE(list()->model()->rowCount(), static_cast<int>(doc().count()));

        press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(saved() == before, c.name);
        QVERIFY2(!frame().isWindowModified(), c.name);
        QCOMPARE(redoText(), QStringLiteral("&Redo ") + name);
        QCOMPARE(list()->currentIndex().row(), static_cast<int>(doc().currentPosition()));

        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(saved() == after, c.name);
        QVERIFY2(frame().isWindowModified(), c.name);
        frame().undoActions()->undoAction()->trigger();
        QVERIFY2(saved() == before, c.name);
        press(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY2(saved() == after, c.name);
        QCOMPARE(list()->model()->rowCount(), static_cast<int>(doc().count()));
        frame().setModified(false);
    }
}

void CollectionPaneTest::undoPastTheSaveMarksTheCollectionModified() {
    fixture->openCollection(reversedFive(), QStringLiteral("saved.cmp"));
    press(Qt::Key_Delete);
    press(Qt::Key_Delete);
    press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!frame().isWindowModified());
    press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(frame().isWindowModified());
    QCOMPARE(fixture->surnames(), std::string("c3 c2 c1 c0"));
    press(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!frame().isWindowModified());  // back at what the file holds

    // Open and New forget the history.
    fixture->openCollection(reversedFive());
    QVERIFY(!frame().undoActions()->undoAction()->isEnabled());
    press(Qt::Key_Delete);
    QVERIFY(frame().undoActions()->undoAction()->isEnabled());
    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    frame().action(command::FileNew)->trigger();
    QVERIFY(!frame().undoActions()->undoAction()->isEnabled());
    QVERIFY(!frame().undoActions()->redoAction()->isEnabled());
}

void CollectionPaneTest::cancelInTheFiguresDialogChangesNothing() {
    fixture->openCollection(reversedFive());
    const std::string before = saved();
    whenModal<CCompDlg>([](CCompDlg* dialog) {
        dialog->surnameEdit()->setText(QStringLiteral("typed"));
        dialog->figuresEdit()->setPlainText(QStringLiteral("#7 1 2 3"));
        dialog->cancelButton()->click();
    });
    press(Qt::Key_F2);
    QVERIFY(saved() == before);
    QVERIFY(!frame().isWindowModified());
    QVERIFY(!frame().undoActions()->undoAction()->isEnabled());
    // OK without a change is no change either.
    whenModal<CCompDlg>([](CCompDlg* dialog) { dialog->okButton()->click(); });
    press(Qt::Key_F2);
    QVERIFY(saved() == before);
    QVERIFY(!frame().isWindowModified());
}

void CollectionPaneTest::columnsShowWhatTheBackgroundProofsFound() {
    QDir here(QDir::current());
    fixture->openCollection(ui_testing::variedCollection(16));
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    struct Row {
        int row;
        const char* length;
        const char* title;
        const char* verdict;
        const char* summary;
    };
    const Row rows[] = {
        {0, "1260", "Stedman Triples", "true", ""},
        {1, "840", "Grandsire Triples", "true", ""},
        {2, "60", "Plain Bob Minor", "true", "60 rows ending in 123456"},  // SIRIL
        {3, "", "Stedman Cinques", "", ""},                                // Text: none
        {4, "", "Stedman Major", "", ""},  // Other: proved only when shown
        {9, "73", "Plain Bob Minor", "false", "73 rows ending in 214365"},
        {10, "42", "Grandsire Triples", "not round", "42 rows ending in 1267453"},
        {13, "90", "Stedman Triples", "false", "2 repeated rows"},
        {15, "600", "Cambridge Surprise Minor", "false", "144 repeated rows"},  // stored -600
    };
    for (const Row& r : rows) {
        const QByteArray where = QByteArray::number(r.row);
        QVERIFY2(cell(r.row, CollectionModel::Number) == QString::number(r.row + 1), where);
        QVERIFY2(cell(r.row, CollectionModel::Length) == QLatin1String(r.length),
                 qPrintable(where + " length " + cell(r.row, CollectionModel::Length)));
        QVERIFY2(cell(r.row, CollectionModel::Title) == QLatin1String(r.title),
                 qPrintable(where + " title " + cell(r.row, CollectionModel::Title)));
        QVERIFY2(cell(r.row, CollectionModel::VerdictColumn) == QLatin1String(r.verdict),
                 qPrintable(where + " verdict " + cell(r.row, CollectionModel::VerdictColumn)));
        QVERIFY2(
            model()->index(r.row, CollectionModel::Title).data(Qt::ToolTipRole).toString() ==
                QLatin1String(r.summary),
            qPrintable(
                where + " tip " +
                model()->index(r.row, CollectionModel::Title).data(Qt::ToolTipRole).toString()));
    }
    QCOMPARE(cell(0, CollectionModel::Composer), QStringLiteral("A Pitman"));
    QCOMPARE(cell(0, CollectionModel::Identifier), QStringLiteral("RW 1950/1"));
    // Nothing was written back, and nothing is modified.
    QVERIFY(!frame().isWindowModified());
    QCOMPARE(doc().compositions().back()->length, -600);

    // Shown, the Other composition runs its script; here there is none, so: error.
    doc().goTo(4);
    fixture->paint();
    QCoreApplication::processEvents();
    QCOMPARE(cell(4, CollectionModel::VerdictColumn), QStringLiteral("error"));
    QVERIFY(frame().status()->verdictLabel()->text().contains(QStringLiteral("error")));
}

// Edited back and forth while the proofs run: only the proof of the composition as it
// stands counts, however late the others end. The slow touch is proved while the quick
// one of the last state is long done, and its result is dropped.
void CollectionPaneTest::aCompositionChangedWhileItsProofRunsIsProvedAgain() {
    fixture->openCollection(std::string("p0|a1|cFirst|f") + kQuickFigures + "||p0|a2|cSecond|f" +
                            kQuickFigures + "||");
    doc().goTo(1);
    const QString slow = QString::fromStdString(slowFigures());
    whenModal<CCompDlg>([&](CCompDlg* dialog) {
        dialog->figuresEdit()->setPlainText(slow);
        dialog->okButton()->click();
    });
    press(Qt::Key_F2);
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    fixture->paint();
    QCOMPARE(cell(1, CollectionModel::Length), QStringLiteral("5280"));
    QCOMPARE(cell(1, CollectionModel::Title), QStringLiteral("Stedman Cinques"));

    // Three changes before any proof can report: quick, slow, quick again.
    doc().undo();
    doc().redo();
    doc().undo();
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    QCOMPARE(cell(1, CollectionModel::Length), QStringLiteral("1260"));
    QCOMPARE(cell(1, CollectionModel::Title), QStringLiteral("Stedman Triples"));
    // Even once the composition is shown and its view has proved it too.
    fixture->paint();
    QTest::qWait(50);
    QCOMPARE(cell(1, CollectionModel::Length), QStringLiteral("1260"));
}

void CollectionPaneTest::backgroundProofsCanBeStoppedAndStartedAgain() {
    // More than the workers can have in hand at once, so that some are still waiting.
    const int count = static_cast<int>(std::max(1u, defaultJobCount() - 1)) * 6 + 10;
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += "p0|a" + std::to_string(i + 1) + "|f" + slowFigures() + "||";
    fixture->openCollection(bytes);
    CollectionStatus* status = frame().status();
    QVERIFY(frame().verdicts().isRunning());
    QTRY_VERIFY(status->progressBar()->isVisible());
    QVERIFY(status->progressBar()->format().startsWith(QStringLiteral("Proving ")));
    QVERIFY(status->stopButton()->isVisible());
    QTest::mouseClick(status->stopButton(), Qt::LeftButton);
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    QVERIFY(!status->progressBar()->isVisible());
    QVERIFY(!status->stopButton()->isVisible());
    int proved = 0;
    for (int row = 0; row < count; ++row)
        if (!cell(row, CollectionModel::VerdictColumn).isEmpty()) ++proved;
    QVERIFY2(proved < count, qPrintable(QString::number(proved)));

    // View > Prove All proves the rest.
    frame().verdicts().proveAll();
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    for (int row = 0; row < count; ++row)
        QCOMPARE(cell(row, CollectionModel::Length), QStringLiteral("5280"));
}

// Each way of ending the background proofs ends one already running, well before it would
// end by itself: Stop, loading music, New and closing the window. Stopped, the composition
// has no verdict (it is not an error) and Prove All proves it again.
void CollectionPaneTest::stopOpenMusicAndClosingStopARunningProof() {
    constexpr int kPromptly = 10000;  // ms; unstopped, the proof runs for about a minute
    const std::string bytes =
        std::string("p0|a1|cQuick|f") + kQuickFigures + "||" + endlessSiril(2);
    fixture->openCollection(bytes);
    QTRY_COMPARE(cell(0, CollectionModel::VerdictColumn), QStringLiteral("true"));
    QVERIFY(frame().verdicts().isRunning());
    CollectionStatus* status = frame().status();
    QTRY_VERIFY(status->stopButton()->isVisible());
    QTest::mouseClick(status->stopButton(), Qt::LeftButton);
    QVERIFY(ui_testing::waitForVerdicts(frame(), kPromptly));
    QVERIFY(!status->stopButton()->isVisible());
    const int serial = doc().compositionAt(1)->serial;
    QCOMPARE(frame().verdicts().results().find(serial), nullptr);
    QCOMPARE(cell(1, CollectionModel::VerdictColumn), QString());
    QCOMPARE(model()->index(1, CollectionModel::Title).data(Qt::ToolTipRole), QVariant());
    doc().goTo(1);
    QCOMPARE(status->verdictLabel()->text(), QStringLiteral("Verdict: not proved"));
    doc().goTo(0);

    // Not proved, it is proved again; loading music waits only for the proof to stop.
    frame().verdicts().proveAll();
    QVERIFY(frame().verdicts().isRunning());
    QTest::qWait(100);
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QElapsedTimer clock;
    clock.start();
    frame().action(command::Music)->trigger();
    QVERIFY2(clock.elapsed() < kPromptly, qPrintable(QString::number(clock.elapsed())));
    // And proves everything again, the endless one among them.
    QVERIFY(frame().verdicts().isRunning());

    // New drops the collection and its proofs.
    QTest::qWait(100);
    frame().runCommand(command::FileNew);
    QVERIFY(ui_testing::waitForVerdicts(frame(), kPromptly));

    // Closing the window does not wait for the proof to end.
    fixture->openCollection(bytes);
    QTRY_COMPARE(cell(0, CollectionModel::VerdictColumn), QStringLiteral("true"));
    QVERIFY(frame().verdicts().isRunning());
    clock.restart();
    QVERIFY(frame().close());
    fixture.reset();
    QVERIFY2(clock.elapsed() < kPromptly, qPrintable(QString::number(clock.elapsed())));
}

void CollectionPaneTest::filterShowsWhatMatchesAndTheStatusBarCountsIt() {
    fixture->openCollection(ui_testing::variedCollection(160));
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    QLabel* count = frame().status()->filterLabel();
    QVERIFY(!count->isVisible());

    // Ctrl+F goes to the field; the match ignores case and looks at the title.
    typeFilter(QStringLiteral("GRANDSIRE"));
    QVERIFY(filterBar()->textField()->hasFocus());
    QCOMPARE(list()->model()->rowCount(), 30);  // three in every sixteen
    QVERIFY(count->isVisible());
    QCOMPARE(count->text(), QStringLiteral("Filter: 30 of 160"));
    for (int row = 0; row < 30; ++row)
        QVERIFY(cell(row, CollectionModel::Title).startsWith(QStringLiteral("Grandsire")));
    // The current composition did not match: the first shown one is current now.
    QCOMPARE(doc().currentPosition(), 1u);

    // And the composer, identifier, comments and figures.
    filterBar()->textField()->setText(QStringLiteral("rw 1954/"));  // identifier
    QCOMPARE(list()->model()->rowCount(), 2);
    filterBar()->textField()->setText(QStringLiteral("bobs only"));  // comments
    QCOMPARE(list()->model()->rowCount(), 20);
    filterBar()->textField()->setText(QStringLiteral("&-36-14-12-36-14-56"));  // figures
    QCOMPARE(list()->model()->rowCount(), 10);
    filterBar()->textField()->setText(QStringLiteral("walker"));  // composer
    QCOMPARE(list()->model()->rowCount(), 15);

    // A verdict and a stage narrow it further.
    filterBar()->textField()->clear();
    filterBar()->verdictChoice()->setCurrentText(QStringLiteral("False"));
    QCOMPARE(list()->model()->rowCount(), 30);  // three in every sixteen
    QCOMPARE(count->text(), QStringLiteral("Filter: 30 of 160"));
    QComboBox* stage = filterBar()->stageChoice();
    stage->showPopup();  // offers the stages the collection holds
    stage->hidePopup();
    QVERIFY(stage->findData(6) > 0);
    stage->setCurrentIndex(stage->findData(6));
    QCOMPARE(list()->model()->rowCount(), 20);
    for (int row = 0; row < 20; ++row)
        QVERIFY(cell(row, CollectionModel::Title).endsWith(QStringLiteral("Minor")));

    // Enter goes to the rows found; Escape clears it all and gives the keyboard back to
    // the list.
    QTest::keyClick(filterBar()->textField(), Qt::Key_Return);
    QTRY_VERIFY(list()->hasFocus());
    filterBar()->textField()->setFocus();
    QTest::keyClick(filterBar()->textField(), Qt::Key_Escape);
    QCOMPARE(list()->model()->rowCount(), 160);
    QVERIFY(!count->isVisible());
    QCOMPARE(filterBar()->verdictChoice()->currentIndex(), 0);
    QCOMPARE(filterBar()->stageChoice()->currentIndex(), 0);
    QTRY_VERIFY(list()->hasFocus());
}

void CollectionPaneTest::movementKeysGoAmongTheRowsShown() {
    fixture->openCollection(ui_testing::variedCollection(64));
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    typeFilter(QStringLiteral("stedman triples"));  // positions 0 and 13 of each sixteen
    QCOMPARE(list()->model()->rowCount(), 8);
    QCOMPARE(doc().currentPosition(), 0u);
    press(Qt::Key_Down);
    QCOMPARE(doc().currentPosition(), 13u);
    press(Qt::Key_Down);
    QCOMPARE(doc().currentPosition(), 16u);
    press(Qt::Key_End);
    QCOMPARE(doc().currentPosition(), 61u);
    press(Qt::Key_Up);
    QCOMPARE(doc().currentPosition(), 48u);
    press(Qt::Key_PageUp);
    QCOMPARE(doc().currentPosition(), 0u);
    press(Qt::Key_PageDown);
    QCOMPARE(doc().currentPosition(), 61u);

    // Delete and the moves act on the collection itself.
    press(Qt::Key_Delete);
    QCOMPARE(doc().count(), 63u);
    QCOMPARE(list()->model()->rowCount(), 7);
    press(Qt::Key_Home);
    press(Qt::Key_Down, Qt::AltModifier);  // the Stedman Triples at 0 goes to 1
    QCOMPARE(doc().currentPosition(), 1u);
    QCOMPARE(cell(0, CollectionModel::Number), QStringLiteral("2"));
    QCOMPARE(list()->currentIndex().row(), 0);
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(doc().currentPosition(), 0u);
    QCOMPARE(cell(0, CollectionModel::Number), QStringLiteral("1"));
}

// Clicks and keys select as in any desktop list, and the current composition is the row
// clicked or moved to last; the commands still act on the current composition alone.
void CollectionPaneTest::theListSelectsManyAsADesktopListDoes() {
    fixture->openCollection(ui_testing::collectionOf(10));
    const auto names = [](std::initializer_list<int> numbers) {
        QStringList list;
        for (int n : numbers) list << QStringLiteral("c%1").arg(n);
        return list;
    };
    click(2);
    QCOMPARE(selectedNames(), names({2}));
    click(5, Qt::ShiftModifier);
    QCOMPARE(selectedNames(), names({2, 3, 4, 5}));
    QCOMPARE(currentName(), QStringLiteral("c5"));
    click(8, Qt::ControlModifier);
    QCOMPARE(selectedNames(), names({2, 3, 4, 5, 8}));
    QCOMPARE(currentName(), QStringLiteral("c8"));
    // Ctrl+click takes a row out again, and goes to it as any click does.
    click(3, Qt::ControlModifier);
    QCOMPARE(selectedNames(), names({2, 4, 5, 8}));
    QCOMPARE(currentName(), QStringLiteral("c3"));
    QCOMPARE(frame().status()->positionLabel()->text(), QStringLiteral("4 of 10"));

    // A movement key selects where it goes alone; with Shift it extends.
    press(Qt::Key_Down);
    QCOMPARE(selectedNames(), names({4}));
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(selectedNames(), names({4, 5, 6}));
    QCOMPARE(currentName(), QStringLiteral("c6"));
    press(Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(selectedNames(), names({4, 5}));
    QCOMPARE(currentName(), QStringLiteral("c5"));
    press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectedNames().size(), 10);
    QCOMPARE(currentName(), QStringLiteral("c5"));
    // A click below the rows selects nothing and leaves the current composition.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      QPoint(10, list()->viewport()->height() - 2));
    QCOMPARE(selectedNames(), QStringList());
    QCOMPARE(currentName(), QStringLiteral("c5"));

    // Moving the current composition keeps the selection on its compositions; Delete
    // takes every one selected, as one step, and the one after them is selected alone.
    click(1);
    click(3, Qt::ShiftModifier);
    press(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(QString::fromStdString(fixture->surnames()),
             QStringLiteral("c0 c1 c3 c2 c4 c5 c6 c7 c8 c9"));
    QCOMPARE(selectedNames(), names({1, 3, 2}));
    QCOMPARE(currentName(), QStringLiteral("c3"));
    press(Qt::Key_Delete);
    QCOMPARE(QString::fromStdString(fixture->surnames()), QStringLiteral("c0 c4 c5 c6 c7 c8 c9"));
    QCOMPARE(currentName(), QStringLiteral("c4"));
    QCOMPARE(selectedNames(), names({4}));
    QCOMPARE(undoText(), QStringLiteral("&Undo Delete"));
    // And Undo brings them all back to their places, the current one selected.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(fixture->surnames()),
             QStringLiteral("c0 c1 c3 c2 c4 c5 c6 c7 c8 c9"));
    QCOMPARE(currentName(), QStringLiteral("c3"));
    QCOMPARE(selectedNames(), names({3}));
    // One selected row is the current one: Delete takes it alone.
    press(Qt::Key_Delete);
    QCOMPARE(QString::fromStdString(fixture->surnames()),
             QStringLiteral("c0 c1 c2 c4 c5 c6 c7 c8 c9"));
    QCOMPARE(currentName(), QStringLiteral("c2"));
}

// Rows numbered afresh (the view sorted, a filter, proofs that a filter looks at) keep
// the selection on its compositions; rows a filter hides leave it.
void CollectionPaneTest::aSelectionStaysOnItsCompositionsThroughFiltersAndOrders() {
    std::string bytes;
    for (int i = 0; i < 10; ++i)
        bytes += "p4|a" + std::to_string(i + 1) + "|c" + (i % 2 == 0 ? "Smith" : "Jones") +
                 "|fline " + std::to_string(i) + "||";
    fixture->openCollection(bytes);
    const auto selected = [this] {
        QList<unsigned> positions;
        for (unsigned position : frame().pane()->selectedPositions()) positions << position;
        return positions;
    };
    click(2);
    click(3, Qt::ControlModifier);
    click(6, Qt::ControlModifier);
    QCOMPARE(selected(), (QList<unsigned>{2, 3, 6}));
    list()->horizontalHeader()->setSortIndicator(CollectionModel::Number, Qt::DescendingOrder);
    QCOMPARE(model()->positionOfRow(0), 9u);
    QCOMPARE(selected(), (QList<unsigned>{2, 3, 6}));
    QCOMPARE(doc().currentPosition(), 6u);
    // An edit puts a new object in the composition's place: the selection stays on it.
    whenModal<CCompDlg>([](CCompDlg* dialog) {
        dialog->figuresEdit()->setPlainText(QStringLiteral("edited"));
        dialog->okButton()->click();
    });
    press(Qt::Key_F2);
    QCOMPARE(doc().currentComp()->figures, std::string("edited"));
    QCOMPARE(selected(), (QList<unsigned>{2, 3, 6}));
    typeFilter(QStringLiteral("smith"));
    QCOMPARE(model()->rowCount(), 5);
    QCOMPARE(selected(), (QList<unsigned>{2, 6}));
    QCOMPARE(doc().currentPosition(), 6u);
    press(Qt::Key_Escape);
    QCOMPARE(model()->rowCount(), 10);
    QCOMPARE(selected(), (QList<unsigned>{2, 6}));
    frame().pane()->showCollectionOrder();
    QCOMPARE(selected(), (QList<unsigned>{2, 6}));
    // A filter that hides the current composition makes the first match current: among
    // the rows still selected, or as the one selected when it hid them all.
    press(Qt::Key_A, Qt::ControlModifier);
    typeFilter(QStringLiteral("jones"));
    QCOMPARE(selected(), (QList<unsigned>{1, 3, 5, 7, 9}));
    QCOMPARE(doc().currentPosition(), 1u);
    press(Qt::Key_Escape);
    click(4);
    typeFilter(QStringLiteral("jones"));
    QCOMPARE(selected(), (QList<unsigned>{1}));
    QCOMPARE(doc().currentPosition(), 1u);
}

void CollectionPaneTest::sortingTheViewLeavesTheCollectionInItsOrder() {
    fixture->openCollection(ui_testing::variedCollection(32));
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    const std::string order = fixture->surnames();
    QHeaderView* header = list()->horizontalHeader();
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 8, header->height() / 2));
    };

    clickHeader(CollectionModel::Length);
    QCOMPARE(header->sortIndicatorSection(), int(CollectionModel::Length));
    QCOMPARE(cell(0, CollectionModel::Length), QStringLiteral("42"));
    for (int row = 1; row < 28; ++row)
        QVERIFY(cell(row - 1, CollectionModel::Length).toInt() <=
                cell(row, CollectionModel::Length).toInt());
    QVERIFY(cell(31, CollectionModel::Length).isEmpty());  // no length: last
    QCOMPARE(fixture->surnames(), order);
    QVERIFY(!frame().isWindowModified());
    // The current composition is still current, in its new row.
    QCOMPARE(model()->positionOfRow(list()->currentIndex().row()), doc().currentPosition());

    clickHeader(CollectionModel::Length);  // descending
    QCOMPARE(cell(0, CollectionModel::Length), QStringLiteral("1260"));
    clickHeader(CollectionModel::Title);
    QCOMPARE(cell(0, CollectionModel::Title), QStringLiteral("Cambridge Major"));
    // Moves go down the rows in the order shown.
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    QCOMPARE(model()->positionOfRow(1), doc().currentPosition());

    // The Sort command sorts the collection; the view keeps its own order.
    frame().action(command::CompositionSort)->trigger();
    QVERIFY(fixture->surnames() != order);
    QCOMPARE(cell(0, CollectionModel::Title), QStringLiteral("Cambridge Major"));
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->surnames(), order);

    // Back to collection order: View > Collection Order, or the No. column.
    frame().pane()->collectionOrderAction()->trigger();
    QVERIFY(model()->inCollectionOrder());
    for (int row = 0; row < 32; ++row)
        QCOMPARE(cell(row, CollectionModel::Number), QString::number(row + 1));
    clickHeader(CollectionModel::VerdictColumn);
    QVERIFY(!model()->inCollectionOrder());
    clickHeader(CollectionModel::Number);
    QVERIFY(model()->inCollectionOrder());
}

void CollectionPaneTest::enterAndDoubleClickEdit() {
    fixture->openCollection(reversedFive());
    int shown = 0;
    const auto expectDialog = [&] {
        whenModal<CCompDlg>([&](CCompDlg* dialog) {
            ++shown;
            QCOMPARE(dialog->surnameEdit()->text(),
                     QString::fromStdString(doc().currentComp()->surname));
            dialog->cancelButton()->click();
        });
    };
    expectDialog();
    press(Qt::Key_Return);
    QCOMPARE(shown, 1);
    expectDialog();
    const QPoint third = list()->visualRect(model()->index(2, CollectionModel::Title)).center();
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(shown, 2);
    QCOMPARE(doc().currentPosition(), 2u);
}

void CollectionPaneTest::contextMenuOffersTheCommandsOfTheRowClicked() {
    fixture->openCollection(reversedFive());
    const auto openMenuOn = [this](int row, std::function<void(QMenu*)> action) {
        whenPopup(std::move(action));
        const QPoint at = list()->visualRect(model()->index(row, CollectionModel::Title)).center();
        // As a right click does: the press chooses the row, then the menu asks for itself.
        QTest::mousePress(list()->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &event);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    };
    QStringList items;
    openMenuOn(3, [&](QMenu* menu) {
        items = actionTexts(menu);
        actionNamed(menu, QStringLiteral("&Delete\tDel"))->trigger();
    });
    QCOMPARE(items, (QStringList{"&Edit\tF2", "&Insert\tIns", "&Delete\tDel", "-", "&Copy\tCtrl+C",
                                 "Move &Up\tAlt+Up", "Move Dow&n\tAlt+Dn"}));
    // The row clicked became current, and was deleted.
    QCOMPARE(fixture->surnames(), std::string("c4 c3 c2 c0"));
    QCOMPARE(undoText(), QStringLiteral("&Undo Delete"));

    openMenuOn(
        0, [](QMenu* menu) { actionNamed(menu, QStringLiteral("Move Dow&n\tAlt+Dn"))->trigger(); });
    QCOMPARE(fixture->surnames(), std::string("c3 c4 c2 c0"));
    openMenuOn(
        3, [](QMenu* menu) { actionNamed(menu, QStringLiteral("Move &Up\tAlt+Up"))->trigger(); });
    QCOMPARE(fixture->surnames(), std::string("c3 c4 c0 c2"));
    openMenuOn(1,
               [](QMenu* menu) { actionNamed(menu, QStringLiteral("&Copy\tCtrl+C"))->trigger(); });
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("by  c4")));

    bool edited = false;
    whenModal<CCompDlg>([&](CCompDlg* dialog) {
        edited = true;
        dialog->surnameEdit()->setText(QStringLiteral("menu"));
        dialog->okButton()->click();
    });
    openMenuOn(2, [](QMenu* menu) { actionNamed(menu, QStringLiteral("&Edit\tF2"))->trigger(); });
    QTRY_VERIFY(edited);
    QCOMPARE(fixture->surnames(), std::string("c3 c4 menu c2"));
    whenModal<CCompDlg>([](CCompDlg* dialog) { dialog->okButton()->click(); });
    openMenuOn(0,
               [](QMenu* menu) { actionNamed(menu, QStringLiteral("&Insert\tIns"))->trigger(); });
    QTRY_COMPARE(doc().count(), 5u);

    // A right click inside a selection of several keeps it, and Delete takes them all; one
    // outside it chooses that row alone.
    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    fixture->openCollection(reversedFive());
    click(0);
    click(2, Qt::ShiftModifier);
    openMenuOn(1,
               [](QMenu* menu) { actionNamed(menu, QStringLiteral("&Delete\tDel"))->trigger(); });
    QCOMPARE(fixture->surnames(), std::string("c1 c0"));
    click(0);
    click(1, Qt::ShiftModifier);
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->surnames(), std::string("c4 c3 c2 c1 c0"));
    click(0);
    click(1, Qt::ShiftModifier);
    openMenuOn(3,
               [](QMenu* menu) { actionNamed(menu, QStringLiteral("&Delete\tDel"))->trigger(); });
    QCOMPARE(fixture->surnames(), std::string("c4 c3 c2 c0"));

    // On an empty collection only Insert can be chosen.
    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    frame().action(command::FileNew)->trigger();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            list()->viewport()->mapToGlobal(QPoint(20, 20)));
    QStringList enabled;
    whenPopup([&](QMenu* menu) {
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
    });
    QApplication::sendEvent(list()->viewport(), &event);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(enabled, QStringList{"&Insert\tIns"});
}

void CollectionPaneTest::droppedFilesAreImportedOrOpened() {
    const QString collection = fixture->writeFile(QStringLiteral("dropped.cmp"), reversedFive());
    const QString figures = fixture->writeFile(QStringLiteral("touch.s07"), kQuickFigures);
    const auto drop = [this](const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        const QPoint at(frame().width() / 2, frame().height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame(), &dropped);
        return dropped.isAccepted();
    };
    // A collection dropped on a new window is opened.
    QVERIFY(drop({collection}));
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("dropped.cmp - Velmora"));
    QCOMPARE(doc().count(), 5u);
    QVERIFY(!frame().isWindowModified());

    // On a window with a collection, files are imported, all as one change.
    QVERIFY(drop({collection, figures}));
    QCOMPARE(doc().count(), 11u);
    QCOMPARE(doc().currentPosition(), 10u);
    QVERIFY(frame().isWindowModified());
    QCOMPARE(undoText(), QStringLiteral("&Undo Import"));
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("dropped.cmp* - Velmora"));
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(doc().count(), 5u);

    // What cannot be read is said.
    QString message;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    QVERIFY(drop({fixture->path(QStringLiteral("gone.s07"))}));
    QVERIFY2(message.contains(QStringLiteral("gone.s07")), qPrintable(message));
    QCOMPARE(doc().count(), 5u);

    // Text that is no file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &enter);
    QVERIFY(!enter.isAccepted());
}

void CollectionPaneTest::columnsAreRemembered() {
    QHeaderView* header = list()->horizontalHeader();
    header->resizeSection(CollectionModel::Composer, 211);
    header->moveSection(header->visualIndex(CollectionModel::VerdictColumn), 1);
    CCompFrame second(fixture->settings());
    QHeaderView* again = second.listView()->horizontalHeader();
    QCOMPARE(again->sectionSize(CollectionModel::Composer), 211);
    QCOMPARE(again->visualIndex(CollectionModel::VerdictColumn), 1);
    // It opens in collection order whatever order the list was left in.
    QVERIFY(second.pane()->model()->inCollectionOrder());
}

void CollectionPaneTest::statusBarShowsPositionMusicAndVerdict() {
    CollectionStatus* status = frame().status();
    QCOMPARE(status->positionLabel()->text(), QStringLiteral("No compositions"));
    fixture->openCollection(ui_testing::variedCollection(1234));
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    QCOMPARE(status->positionLabel()->text(), QStringLiteral("1 of 1,234"));
    QCOMPARE(status->verdictLabel()->text(), QStringLiteral("Verdict: true"));
    QCOMPARE(status->musicLabel()->text(), QStringLiteral("No music loaded"));
    press(Qt::Key_End);
    QCOMPARE(status->positionLabel()->text(), QStringLiteral("1,234 of 1,234"));
    doc().goTo(9);
    QCOMPARE(status->verdictLabel()->text(), QStringLiteral("Verdict: false"));
    doc().goTo(3);
    QCOMPARE(status->verdictLabel()->text(), QStringLiteral("Text: no verdict"));

    whenModal<QFileDialog>([](QFileDialog* dialog) {
        ui_testing::chooseFile(dialog, QStringLiteral(VELMORA_EXAMPLES "/music.txt"));
    });
    frame().action(command::Music)->trigger();
    QCOMPARE(status->musicLabel()->text(), QStringLiteral("Music: music.txt"));
    // True touches are proved again, now with their music.
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    QVERIFY(model()
                ->index(0, CollectionModel::Title)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("Queens")));
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    frame().action(command::Music)->trigger();
    QCOMPARE(status->musicLabel()->text(), QStringLiteral("No music loaded"));
    QCOMPARE(countText(0), QStringLiteral("0"));
    QCOMPARE(countText(999), QStringLiteral("999"));
    QCOMPARE(countText(1000000), QStringLiteral("1,000,000"));
}

// The pictures for the closing note: 5,000 compositions while they are proved and after,
// then with a filter on, and the status bar alone.
void CollectionPaneTest::screenshots() {
    QVERIFY(frame().openFile(
        fixture->writeFile(QStringLiteral("peals.cmp"), ui_testing::variedCollection(5000))));
    if (frame().verdicts().isRunning()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ui_testing::saveScreenshot(frame().statusBar(), QStringLiteral("issue14-status-proving"));
    }
    QVERIFY(ui_testing::waitForVerdicts(frame()));
    doc().goTo(15);
    fixture->paint();
    ui_testing::saveScreenshot(&frame(), QStringLiteral("issue14-collection"));

    typeFilter(QStringLiteral("minor"));
    filterBar()->verdictChoice()->setCurrentText(QStringLiteral("False"));
    fixture->paint();
    QCOMPARE(frame().status()->filterLabel()->text(), QStringLiteral("Filter: 624 of 5,000"));
    ui_testing::saveScreenshot(&frame(), QStringLiteral("issue14-filter"));
    ui_testing::saveScreenshot(frame().statusBar(), QStringLiteral("issue14-status-bar"));
}

QTEST_MAIN(CollectionPaneTest)
#include "collection_pane_test.moc"
