// The Figures dialog's live proof: what is typed is proved on a worker thread after a
// pause, a keystroke drops the proof still running, errors show and mark their place.
#include "ui/live_proof.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

#include "collection/comp_factory.h"
#include "model/comp.h"
#include "ui/comp_dlg.h"
#include "ui/live_proof_panel.h"
#include "ui/proof_pane.h"
#include "ui/readable_colour.h"
#include "ui_test_support.h"

namespace {

using ui_testing::endlessSirilScript;

// The label's rich text, markup included: the tests look for the closing tag of an error's link as
// well as for plain words.
QString status(CCompDlg& dialog) {
    return dialog.liveProof()->statusLabel()->text();
}

// Fetched anew at each call, so that QTRY_VERIFY around it polls the pane as results arrive from
// the worker.
const std::string& paneText(CCompDlg& dialog) {
    return dialog.liveProof()->pane()->proofText();
}

// A dialog shown on its own, as Edit shows it, over a composition of the kind.
struct OpenDialog {
    // Figures and program go into the composition before the dialog is built over it, so the
    // dialog opens with them and, for the provers that run by themselves, proves them from the
    // start.
    explicit OpenDialog(ProverKind kind, const std::string& figures = {},
                        const std::string& program = {})
        : comp(makeComp(kind)) {
        comp->figures = figures;
        comp->program = program;
        dialog = std::make_unique<CCompDlg>(*comp);
        dialog->show();
    }
    // Types into the figures as a user would, a line at a time.
    void type(const QString& text) {
        // Keys go in at the text cursor, so a test that wants them elsewhere places the cursor
        // first. keyClicks takes no line breaks here: the text is split and Return pressed before
        // every piece but the first, so "4\n7" becomes 4, Return, 7.
        dialog->figuresEdit()->setFocus();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(dialog->figuresEdit(), Qt::Key_Return);
            QTest::keyClicks(dialog->figuresEdit(), lines[i]);
        }
    }
    // Declared before the dialog, and so destroyed after it: the dialog does not outlive the
    // composition it was built over.
    std::unique_ptr<Comp> comp;
    std::unique_ptr<CCompDlg> dialog;
};

// The first token marked in the figures, as line, column and length.
QString firstMark(CCompDlg& dialog) {
    // Extra selections may also hold entries that cover no text; these are skipped. With no token
    // marked the answer is "none", which no real place can equal.
    const auto marks = dialog.figuresEdit()->extraSelections();
    const auto token = std::find_if(marks.begin(), marks.end(),
                                    [](const auto& mark) { return mark.cursor.hasSelection(); });
    if (token == marks.end()) return QStringLiteral("none");
    const QTextCursor& cursor = token->cursor;
    const QTextBlock block = dialog.figuresEdit()->document()->findBlock(cursor.selectionStart());
    return QStringLiteral("%1:%2+%3")
        .arg(block.blockNumber() + 1)
        .arg(cursor.selectionStart() - block.position() + 1)
        .arg(cursor.selectionEnd() - cursor.selectionStart());
}

}  // namespace

// Results come from a worker thread, so the tests poll for them with the QTRY macros. A plain
// QVERIFY straight after an action is deliberate: it states what must hold at once, before the
// event loop has run again.
class LiveProofTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, a failed one included, so that an action still waiting for a dialog is
    // not left over for the next test.
    void cleanup() { ui_testing::cancelPendingModalActions(); }

    void typedFiguresAreProvedAfterAPause();
    void changingTheProverProvesAtOnce();
    void aKeystrokeDropsARunningSirilProof();
    void aLongProofShowsItRunsAndStopStopsIt();
    void anErrorNamesAndMarksItsPlace_data();
    void anErrorNamesAndMarksItsPlace();
    void okKeepsFiguresWithErrors();
    void otherCompositionsProveOnlyWhenProveIsPressed();
    void onlyTheNewestResultArrives();
    void theVerdictsColourReadsOnLightAndDarkBackgrounds();
};

