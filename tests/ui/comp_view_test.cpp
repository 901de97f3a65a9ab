// The composition view proves on a worker: a long proof leaves the window free, moving on
// stops it, a quick one shows as before, and what a proof finds reaches the record only
// while the composition is the one proved.
#include "ui/comp_view.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "ui/collection_model.h"
#include "ui/comp_dlg.h"
#include "ui/live_proof_panel.h"
#include "ui/proof_pane.h"
#include "ui/velmora_view.h"
#include "ui_test_support.h"

using ui_testing::Frame;
using ui_testing::InFolder;
using ui_testing::whenModal;

namespace {

// A 1260 of Stedman Triples, proved at once.
const char* const kQuickFigures =
    "#7 <2 4 6 7 10 12 14>\n4 14\n7 12\n12\n7s\n7s 12\n7\n7 14\n14\n4 10\n10 14\n2s\n"
    "2s 14\n14\n10\n4";

std::string quick(int id, const char* surname) {
    return "p0|a" + std::to_string(id) + "|t0S7|c" + surname + "|f" + kQuickFigures + "||";
}

// A SIRIL composition that runs for about a minute unless it is stopped.
std::string endless(int id) {
    return "p2|a" + std::to_string(id) + "|t7O6|cEndless|f" + ui_testing::endlessSirilScript() +
           "||";
}

// Unstopped, the endless proof runs for about a minute.
constexpr int kPromptly = 10000;  // ms

bool shows(const CCompView* view, const char* text) {
    return view->proofText().find(text) != std::string::npos;
}

}  // namespace

class CompViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<Frame>(); }
    void cleanup() { fixture.reset(); }

    void aLongProofLeavesTheWindowFreeAndMovingOnStopsIt();
    void aQuickProofReplacesTheTextWithoutSayingItProves();
    void theLengthAProofRangReachesTheRecordAndTheList();
    void aProofOfACompositionChangedMeanwhileIsNotGivenToIt();
    void closingTheWindowDoesNotWaitForTheProof();
    void anOutsideProverRunsWhileTheWindowGoesOn();
    void theFiguresDialogsProveWaitsForTheViewsScript();

private:
    CCompFrame& frame() { return fixture->frame(); }
    CVelmoraDoc& doc() { return fixture->frame().doc(); }
    CCompView* view() { return fixture->frame().compView(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (QApplication::activeWindow() != &frame()) QApplication::setActiveWindow(&frame());
        QTest::keyClick(frame().listView(), static_cast<Qt::Key>(key), modifiers);
    }
    // Opens the collection and paints, without waiting for the composition view's proof.
    void open(const std::string& bytes) {
        QVERIFY(frame().openFile(fixture->writeFile(QStringLiteral("view.cmp"), bytes)));
        fixture->repaint();
    }
    std::unique_ptr<Frame> fixture;
};

