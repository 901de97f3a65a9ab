/*
 * Drives the Figures dialog through simulated keys and clicks, then checks the controls, the value
 * that run returns and the composition left behind. Most tests build a composition from a record
 * string and pass a lambda to runDialog, which lets it work the open dialog and end by pressing
 * OK, Cancel or Escape. Results seen inside the lambda travel out through captured locals and are
 * compared after the dialog has closed. The last test takes the longer way, through the main
 * window's Edit command, to check what the document does with the dialog's answer.
 */
#include "ui/comp_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/comp_factory.h"
#include "collection/notation_help.h"
#include "model/comp.h"
#include "ui/comp_view.h"
#include "ui/help_dlg.h"
#include "ui/live_proof_panel.h"
#include "ui/proof_pane.h"
#include "ui_test_support.h"

using ui_testing::whenModal;

namespace {

// Each field is a letter followed by its value and ends at a bar; an empty field closes the
// record. Here p0 is the kind, a7 the id, and t5040S11 packs three values: length 5040, principle
// 'S' and stage 11. The tests below compare against these values, so changing one here means
// changing the expectations too.
const char* const kRecord =
    "p0|a7|t5040S11|cSmith|gA B|f1 2 3\n4 5 6|xA peal|iP12|sRW 1990|n12|mStedman|dPrinciple||";

// Gives the composition in its record form, so that one string comparison covers every field that
// write puts out, and so that the text can be fed to makeComp again.
std::string written(const Comp& comp) {
    std::ostringstream out;
    comp.write(out);
    return out.str();
}

// Runs the dialog on the composition, letting drive work the controls as a user would.
int runDialog(Comp& comp, std::function<void(CCompDlg*)> drive) {
    // The action is set up before run, because run does not return until the dialog closes; drive
    // therefore has to close it. QCOMPARE and QVERIFY inside drive return only from the lambda,
    // not from the test function, so the test's later checks still run after a failure there.
    CCompDlg dialog(comp);
    whenModal<CCompDlg>(std::move(drive));
    return dialog.run();
}

// Chooses a prover from the list with the keyboard.
void chooseProver(CCompDlg* dialog, int index) {
    // Home goes to the first entry whatever was selected before, and each Down moves one further:
    // index 3 is Home and three Downs, which lands on "Other". Going by keys makes the list report
    // the change as it would for a user.
    QComboBox* list = dialog->proverList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
}

// Delete removes the selected old text before typing starts, so an empty text leaves the field
// empty instead of leaving it untouched.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

}  // namespace

// Qt Test runs each private slot as a test, except cleanup and the slots ending in _data. A _data
// slot supplies the rows for the test of the same name, which then runs once per row, so the two
// names must stay matched.
class CompDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and every data row, so an action whose dialog never appeared cannot
    // fire on a dialog of the next one.
    void cleanup() { ui_testing::cancelPendingModalActions(); }

    void everyControlIsFilledFromTheComposition();
    void okWritesBackTheEditedFields();
    void barsInTextFieldsBecomeBlanks();
    void enterInCommentsBreaksTheLineAndInSourcePressesOk();
    void theProverListDecidesTheKindAndTheProgram_data();
    void theProverListDecidesTheKindAndTheProgram();
    void cancelChangesNothingAndReturnsTheOwnKind();
    void badNumbersKeepTheDialogOpenWithAMessage_data();
    void badNumbersKeepTheDialogOpenWithAMessage();
    void textIsEditedAsLatin1AndKeepsItsLineEnds();
    void helpShowsTheSummaryOfTheChosenKind();
    void choosingTextThroughTheDocumentReplacesTheComposition();
};