void LiveProofTest::typedFiguresAreProvedAfterAPause() {
    OpenDialog open(ProverKind::Korvit);
    open.dialog->resize(1000, 560);
    open.type(
        QStringLiteral("#7 <2 4 6 7 10 12 14>\n4 14\n7 12\n12\n7s\n7s 12\n7\n7 14\n14\n"
                       "4 10\n10 14\n2s\n2s 14\n14\n10\n4"));
    // Nothing is proved while typing goes on.
    QVERIFY(!open.dialog->liveProof()->isProving());
    QTRY_VERIFY(paneText(*open.dialog).find("1260 Stedman Triples") != std::string::npos);
    // Polled apart from the pane, so neither has to be filled first. The check after it can then
    // read the same status without waiting.
    QTRY_VERIFY(status(*open.dialog).contains(QStringLiteral("True")));
    QVERIFY(status(*open.dialog).contains(QStringLiteral("1260 changes")));
    // The figures are not marked: nothing is wrong with them.
    QVERIFY(open.dialog->figuresEdit()->extraSelections().isEmpty());
    QTest::qWait(20);
    ui_testing::saveScreenshot(open.dialog.get(), QStringLiteral("issue15-live-proof"));
    // What the dialog proves is a copy: the composition is only changed by OK.
    QVERIFY(open.comp->figures.empty());
}

void LiveProofTest::changingTheProverProvesAtOnce() {
    OpenDialog open(ProverKind::Korvit, "#7 -5 1 (5) 1 (5) 1 5 (5) 3 5 (5)");
    // The proof begun on opening has to be over first; otherwise the isProving check after the
    // change of prover could be met by the old proof.
    QTRY_VERIFY(!open.dialog->liveProof()->isProving());
    // Read as Korvit the Meldun figures mean something else.
    QVERIFY(paneText(*open.dialog).find("Grandsire") == std::string::npos);
    // The rows of the list stand in the order of ProverKind, so the enum's value serves as the
    // index.
    open.dialog->proverList()->setCurrentIndex(static_cast<int>(ProverKind::Meldun));
    // Started there and then, without the pause typing waits for.
    QVERIFY(open.dialog->liveProof()->isProving());
    QTRY_VERIFY(paneText(*open.dialog).find("280 Grandsire Triples") != std::string::npos);
    QVERIFY(status(*open.dialog).contains(QStringLiteral("True")));
}

void LiveProofTest::aKeystrokeDropsARunningSirilProof() {
    OpenDialog open(ProverKind::Siril, endlessSirilScript());
    // The endless proof started with the dialog and runs on.
    QTRY_VERIFY(open.dialog->liveProof()->stopButton()->isVisible());
    QVERIFY(status(*open.dialog).contains(QStringLiteral("Proving")));
    // One keystroke at the start spoils the first statement. The proof of the new figures
    // can only run once the endless one has stopped: one worker proves them in turn.
    QTextCursor start(open.dialog->figuresEdit()->document());
    // A new cursor on a document stands at position 0. The x therefore lands before the first
    // character of the script and not at its end.
    open.dialog->figuresEdit()->setTextCursor(start);
    open.type(QStringLiteral("x"));
    // Not polled: the keystroke itself has to hide the button, well before any result of the new
    // figures can arrive.
    QVERIFY(!open.dialog->liveProof()->stopButton()->isVisible());
    QTRY_VERIFY(status(*open.dialog).contains(QStringLiteral("Unknown command")));
    QVERIFY(paneText(*open.dialog).find("Error: Unknown command") != std::string::npos);
    // The mark begins at the typed x and is two characters long.
    QCOMPARE(firstMark(*open.dialog), QStringLiteral("1:1+2"));
}

