/*
 * Edits one composition in a dialog, beside a proof that follows the typing. fillControls loads
 * the fields and readControls turns them back into Values; from these compositionAsTyped builds a
 * copy for the live proof, while onOk, the one place that writes to the composition, stores them
 * once the numbers pass. Outcomes come back through markProblems, and a place chosen in the proof
 * goes to goToPlace. fillControls has to run before any reading, as it also notes which fields use
 * CR LF.
 */
#include "ui/comp_dlg.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "collection/comp_factory.h"
#include "model/comp.h"
#include "ui/help_dlg.h"
#include "ui/latin1.h"
#include "ui/live_proof_panel.h"
#include "ui/proof_pane.h"
#include "ui/ui_texts.h"

namespace {

// Prover kinds double as indices in the prover box, so both are kept as plain numbers.
constexpr int kOther = static_cast<int>(ProverKind::Other);
constexpr int kText = static_cast<int>(ProverKind::Text);

// A multi-line edit in which Enter presses the dialog's OK button instead of breaking
// the line.
class EnterPressesOkEdit : public QPlainTextEdit {
public:
    EnterPressesOkEdit(QPushButton* ok, QWidget* parent) : QPlainTextEdit(parent), ok_(ok) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // With Shift or Ctrl held, Enter keeps the edit's usual handling.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            // Returns without the base class, so no line break gets into the text.
            ok_->click();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    QPushButton* ok_;
};

// No text field may hold '|': the record format ends values with it.
std::string withoutBars(std::string text) {
    // A space takes the bar's place, so "a|b" becomes "a b" and the characters after it keep their
    // columns.
    std::replace(text.begin(), text.end(), '|', ' ');
    return text;
}

std::string lineText(const QLineEdit* edit) {
    return withoutBars(toBytes(edit->text()));
}

// Multi-line fields are edited with line feeds; a field that came with CR LF line ends
// (a collection written on Windows) gets them back, so an unchanged field stays the same.
QString editorText(const std::string& stored, bool& crLf) {
    // One CR LF anywhere sets the flag for the whole field.
    crLf = stored.find("\r\n") != std::string::npos;
    QString text = fromBytes(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The way back from editorText, to be given the flag set for the same field. The edit's plain text
// holds bare line feeds, so "a\nb" becomes "a\r\nb" without doubling a carriage return.
std::string storedText(const QPlainTextEdit* edit, bool crLf) {
    QString text = edit->toPlainText();
    if (crLf) text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return withoutBars(toBytes(text));
}

QLabel* label(const char* text, QWidget* parent) {
    return new QLabel(QString::fromLatin1(text), parent);
}

}  // namespace

CCompDlg::CCompDlg(Comp& comp, QWidget* parent) : QDialog(parent), comp_(comp) {
    setWindowTitle(QStringLiteral("Figures"));

    forenames_ = new QLineEdit(this);
    surname_ = new QLineEdit(this);
    identifier_ = new QLineEdit(this);
    length_ = new QLineEdit(this);
    method_ = new QLineEdit(this);
    methodClass_ = new QLineEdit(this);
    stage_ = new QLineEdit(this);
    comments_ = new QPlainTextEdit(this);
    // Made before the source field, which keeps a pointer to it and clicks it on Enter.
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    source_ = new EnterPressesOkEdit(ok_, this);
    number_ = new QLineEdit(this);
    prover_ = new QComboBox(this);
    program_ = new QLineEdit(this);
    split_ = new QSplitter(Qt::Horizontal, this);
    figures_ = new QPlainTextEdit(split_);
    // The panel gets a function instead of a composition, so each call reads the fields as they
    // stand at that moment.
    live_ = new LiveProofPanel([this] { return compositionAsTyped(); }, split_);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    help_ = new QPushButton(QStringLiteral("Help"), this);
    commandSummary_ = new HelpDlg(this);

    forenames_->setPlaceholderText(QStringLiteral("forenames"));
    surname_->setPlaceholderText(QStringLiteral("surname"));
    // The order must follow ProverKind: the index is compared with kOther and kText and cast to
    // the kind when a composition is made.
    prover_->addItems({QStringLiteral("Korvit"), QStringLiteral("Meldun"), QStringLiteral("Siril"),
                       QStringLiteral("Other"), QStringLiteral("Text")});
    program_->setPlaceholderText(QStringLiteral("program"));
    // Tab leaves these fields instead of being typed into them; without this the tab order below
    // would stop at the first one.
    for (QPlainTextEdit* edit : {comments_, source_, figures_}) edit->setTabChangesFocus(true);
    comments_->setFixedHeight(comments_->fontMetrics().lineSpacing() * 3 + 12);
    source_->setFixedHeight(comments_->height());
    // Notation lines up in columns.
    figures_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    figures_->setLineWrapMode(QPlainTextEdit::NoWrap);
    ok_->setDefault(true);
    for (QLineEdit* edit : {length_, stage_, number_}) edit->setMaximumWidth(90);

    auto* grid = new QGridLayout;
    grid->addWidget(label("Composer", this), 0, 0);
    grid->addWidget(forenames_, 0, 1);
    grid->addWidget(surname_, 0, 2, 1, 2);
    grid->addWidget(label("Identifier", this), 0, 4);
    grid->addWidget(identifier_, 0, 5, 1, 3);

    grid->addWidget(label("Changes", this), 1, 0);
    grid->addWidget(length_, 1, 1);
    grid->addWidget(label("Method", this), 1, 2);
    grid->addWidget(method_, 1, 3);
    grid->addWidget(label("Class", this), 1, 4);
    grid->addWidget(methodClass_, 1, 5);
    grid->addWidget(label("Stage", this), 1, 6);
    grid->addWidget(stage_, 1, 7);

    grid->addWidget(label("Comments", this), 2, 0, Qt::AlignTop);
    grid->addWidget(comments_, 2, 1, 1, 3);
    grid->addWidget(label("Source", this), 2, 4, Qt::AlignTop);
    grid->addWidget(source_, 2, 5, 1, 3);

    grid->addWidget(label("No", this), 3, 0);
    grid->addWidget(number_, 3, 1);
    grid->addWidget(label("Prover", this), 3, 2);
    auto* proverRow = new QHBoxLayout;
    proverRow->addWidget(prover_);
    proverRow->addWidget(program_, 1);
    grid->addLayout(proverRow, 3, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    grid->addLayout(buttons, 3, 4, 1, 4);
    // Only the columns with the longer fields take up extra width, columns 3 and 5 twice as much
    // as column 1.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);

    // The figures and their proof side by side, the proof in the composition view's font.
    split_->addWidget(figures_);
    split_->addWidget(live_);
    split_->setChildrenCollapsible(false);
    split_->setStretchFactor(0, 1);
    split_->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(split_, 1);
    resize(1000, 620);
    // Sets a proportion more than a size: the splitter shares out the width it really has in this
    // ratio.
    split_->setSizes({480, 520});

    // Tab goes through the fields in reading order, then to the buttons and the proof.
    QWidget* tabOrder[] = {forenames_,
                           surname_,
                           identifier_,
                           length_,
                           method_,
                           methodClass_,
                           stage_,
                           comments_,
                           source_,
                           number_,
                           prover_,
                           program_,
                           figures_,
                           ok_,
                           cancel_,
                           help_,
                           live_->proveButton(),
                           live_->stopButton(),
                           live_->pane()};
    // Links each widget to the one before it. The pairs must go from front to back, as each call
    // builds on the place the last one gave.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(ok_, &QPushButton::clicked, this, &CCompDlg::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, &CCompDlg::onHelp);
    // The program is only used by Other compositions.
    connect(prover_, &QComboBox::currentIndexChanged, this,
            [this](int index) { program_->setEnabled(index == kOther); });

    // Comes after the prover box is tied to the program field but before anything is tied to the
    // live proof, so loading the fields does not count as typing.
    fillControls();

    // What the text form shows is proved again after a pause in the typing; another
    // prover proves at once.
    for (QLineEdit* edit : {forenames_, surname_, identifier_, length_, method_, methodClass_,
                            stage_, number_, program_})
        connect(edit, &QLineEdit::textEdited, live_, &LiveProofPanel::edited);
    // textChanged goes out even when code sets the text, unlike the textEdited used for the
    // single-line fields, so these connections must not be made before the fields are filled.
    for (QPlainTextEdit* edit : {comments_, source_, figures_})
        connect(edit, &QPlainTextEdit::textChanged, live_, &LiveProofPanel::edited);
    connect(prover_, &QComboBox::currentIndexChanged, live_, &LiveProofPanel::proverChanged);
    connect(live_, &LiveProofPanel::proved, this, &CCompDlg::markProblems);
    connect(live_, &LiveProofPanel::placeChosen, this, &CCompDlg::goToPlace);
    // Loading the fields told the panel nothing, so this sets off the first proof.
    live_->proverChanged();
}

CCompDlg::~CCompDlg() = default;

void CCompDlg::fillControls() {
    forenames_->setText(fromBytes(comp_.forenames));
    surname_->setText(fromBytes(comp_.surname));
    identifier_->setText(fromBytes(comp_.identifier));
    length_->setText(QString::number(comp_.length));
    method_->setText(fromBytes(comp_.method));
    methodClass_->setText(fromBytes(comp_.methodClass));
    stage_->setText(QString::number(comp_.stage));
    comments_->setPlainText(editorText(comp_.comments, commentsCrLf_));
    source_->setPlainText(editorText(comp_.source, sourceCrLf_));
    // Fifteen significant digits show 0.1 as 0.1, where seventeen would show 0.10000000000000001.
    number_->setText(QString::number(comp_.number, 'g', 15));
    const int kind = comp_.prover();
    // A kind the box has no entry for shows as the first entry.
    prover_->setCurrentIndex(kind >= 0 && kind <= kText ? kind : 0);
    program_->setText(kind == kOther ? fromBytes(comp_.program) : QString());
    // Set here as well, because the box sends no signal when its index stays the same, as when it
    // is 0 before and after.
    program_->setEnabled(prover_->currentIndex() == kOther);
    figures_->setPlainText(editorText(comp_.figures, figuresCrLf_));
    forenames_->setFocus();
}

// Fills values whether or not the numbers can be read, and answers the first bad field in the
// order length, stage, number, or null if there is none. The field answered takes the
// composition's present value, so a proof can go on while the length reads "12x".
QLineEdit* CCompDlg::readControls(Values& values) const {
    QLineEdit* bad = nullptr;
    bool ok = false;
    const int length = length_->text().trimmed().toInt(&ok);
    if (!ok) bad = length_;
    const int stage = stage_->text().trimmed().toInt(&ok);
    if (!ok && bad == nullptr) bad = stage_;
    // The C locale reads the decimal point that fillControls writes, whatever the user's own
    // settings are.
    const double number = QLocale::c().toDouble(number_->text().trimmed(), &ok);
    // Infinity and NaN would not read back from the collection file.
    if ((!ok || !std::isfinite(number)) && bad == nullptr) bad = number_;

    values.forenames = lineText(forenames_);
    values.surname = lineText(surname_);
    values.identifier = lineText(identifier_);
    values.method = lineText(method_);
    values.methodClass = lineText(methodClass_);
    values.program = lineText(program_);
    values.comments = storedText(comments_, commentsCrLf_);
    values.source = storedText(source_, sourceCrLf_);
    values.figures = storedText(figures_, figuresCrLf_);
    values.length = bad == length_ ? comp_.length : length;
    values.stage = bad == stage_ ? comp_.stage : stage;
    values.number = bad == number_ || !std::isfinite(number) ? comp_.number : number;
    values.prover = prover_->currentIndex();
    return bad;
}

// The strict reading, for OK and Help: a bad number brings a warning and puts the keyboard in its
// field with the text selected. values has been written to even when this answers false, so
// callers must then leave it alone.
bool CCompDlg::storeControls(Values& values) {
    QLineEdit* bad = readControls(values);
    if (bad == nullptr) return true;
    QMessageBox::warning(this, ui_texts::kApplicationTitle,
                         bad == number_ ? QStringLiteral("Please enter a number.")
                                        : QStringLiteral("Please enter an integer."));
    bad->setFocus();
    bad->selectAll();
    return false;
}

std::unique_ptr<Comp> CCompDlg::compositionAsTyped() const {
    Values values;
    // The answer is ignored on purpose: a number half typed must not hold up the proof or raise a
    // warning.
    readControls(values);
    // A copy, not a new composition: a new one would take the next id.
    std::unique_ptr<Comp> comp = makeComp(static_cast<ProverKind>(values.prover), comp_);
    comp->comments = values.comments;
    comp->surname = values.surname;
    comp->forenames = values.forenames;
    comp->figures = values.figures;
    comp->identifier = values.identifier;
    comp->length = values.length;
    comp->methodClass = values.methodClass;
    comp->method = values.method;
    comp->number = values.number;
    comp->source = values.source;
    comp->stage = values.stage;
    // A program name left in the disabled field after a change to another prover is dropped.
    comp->program = values.prover == kOther ? values.program : std::string();
    return comp;
}

void CCompDlg::markProblems(const ProofOutcome& outcome) {
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* document = figures_->document();
    for (const FiguresProblem& problem : outcome.problems) {
        // Places count from 1 and blocks from 0. A problem whose line is not in the text, perhaps
        // since deleted, gets no mark.
        const QTextBlock line = document->findBlockByNumber(problem.place.line - 1);
        if (!line.isValid()) continue;
        // A block's length counts the separator that ends it, so "abc" has length 4.
        const int length = std::max(0, line.length() - 1);
        // In a line of 10 characters, column 4 with a span of 3 marks 3 to 6, and with a span of 0
        // still one character, 3 to 4. Column 11 gives 10 for both ends, and the mark then starts
        // at 9.
        const int from = std::clamp(problem.place.column - 1, 0, length);
        // A problem at the end of a line marks its last character.
        const int to = std::clamp(from + problem.span, std::min(from + 1, length), length);
        QTextEdit::ExtraSelection mark;
        // The cursor follows edits, so the mark stays on its token while the next proof runs.
        mark.cursor = QTextCursor(document);
        mark.cursor.setPosition(line.position() + (from == to && from > 0 ? from - 1 : from));
        // The call before set both ends of the cursor; this one moves only the far end and so
        // makes the selection.
        mark.cursor.setPosition(line.position() + to, QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(falseRowColour());
        QColor background = falseRowColour();
        background.setAlpha(48);
        mark.format.setBackground(background);
        mark.format.setToolTip(fromBytes(placedMessage(problem.message, problem.place)));
        // The whole line lightly too, so a mark of one character is easy to find.
        QTextEdit::ExtraSelection lineMark;
        lineMark.cursor = QTextCursor(line);
        lineMark.format.setProperty(QTextFormat::FullWidthSelection, true);
        background.setAlpha(20);
        lineMark.format.setBackground(background);
        // Line backgrounds go to the front of the list and marks to its end, so no background is
        // laid over the mark of another problem.
        marks.prepend(lineMark);
        marks << mark;
    }
    // Replaces the earlier marks, so an outcome without problems clears them. Extra selections
    // leave the document itself unchanged, so no textChanged goes out and marking does not start
    // another proof.
    figures_->setExtraSelections(marks);
}

void CCompDlg::goToPlace(FiguresPlace place) {
    const QTextBlock line = figures_->document()->findBlockByNumber(place.line - 1);
    if (!line.isValid()) return;
    QTextCursor cursor(line);
    // A column past the end of the line puts the cursor at its end; an empty line, with a block
    // length of 1, gives 0.
    cursor.setPosition(line.position() + std::clamp(place.column - 1, 0, line.length() - 1));
    figures_->setTextCursor(cursor);
    figures_->setFocus();
}

void CCompDlg::onOk() {
    // A bad number keeps the dialog open with the composition unchanged. The values go into the
    // member because run reads the prover from it after the dialog closes.
    if (!storeControls(values_)) return;
    comp_.comments = values_.comments;
    comp_.surname = values_.surname;
    comp_.forenames = values_.forenames;
    comp_.figures = values_.figures;
    comp_.identifier = values_.identifier;
    comp_.length = values_.length;
    comp_.methodClass = values_.methodClass;
    comp_.method = values_.method;
    comp_.number = values_.number;
    comp_.source = values_.source;
    comp_.stage = values_.stage;
    comp_.program = values_.prover == kOther ? values_.program : std::string();
    accept();
}

void CCompDlg::onHelp() {
    // Values of its own, so asking for help leaves values_ as it was.
    Values values;
    if (!storeControls(values)) return;
    commandSummary_->setSelectedIndex(values.prover);
    commandSummary_->showSummary();
}

int CCompDlg::run() {
    // A cancelled dialog answers the prover the composition already has; values_ is filled only by
    // OK.
    if (exec() != QDialog::Accepted) return comp_.prover();
    return values_.prover == kText ? kOther : values_.prover;
}
