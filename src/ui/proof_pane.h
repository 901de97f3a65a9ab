#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <vector>

#include "model/proof_outcome.h"
#include "ui/scroll_view.h"

// One line a proof pane shows, and the colour the proof gives it (a false row, a problem),
// if any. A line's own colour marker still wins.
struct ProofPaneLine {
    std::string text;
    std::optional<QColor> colour;
};

// The lines that show a proof: its text form line by line, the rows that make it false in
// red, then the problems the proof found in the figures, each with its place.
std::vector<ProofPaneLine> proofPaneLines(const std::string& text, const ProofOutcome& outcome);

// Whether a line of a proof shows what makes it false: a row of a false course marked
// with '*', the first repeated row, or a false touch's result line.
bool showsFalseRow(const std::string& line, const ProofOutcome& outcome);

// The problems of the outcome as lines, each with its place.
std::vector<std::string> problemLines(const ProofOutcome& outcome);

// The colour false rows and figures problems are marked in.
QColor falseRowColour();

// A pane that shows a composition's proof in the fixed-pitch font, scrollable both ways:
// the composition view, and the Figures dialog's live proof.
class ProofPane : public ScrollView {
    Q_OBJECT
public:
    explicit ProofPane(QWidget* parent = nullptr);

    void setProof(const std::string& text, const ProofOutcome& outcome);
    // Shows nothing, without scroll bars.
    void clearProof();
    const std::string& proofText() const { return proofText_; }
    const std::vector<ProofPaneLine>& lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize measure() const;

    std::string proofText_;
    std::vector<ProofPaneLine> lines_;
    bool shown_ = false;
    QSize measured_;  // the text's size in the pane's font; empty: not yet
};