void LiveProofTest::aLongProofShowsItRunsAndStopStopsIt() {
    OpenDialog open(ProverKind::Siril, endlessSirilScript());
    LiveProofPanel* live = open.dialog->liveProof();
    QTRY_VERIFY(live->busyBar()->isVisible());
    QVERIFY(live->stopButton()->isVisible());
    ui_testing::saveScreenshot(open.dialog.get(), QStringLiteral("issue15-long-proof-running"));
    QTest::mouseClick(live->stopButton(), Qt::LeftButton);
    // Stopping is also reported through the event loop, hence the wait; once the status says so,
    // the bar and the running state must already agree.
    QTRY_VERIFY(status(*open.dialog).contains(QStringLiteral("Proof stopped")));
    QVERIFY(!live->busyBar()->isVisible());
    QVERIFY(!live->isProving());
    // Prove runs it again; a short script gives its verdict.
    open.dialog->figuresEdit()->setPlainText(
        QString::fromStdString(endlessSirilScript(3)).replace(QStringLiteral("a3\n"), "a3, +1\n"));
    // The script made with 3 comes to an end, and the +1 added to its a3 line leaves the touch
    // short of rounds, so the run ends in a verdict and not in another stop.
    QTest::mouseClick(live->proveButton(), Qt::LeftButton);
    QTRY_VERIFY(status(*open.dialog).contains(QStringLiteral("Not round")));
}

// Qt Test calls this first and then runs the test of the same name once for each row. The kind
// travels as an int and is cast back there.
void LiveProofTest::anErrorNamesAndMarksItsPlace_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("mark");
    // The bracket without a partner is the ninth character of "prove 2 (lead", and it alone is
    // marked.
    QTest::newRow("siril brackets")
        << static_cast<int>(ProverKind::Siril)
        << QStringLiteral("6 bells\nlead = &-1-1-1\nprove 2 (lead")
        << QStringLiteral("line 3, column 9</a>: Syntax Error (Unmatched brackets?)")
        << QStringLiteral("3:9+1");
    // Only the second z is marked: it is the eleventh character of "#7 43 99 zz".
    QTest::newRow("korvit token out of place")
        << static_cast<int>(ProverKind::Korvit) << QStringLiteral("#7 43 99 zz")
        << QStringLiteral("line 1, column 11</a>: Unexpected Token Block z")
        << QStringLiteral("1:11+1");
    // A tab counts as one column: tab, 1 and space put the bracket in column 4, and "(200)" is
    // five characters long.
    QTest::newRow("meldun length")
        << static_cast<int>(ProverKind::Meldun) << QStringLiteral("#7 -5\n\t1 (200)")
        << QStringLiteral("line 2, column 4</a>: Course length too long: 200")
        << QStringLiteral("2:4+5");
}

void LiveProofTest::anErrorNamesAndMarksItsPlace() {
    QFETCH(int, kind);
    QFETCH(QString, figures);
    QFETCH(QString, words);
    QFETCH(QString, mark);
    OpenDialog open(static_cast<ProverKind>(kind), figures.toStdString());
    open.dialog->resize(1000, 560);
    QTRY_VERIFY(status(*open.dialog).contains(QStringLiteral("Error")));
    QVERIFY2(status(*open.dialog).contains(words), qPrintable(status(*open.dialog)));
    QCOMPARE(firstMark(*open.dialog), mark);
    // The composition view's pane shows the place too, in the problem's colour.
    const auto& lines = open.dialog->liveProof()->pane()->lines();
    // Guards the call of back() below, which needs at least one line.
    QVERIFY(!lines.empty());
    QCOMPARE(lines.back().colour, std::optional(falseRowColour()));
    // The row's name becomes part of a file name: "siril brackets" is saved under siril-brackets.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    QTest::qWait(20);  // the scroll bars follow the new proof
    ui_testing::saveScreenshot(open.dialog.get(), QStringLiteral("issue15-error-marked-") + tag);
    // Following the place in the status line puts the cursor there.
    const QStringList place = mark.section('+', 0, 0).split(':');
    // Emitting the label's signal stands in for a click on the link, whose target is the place as
    // line:column.
    emit open.dialog->liveProof()->statusLabel()->linkActivated(place.join(':'));
    const QTextCursor cursor = open.dialog->figuresEdit()->textCursor();
    QCOMPARE(cursor.blockNumber() + 1, place[0].toInt());
    QCOMPARE(cursor.positionInBlock() + 1, place[1].toInt());
}