void CompDlgTest::everyControlIsFilledFromTheComposition() {
    auto comp = makeComp(std::string(kRecord));
    QStringList labels;
    // Raised as the last step before Cancel, so the value 1 afterwards shows that the lambda ran
    // once and got through all its checks.
    int filledIn = 0;
    runDialog(*comp, [&](CCompDlg* dialog) {
        // The live proof's status label is left out because the expected list holds only the fixed
        // captions. The rest are sorted before the comparison, so the order in which the labels
        // were created does not matter.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label != dialog->liveProof()->statusLabel()) labels << label->text();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Figures"));
        QCOMPARE(dialog->forenamesEdit()->text(), QStringLiteral("A B"));
        QCOMPARE(dialog->surnameEdit()->text(), QStringLiteral("Smith"));
        QCOMPARE(dialog->identifierEdit()->text(), QStringLiteral("P12"));
        QCOMPARE(dialog->lengthEdit()->text(), QStringLiteral("5040"));
        QCOMPARE(dialog->methodEdit()->text(), QStringLiteral("Stedman"));
        QCOMPARE(dialog->classEdit()->text(), QStringLiteral("Principle"));
        QCOMPARE(dialog->stageEdit()->text(), QStringLiteral("11"));
        QCOMPARE(dialog->commentsEdit()->toPlainText(), QStringLiteral("A peal"));
        QCOMPARE(dialog->sourceEdit()->toPlainText(), QStringLiteral("RW 1990"));
        QCOMPARE(dialog->numberEdit()->text(), QStringLiteral("12"));
        QCOMPARE(dialog->figuresEdit()->toPlainText(), QStringLiteral("1 2 3\n4 5 6"));
        QComboBox* list = dialog->proverList();
        QStringList kinds;
        for (int i = 0; i < list->count(); ++i) kinds << list->itemText(i);
        QCOMPARE(kinds, (QStringList{"Korvit", "Meldun", "Siril", "Other", "Text"}));
        QCOMPARE(list->currentIndex(), 0);
        // The record is of kind 0, Korvit, and a program belongs only to Other, so the field is
        // empty and disabled.
        QVERIFY(dialog->programEdit()->text().isEmpty());
        QVERIFY(!dialog->programEdit()->isEnabled());
        QCOMPARE(dialog->okButton()->text(), QStringLiteral("OK"));
        QVERIFY(dialog->okButton()->isDefault());
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->helpButton()->text(), QStringLiteral("Help"));
        // Tab walks the fields in reading order.
        QList<QWidget*> order;
        // The focus chain is a ring that also holds widgets Tab does not stop at, hence the test
        // of the policy. The disabled program field still counts, since disabling a widget leaves
        // its focus policy alone. The limit of 16 is the length of the expected list: a new tab
        // stop among these fields shifts the list and needs both changed.
        for (QWidget* at = dialog->forenamesEdit(); order.size() < 16; at = at->nextInFocusChain())
            if (at->focusPolicy() & Qt::TabFocus) order << at;
        QCOMPARE(order, (QList<QWidget*>{
                            dialog->forenamesEdit(), dialog->surnameEdit(),
                            dialog->identifierEdit(), dialog->lengthEdit(), dialog->methodEdit(),
                            dialog->classEdit(), dialog->stageEdit(), dialog->commentsEdit(),
                            dialog->sourceEdit(), dialog->numberEdit(), dialog->proverList(),
                            dialog->programEdit(), dialog->figuresEdit(), dialog->okButton(),
                            dialog->cancelButton(), dialog->helpButton()}));
        ui_testing::saveScreenshot(dialog, QStringLiteral("figures_dialog"));
        ++filledIn;
        dialog->cancelButton()->click();
    });
    QCOMPARE(filledIn, 1);
    labels.sort();
    QCOMPARE(labels, (QStringList{"Changes", "Class", "Comments", "Composer", "Identifier",
                                  "Method", "No", "Prover", "Source", "Stage"}));

    // An Other composition shows its program, ready to edit.
    auto other = makeComp(std::string("p3|a8|qprove|t0S8|f1 2 3||"));
    runDialog(*other, [](CCompDlg* dialog) {
        QCOMPARE(dialog->proverList()->currentIndex(), 3);
        QCOMPARE(dialog->programEdit()->text(), QStringLiteral("prove"));
        QVERIFY(dialog->programEdit()->isEnabled());
        dialog->cancelButton()->click();
    });
}