void CompViewTest::aLongProofLeavesTheWindowFreeAndMovingOnStopsIt() {
    open(quick(1, "First") + endless(2) + quick(3, "Third"));
    QVERIFY(ui_testing::waitForProof(frame()));
    QVERIFY(shows(view(), "1260 Stedman Triples by  First"));

    press(Qt::Key_Down);
    QElapsedTimer clock;
    clock.start();
    fixture->repaint();
    QVERIFY(view()->isProving());
    // The window goes on: timers fire, the pane says that it is proving.
    bool fired = false;
    QTimer::singleShot(20, this, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    QTRY_COMPARE(view()->notice(), QStringLiteral("Proving\u2026"));
    QVERIFY(view()->isProving());
    QVERIFY(!view()->horizontalScrollBar()->isVisible());
    ui_testing::saveScreenshot(&frame(), QStringLiteral("comp-view-proving"));

    // Down still moves; the next proof can only start once the endless one has stopped,
    // since one worker proves them in turn.
    press(Qt::Key_Down);
    QCOMPARE(doc().currentPosition(), 2u);
    fixture->repaint();
    QTRY_VERIFY_WITH_TIMEOUT(shows(view(), "1260 Stedman Triples by  Third"), kPromptly);
    QVERIFY2(clock.elapsed() < kPromptly, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(view()->notice().isEmpty());
    QVERIFY(!view()->isProving());
    QCOMPARE(view()->outcome().verdict, Verdict::True);
    // The stopped proof gave its composition nothing.
    QCOMPARE(doc().compositionAt(1)->length, 7);
}

void CompViewTest::aQuickProofReplacesTheTextWithoutSayingItProves() {
    open(quick(1, "First") + quick(2, "Second"));
    QTRY_VERIFY(shows(view(), "by  First"));
    QVERIFY(!view()->isProving());
    QVERIFY(view()->notice().isEmpty());

    // Until the new proof arrives the last one stays: no empty pane between two proofs.
    press(Qt::Key_Down);
    view()->viewport()->repaint();
    QVERIFY(view()->isProving());
    QVERIFY(shows(view(), "by  First"));
    QVERIFY(view()->notice().isEmpty());
    QTRY_VERIFY(shows(view(), "by  Second"));
    QVERIFY(view()->notice().isEmpty());
    QCOMPARE(view()->lines().front().text, std::string("1260 Stedman Triples by  Second"));
}

// The record's length is corrected by the proof shown, as a proof in place corrected it,
// and the list shows the length and verdict; nothing is marked modified.
void CompViewTest::theLengthAProofRangReachesTheRecordAndTheList() {
    open(
        "p0|a1|t99S7|cStored|f#7 <7 14> 14 14 14||p2|a2|t0O6|cSmith|f6 bells;\n"
        "prove 5 (&-1-1-1, +2)\n||");
    // The Korvit touch rings 252 Stedman Triples, not the 99 stored.
    QVERIFY(ui_testing::waitForProof(frame()));
    QCOMPARE(doc().currentComp()->summaryLine(), std::string("252: Stored"));
    press(Qt::Key_Down);
    fixture->paint();
    QCOMPARE(doc().currentComp()->summaryLine(), std::string("60: Smith"));
    QCOMPARE(doc().currentComp()->stage, 6);
    const QAbstractItemModel* model = frame().listView()->model();
    QCOMPARE(model->index(1, CollectionModel::Length).data().toString(), QStringLiteral("60"));
    QCOMPARE(model->index(1, CollectionModel::VerdictColumn).data().toString(),
             QStringLiteral("true"));
    QVERIFY(!frame().isWindowModified());
}

// A proof whose composition is replaced before its result arrives (here by Redo, between
// the proof's start and the next paint) gives the new one nothing; the next paint proves
// the new one.
void CompViewTest::aProofOfACompositionChangedMeanwhileIsNotGivenToIt() {
    fixture->openCollection("p2|a1|t0O6|cSmith|f6 bells;\nprove 5 (&-1-1-1, +2)\n||");
    QCOMPARE(doc().currentComp()->length, 60);
    whenModal<CCompDlg>([](CCompDlg* dialog) {
        dialog->figuresEdit()->setPlainText(QStringLiteral("6 bells;\nprove 2 (&-1-1-1, +2)\n"));
        dialog->okButton()->click();
    });
    press(Qt::Key_F2);
    fixture->paint();
    QCOMPARE(doc().currentComp()->length, 24);

    int proofsShown = 0;
    connect(view(), &CCompView::proved, this, [&proofsShown] { ++proofsShown; });
    doc().undo();
    view()->viewport()->repaint();  // the proof of the five leads starts
    QVERIFY(view()->isProving());
    view()->setUpdatesEnabled(false);
    doc().redo();
    QTRY_VERIFY(!view()->isProving());
    QCOMPARE(proofsShown, 0);
    QCOMPARE(doc().currentComp()->length, 24);
    view()->setUpdatesEnabled(true);
    fixture->paint();
    QCOMPARE(proofsShown, 1);
    QCOMPARE(doc().currentComp()->length, 24);
    QVERIFY(shows(view(), "24 rows ending in"));
}

// Neither Open, when the first composition's proof runs long, nor closing the window
// waits for that proof.
void CompViewTest::closingTheWindowDoesNotWaitForTheProof() {
    QElapsedTimer clock;
    clock.start();
    open(endless(1));
    QVERIFY(view()->isProving());
    QVERIFY2(clock.elapsed() < kPromptly, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(frame().close());
    fixture.reset();
    QVERIFY2(clock.elapsed() < kPromptly, qPrintable(QString::number(clock.elapsed())));
}

// An Other composition runs its script on a worker too: no busy cursor, the pane says it
// is proving, and a move to a built-in touch shows that touch's proof before the script
// has ended. The script's result, out of date, is dropped.
void CompViewTest::anOutsideProverRunsWhileTheWindowGoesOn() {
    InFolder folder;
    folder.script(
        "echo run >> runs\nsleep 2\nprintf 'proved by %s\\n' \"$1\" > vmprove.out\n"
        "echo ended >> runs\n");
    open("p3|a1|qmine|t0S8|cScript|f1 2 3||" + quick(2, "After"));
    QVERIFY(view()->isProving());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QTRY_COMPARE(view()->notice(), QStringLiteral("Proving\u2026"));
    press(Qt::Key_Down);
    fixture->repaint();
    QTRY_VERIFY(shows(view(), "by  After"));
    QFile runs(folder.path(QStringLiteral("runs")));
    QVERIFY(runs.open(QIODevice::ReadOnly));
    QCOMPARE(runs.readAll(), QByteArray("run\n"));  // not ended yet

    // Back on it, it is proved again once the first run has ended, and shows.
    press(Qt::Key_Up);
    fixture->paint();
    QCOMPARE(view()->proofText(), std::string("proved by mine\n"));
    QVERIFY(runs.seek(0));
    QCOMPARE(runs.readAll(), QByteArray("run\nended\nrun\nended\n"));
}

// The Figures dialog's Prove runs the same script: it waits for the view's run to end,
// so the two never share vmprove.in and vmprove.out, and each shows its own figures.
void CompViewTest::theFiguresDialogsProveWaitsForTheViewsScript() {
    InFolder folder;
    folder.script(
        "echo start >> runs\nsleep 1\nprintf 'proved %s\\n' \"$(cat vmprove.in)\" > vmprove.out\n"
        "echo end >> runs\n");
    open("p3|a1|qmine|t0S8|cScript|f1 2 3||");
    QVERIFY(view()->isProving());
    bool viewWasProving = false;
    std::string dialogShowed;
    whenModal<CCompDlg>([&](CCompDlg* dialog) {
        dialog->figuresEdit()->setPlainText(QStringLiteral("4 5 6"));
        viewWasProving = view()->isProving();
        QTest::mouseClick(dialog->liveProof()->proveButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->liveProof()->pane()->proofText().empty(), kPromptly);
        dialogShowed = dialog->liveProof()->pane()->proofText();
        dialog->cancelButton()->click();
    });
    press(Qt::Key_F2);
    QVERIFY(viewWasProving);
    QCOMPARE(dialogShowed, std::string("proved 4 5 6\n"));
    QVERIFY(ui_testing::waitForProof(frame()));
    QCOMPARE(view()->proofText(), std::string("proved 1 2 3\n"));
    QFile runs(folder.path(QStringLiteral("runs")));
    QVERIFY(runs.open(QIODevice::ReadOnly));
    QCOMPARE(runs.readAll(), QByteArray("start\nend\nstart\nend\n"));
}

QTEST_MAIN(CompViewTest)
#include "comp_view_test.moc"