void LiveProofTest::okKeepsFiguresWithErrors() {
    auto comp = makeComp(ProverKind::Korvit);
    CCompDlg dialog(*comp);
    // Arranged before run(), which does not return until the dialog has closed.
    ui_testing::whenModal<CCompDlg>([](CCompDlg* shown) {
        shown->figuresEdit()->setFocus();
        QTest::keyClicks(shown->figuresEdit(), QStringLiteral("#7 43 99 zz"));
        QTRY_VERIFY(shown->liveProof()->statusLabel()->text().contains("Unexpected Token"));
        shown->okButton()->click();
    });
    QCOMPARE(dialog.run(), 0);
    QCOMPARE(comp->figures, std::string("#7 43 99 zz"));
}

void LiveProofTest::otherCompositionsProveOnlyWhenProveIsPressed() {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        // The inner braces close the file, and so write it out, before anything can run it.
        QFile script(folder.filePath(QStringLiteral("vmprove.sh")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script's first argument goes to vmprove.out, the text the pane is to show, and each
        // run adds a line to "runs".
        script.write("echo \"run by $1\" > vmprove.out\necho ran >> runs\n");
    }
    {
        OpenDialog open(ProverKind::Other, "1 2 3", "mine");
        QVERIFY(!open.dialog->liveProof()->isProving());
        open.type(QStringLiteral(" 4"));
        // Twice the typing pause, so a proof started by the timer would have begun by now.
        QTest::qWait(LiveProofPanel::kPauseMs * 2);
        QVERIFY(!open.dialog->liveProof()->isProving());
        // A proof that had started and ended already would also leave isProving false; the missing
        // file shows there was none.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("runs"))));
        QVERIFY(status(*open.dialog).contains(QStringLiteral("Prove")));
        QTest::mouseClick(open.dialog->liveProof()->proveButton(), Qt::LeftButton);
        // The program name "mine" is what the script received as $1; the line break comes from
        // echo.
        QTRY_COMPARE(paneText(*open.dialog), std::string("run by mine\n"));
    }
    // The dialog is gone by now, and the temporary folder is left before its destructor removes
    // it.
    QDir::setCurrent(previous);
}

void LiveProofTest::onlyTheNewestResultArrives() {
    LiveProof live;
    // Connected before the first start, so no result can slip past the count.
    QSignalSpy results(&live, &LiveProof::finished);
    auto slow = makeComp(ProverKind::Siril);
    slow->figures = endlessSirilScript();
    live.start(std::move(slow));
    auto quick = makeComp(ProverKind::Korvit);
    quick->figures = "#7 (14)";
    live.start(std::move(quick));
    QTRY_COMPARE(results.size(), 1);
    // Leaves time for a late result of the dropped proof, which would raise the count to two.
    QTest::qWait(50);
    QCOMPARE(results.size(), 1);
    const auto result = results.front().front().value<LiveProofResult>();
    QVERIFY(!result.stopped);
    // Compares the first 19 characters only, up to and including the space after Triples.
    QCOMPARE(result.text.substr(0, 19), std::string("84 Stedman Triples "));
    QVERIFY(!live.isRunning());
}

void LiveProofTest::theVerdictsColourReadsOnLightAndDarkBackgrounds() {
    static const QRegularExpression colour(QStringLiteral("color:(#[0-9a-f]{6})"));
    // Four verdicts on two backgrounds: the colour written into the status must stand out in each
    // of the eight cases.
    for (const Verdict verdict : {Verdict::True, Verdict::False, Verdict::NotRound, Verdict::Error})
        for (const QColor background : {QColor(Qt::white), QColor(0x35, 0x35, 0x35)}) {
            ProofOutcome outcome;
            outcome.verdict = verdict;
            outcome.error = "Syntax Error";
            const QString html = outcomeStatus(outcome, 0, background);
            const auto found = colour.match(html);
            QVERIFY2(found.hasMatch(), qPrintable(html));
            const double ratio = contrastRatio(QColor(found.captured(1)), background);
            QVERIFY2(
                ratio >= 4.5,
                qPrintable(QStringLiteral("%1 on %2: %3").arg(html, background.name()).arg(ratio)));
        }
}

QTEST_MAIN(LiveProofTest)
#include "live_proof_test.moc"