void CompDlgTest::okWritesBackTheEditedFields() {
    auto comp = makeComp(std::string(kRecord));
    const int serial = comp->serial;
    const int kind = runDialog(*comp, [](CCompDlg* dialog) {
        retype(dialog->forenamesEdit(), "John");
        retype(dialog->surnameEdit(), "Jones");
        retype(dialog->identifierEdit(), "Q1");
        // The blanks around the number are deliberate: the field still reads as 5007.
        retype(dialog->lengthEdit(), " 5007 ");
        retype(dialog->methodEdit(), "Erin");
        retype(dialog->classEdit(), "");
        retype(dialog->stageEdit(), "9");
        retype(dialog->numberEdit(), "2.5");
        dialog->commentsEdit()->clear();
        QTest::keyClicks(dialog->commentsEdit(), "Rung");
        dialog->figuresEdit()->setFocus();
        // Ctrl+End puts the cursor behind the last figure, so Return opens a third line and the
        // typed "7 8" is appended to the two lines already there.
        QTest::keyClick(dialog->figuresEdit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(dialog->figuresEdit(), Qt::Key_Return);
        QTest::keyClicks(dialog->figuresEdit(), "7 8");
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    // The list was not touched, so the kind returned is the record's own, 0.
    QCOMPARE(kind, 0);
    QCOMPARE(comp->forenames, std::string("John"));
    QCOMPARE(comp->surname, std::string("Jones"));
    QCOMPARE(comp->identifier, std::string("Q1"));
    QCOMPARE(comp->length, 5007);
    QCOMPARE(comp->method, std::string("Erin"));
    QCOMPARE(comp->methodClass, std::string());
    QCOMPARE(comp->stage, 9);
    QCOMPARE(comp->number, 2.5);
    QCOMPARE(comp->comments, std::string("Rung"));
    QCOMPARE(comp->source, std::string("RW 1990"));
    QCOMPARE(comp->figures, std::string("1 2 3\n4 5 6\n7 8"));
    // What the dialog does not show stays.
    QCOMPARE(comp->id, 7);
    QCOMPARE(comp->serial, serial);
    // The 'S' comes from t5040S11. It stays although the length and stage stored beside it were
    // both edited.
    QCOMPARE(comp->principle, 'S');
}

void CompDlgTest::barsInTextFieldsBecomeBlanks() {
    auto comp = makeComp(std::string("p0|a1|t0S11||"));
    runDialog(*comp, [](CCompDlg* dialog) {
        // A bar ends a field in the record form, so one kept in the text would cut the field short
        // on reading. Each bar turns into one blank: "Smith|Jones" is stored as "Smith Jones".
        QTest::keyClicks(dialog->surnameEdit(), "Smith|Jones");
        QTest::keyClicks(dialog->figuresEdit(), "1|2");
        QTest::keyClicks(dialog->sourceEdit(), "a|b");
        QTest::keyClick(dialog->sourceEdit(), Qt::Key_Return);  // Enter presses OK here
    });
    QCOMPARE(comp->source, std::string("a b"));
    QCOMPARE(comp->surname, std::string("Smith Jones"));
    QCOMPARE(comp->figures, std::string("1 2"));
    // So the record still reads back as it was written.
    auto again = makeComp(written(*comp));
    QCOMPARE(again->source, std::string("a b"));
    QCOMPARE(again->figures, std::string("1 2"));
}

void CompDlgTest::enterInCommentsBreaksTheLineAndInSourcePressesOk() {
    auto comp = makeComp(std::string("p0|a1|t0S11||"));
    bool openAfterComments = false;
    runDialog(*comp, [&](CCompDlg* dialog) {
        QTest::keyClicks(dialog->commentsEdit(), "one");
        QTest::keyClick(dialog->commentsEdit(), Qt::Key_Return);
        QTest::keyClicks(dialog->commentsEdit(), "two");
        // Noted before Enter is pressed in the source field, since that press closes the dialog
        // and the question is whether Return in the comments had already done so.
        openAfterComments = dialog->isVisible();
        QTest::keyClicks(dialog->sourceEdit(), "book");
        // This is the keypad's Enter; the test above uses the main Return key, and both have to
        // press OK.
        QTest::keyClick(dialog->sourceEdit(), Qt::Key_Enter);
    });
    QVERIFY(openAfterComments);
    QCOMPARE(comp->comments, std::string("one\ntwo"));
    QCOMPARE(comp->source, std::string("book"));
}

// choice is an index in the prover list, result the kind that run returns, and program what the
// composition holds afterwards. The two numbers differ in one row: Text is index 4 but comes back
// as 3.
void CompDlgTest::theProverListDecidesTheKindAndTheProgram_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("typedProgram");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("program");
    QTest::newRow("Korvit to Other with a program")
        << "p0|a1|t0S11||" << 3 << "prove" << 3 << "prove";
    QTest::newRow("Other to Korvit clears the program")
        << "p3|a1|qprove|t0S11||" << 0 << "" << 0 << "";
    QTest::newRow("Text is returned as Other") << "p0|a1|t0S11||" << 4 << "" << 3 << "";
    QTest::newRow("Other without a program") << "p1|a1|t0S11||" << 3 << "" << 3 << "";
    QTest::newRow("Meldun stays Meldun") << "p1|a1|t0S11||" << 1 << "" << 1 << "";
    QTest::newRow("Siril") << "p0|a1|t0S11||" << 2 << "" << 2 << "";
}

void CompDlgTest::theProverListDecidesTheKindAndTheProgram() {
    QFETCH(QString, record);
    QFETCH(int, choice);
    QFETCH(QString, typedProgram);
    QFETCH(int, result);
    QFETCH(QString, program);
    auto comp = makeComp(record.toStdString());
    const int kind = runDialog(*comp, [&](CCompDlg* dialog) {
        chooseProver(dialog, choice);
        QCOMPARE(dialog->proverList()->currentIndex(), choice);
        // Index 3 is Other, the one choice that opens the program field; Text, which is also
        // returned as 3, leaves it disabled.
        QCOMPARE(dialog->programEdit()->isEnabled(), choice == 3);
        if (!typedProgram.isEmpty()) {
            dialog->programEdit()->setFocus();
            QTest::keyClicks(dialog->programEdit(), typedProgram);
        }
        // Space presses the focused button, so this row's choice is confirmed from the keyboard.
        QTest::keyClick(dialog->okButton(), Qt::Key_Space);
    });
    QCOMPARE(kind, result);
    QCOMPARE(QString::fromStdString(comp->program), program);
}

void CompDlgTest::cancelChangesNothingAndReturnsTheOwnKind() {
    auto comp = makeComp(std::string(kRecord));
    const std::string before = written(*comp);
    int kind = runDialog(*comp, [](CCompDlg* dialog) {
        QTest::keyClicks(dialog->surnameEdit(), "xyz");
        // OK would refuse this length, but Cancel does not check the fields, so the dialog closes
        // without a message.
        retype(dialog->lengthEdit(), "bad");
        chooseProver(dialog, 1);
        dialog->cancelButton()->click();
    });
    // The list stood on 1 when Cancel was pressed, yet the result is the composition's own kind,
    // 0.
    QCOMPARE(kind, 0);
    QCOMPARE(written(*comp), before);

    // Escape cancels too.
    auto other = makeComp(std::string("p3|a1|qprove|t0S11||"));
    kind = runDialog(*other, [](CCompDlg* dialog) {
        chooseProver(dialog, 4);
        QTest::keyClick(dialog->proverList(), Qt::Key_Escape);
    });
    // Text chosen with OK would also come back as 3, so the program is compared as well to show
    // that nothing was written.
    QCOMPARE(kind, 3);
    QCOMPARE(other->program, std::string("prove"));
}

void CompDlgTest::badNumbersKeepTheDialogOpenWithAMessage_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters in Changes") << "length"
                                        << "12x"
                                        << "Please enter an integer.";
    QTest::newRow("empty Stage") << "stage"
                                 << ""
                                 << "Please enter an integer.";
    // The digits are all valid, but the value is above 2147483647, the largest 32-bit int, so
    // overflow has to be treated like any other bad integer.
    QTest::newRow("Changes beyond an int") << "length"
                                           << "99999999999"
                                           << "Please enter an integer.";
    QTest::newRow("letters in No") << "number"
                                   << "abc"
                                   << "Please enter a number.";
    // Qt's conversion from text to double accepts "inf" and "nan", so a successful conversion is
    // not enough for this field; the value must be finite too.
    QTest::newRow("infinite No") << "number"
                                 << "inf"
                                 << "Please enter a number.";
    QTest::newRow("No that is not a number") << "number"
                                             << "nan"
                                             << "Please enter a number.";
}

void CompDlgTest::badNumbersKeepTheDialogOpenWithAMessage() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    auto comp = makeComp(std::string(kRecord));
    const std::string before = written(*comp);
    QString shown;
    bool openAfterMessage = false;
    bool focusOnField = false;
    const int kind = runDialog(*comp, [&](CCompDlg* dialog) {
        QLineEdit* edit = field == "length"  ? dialog->lengthEdit()
                          : field == "stage" ? dialog->stageEdit()
                                             : dialog->numberEdit();
        retype(edit, text);
        // Must be set up before OK is clicked: the message box is modal and holds up click() until
        // it is accepted. Only then do the checks on the dialog below it run.
        whenModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        dialog->okButton()->click();
        openAfterMessage = dialog->isVisible();
        // With no active window, as on some test platforms, the application has no focus widget at
        // all, so the focus is judged only when there is one.
        focusOnField = edit->hasFocus() || QApplication::focusWidget() == nullptr;
        // Mended, the same OK goes through.
        retype(edit, QStringLiteral("6"));
        dialog->okButton()->click();
    });
    QCOMPARE(shown, message);
    QVERIFY(openAfterMessage);
    QVERIFY(focusOnField);
    QCOMPARE(kind, 0);
    // The 6 typed at the end differs from every stored value it may replace, 5040, 11 or 12, so a
    // changed record shows that the second OK wrote the field.
    QVERIFY(written(*comp) != before);
}

