#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "model/proof_outcome.h"

class Comp;
class HelpDlg;
class LiveProofPanel;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

// The "Figures" dialog: edits every field a user may change of one composition, its prover
// kind included, and shows the proof of the figures beside them as they are typed, with
// the places of their errors marked. Each dialog has its own Command Summary window
// behind its Help button.
class CCompDlg : public QDialog {
    Q_OBJECT
public:
    CCompDlg(Comp& comp, QWidget* parent = nullptr);
    ~CCompDlg() override;

    // Runs the dialog modally. Confirmed, it writes the fields back and returns the kind
    // chosen, with Text returned as Other (an Other without a program is a Text one);
    // cancelled, it changes nothing and returns the composition's own kind.
    int run();

    QLineEdit* forenamesEdit() const { return forenames_; }
    QLineEdit* surnameEdit() const { return surname_; }
    QLineEdit* identifierEdit() const { return identifier_; }
    QLineEdit* lengthEdit() const { return length_; }
    QLineEdit* methodEdit() const { return method_; }
    QLineEdit* classEdit() const { return methodClass_; }
    QLineEdit* stageEdit() const { return stage_; }
    QPlainTextEdit* commentsEdit() const { return comments_; }
    QPlainTextEdit* sourceEdit() const { return source_; }
    QLineEdit* numberEdit() const { return number_; }
    QComboBox* proverList() const { return prover_; }
    QLineEdit* programEdit() const { return program_; }
    QPlainTextEdit* figuresEdit() const { return figures_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }
    HelpDlg* commandSummary() const { return commandSummary_; }
    LiveProofPanel* liveProof() const { return live_; }

    // The composition as the controls stand, a copy to prove: numbers that do not convert
    // keep the composition's own values.
    std::unique_ptr<Comp> compositionAsTyped() const;

private:
    // The controls' values, converted and checked; what OK writes back.
    struct Values {
        std::string forenames, surname, identifier, method, methodClass, comments, source, program,
            figures;
        int length = 0;
        int stage = 0;
        double number = 0.0;
        int prover = 0;
    };

    void fillControls();
    // Converts the controls into values; the field of the first bad number, if any.
    QLineEdit* readControls(Values& values) const;
    // The same, and on a bad number says so, puts the focus on the field and returns false.
    bool storeControls(Values& values);
    // Marks the places of the proof's problems in the figures.
    void markProblems(const ProofOutcome& outcome);
    void goToPlace(FiguresPlace place);
    void onOk();
    void onHelp();

    Comp& comp_;
    Values values_;
    bool commentsCrLf_ = false;  // the stored text ended its lines with CR LF
    bool sourceCrLf_ = false;
    bool figuresCrLf_ = false;

    QLineEdit* forenames_;
    QLineEdit* surname_;
    QLineEdit* identifier_;
    QLineEdit* length_;
    QLineEdit* method_;
    QLineEdit* methodClass_;
    QLineEdit* stage_;
    QPlainTextEdit* comments_;
    QPlainTextEdit* source_;
    QLineEdit* number_;
    QComboBox* prover_;
    QLineEdit* program_;
    QPlainTextEdit* figures_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    HelpDlg* commandSummary_;
    QSplitter* split_;
    LiveProofPanel* live_;
};