void CompDlgTest::textIsEditedAsLatin1AndKeepsItsLineEnds() {
    // The byte \xe9 is é in Latin-1. The figures use CR LF and the comments a bare LF, so both
    // kinds of line end go through the dialog.
    auto comp = makeComp(std::string("p4|a1|t0S11|cJos\xe9|fa\r\nb\r\n|xone\ntwo||"));
    runDialog(*comp, [](CCompDlg* dialog) {
        QCOMPARE(dialog->surnameEdit()->text(), QString::fromUtf8("Jos\xc3\xa9"));
        QCOMPARE(dialog->figuresEdit()->toPlainText(), QStringLiteral("a\nb\n"));
        dialog->surnameEdit()->setFocus();
        QTest::keyClick(dialog->surnameEdit(), Qt::Key_End);
        // A letter beyond Latin-1, typed as a keyboard would send it.
        QTest::sendKeyEvent(QTest::Click, dialog->surnameEdit(), Qt::Key_unknown,
                            QString::fromUtf8("\xc5\x81"), Qt::NoModifier);
        // The field itself holds the letter unchanged; it is lost only when OK converts the text
        // to Latin-1.
        QVERIFY(dialog->surnameEdit()->text().endsWith(QString::fromUtf8("\xc5\x81")));
        dialog->okButton()->click();
    });
    // é goes back to its single byte \xe9, while the added letter has no Latin-1 byte and becomes
    // a question mark.
    QCOMPARE(comp->surname, std::string("Jos\xe9?"));
    // Unchanged fields keep their bytes, CR LF included.
    QCOMPARE(comp->figures, std::string("a\r\nb\r\n"));
    QCOMPARE(comp->comments, std::string("one\ntwo"));
}

void CompDlgTest::helpShowsTheSummaryOfTheChosenKind() {
    auto comp = makeComp(std::string(kRecord));
    bool shown = false;
    bool sirilChecked = false;
    QString text;
    // Starts as true, unlike the other flags, because the value wanted is false: if the lambda
    // stopped early, the check at the end would still fail.
    bool shownWithBadNumber = true;
    bool returnedToDialog = false;
    runDialog(*comp, [&](CCompDlg* dialog) {
        HelpDlg* summary = dialog->commandSummary();
        QVERIFY(!summary->isVisible());
        // Help checks the fields as OK does; with a bad number there is no summary.
        retype(dialog->stageEdit(), "x");
        whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
        dialog->helpButton()->click();
        shownWithBadNumber = summary->isVisible();
        // The stage has to be valid again, or the next press of Help would bring up the message
        // instead of the summary.
        retype(dialog->stageEdit(), "11");

        chooseProver(dialog, 2);
        dialog->helpButton()->click();
        shown = summary->isVisible();
        // The radio buttons are numbered like the prover list, so choosing index 2, Siril, must
        // check button 2.
        sirilChecked = summary->radioButton(2)->isChecked();
        text = summary->textEdit()->toPlainText();
        QVERIFY(dialog->isVisible());
        ui_testing::saveScreenshot(summary, QStringLiteral("figures_dialog_help_siril"));
        // The summary is usable beside the dialog; its radio buttons change the text.
        QTest::mouseClick(summary->radioButton(4), Qt::LeftButton);
        QVERIFY(summary->textEdit()->toPlainText().startsWith(QStringLiteral("Text\n")));
        // Closed, it gives the keyboard back to the dialog.
        QTRY_VERIFY(QApplication::activeWindow() == summary);
        QTest::keyClick(summary, Qt::Key_Escape);
        QVERIFY(!summary->isVisible());
        // Windows become active asynchronously, hence the wait. The result is kept rather than
        // verified here, so that Cancel is still reached and the dialog closes even if the wait
        // runs out.
        returnedToDialog = QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; });
        dialog->cancelButton()->click();
    });
    QVERIFY(!shownWithBadNumber);
    QVERIFY(shown);
    QVERIFY(sirilChecked);
    QCOMPARE(text, QString::fromStdString(helpWithExample(2)));
    // The help text uses CR LF while a text edit gives back plain LF, so the line ends are matched
    // first. Only the start is compared, because the example follows the help text.
    QVERIFY(text.startsWith(QString::fromStdString(helpTexts()[2]).replace("\r\n", "\n")));
    QVERIFY(returnedToDialog);
}

void CompDlgTest::choosingTextThroughTheDocumentReplacesTheComposition() {
    ui_testing::Frame fixture;
    fixture.openCollection(ui_testing::collectionOf(2));
    CVelmoraDoc& doc = fixture.frame().doc();
    // Taken before the edit, to show that the composition put in its place keeps the same id.
    const int id = doc.currentComp()->id;
    whenModal<CCompDlg>([](CCompDlg* dialog) {
        chooseProver(dialog, 4);
        dialog->figuresEdit()->clear();
        QTest::keyClicks(dialog->figuresEdit(), "\\=shown as it stands");
        dialog->okButton()->click();
    });
    fixture.frame().runCommand(32773);  // Edit
    // The dialog reports Text as 3, yet the document ends up with a Text composition. The current
    // composition is asked for afresh in each check, since the edit may have put another object in
    // its place.
    QCOMPARE(doc.currentComp()->prover(), static_cast<int>(ProverKind::Text));
    QCOMPARE(doc.currentComp()->id, id);
    QCOMPARE(currentProverKind, 3);
    QVERIFY(fixture.frame().isWindowModified());
    // The view proves when it paints, so it must be painted before its text can show the new
    // figures.
    fixture.paint();
    QVERIFY(fixture.frame().compView()->proofText().find("\\=shown as it stands") !=
            std::string::npos);
}

// Supplies main with an application object that widgets can use. The moc file included below it is
// needed because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(CompDlgTest)
#include "comp_dlg_test.moc"
