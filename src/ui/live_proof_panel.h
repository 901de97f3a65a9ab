#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>

#include "model/proof_outcome.h"

class Comp;
class LiveProof;
class ProofPane;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
struct LiveProofResult;

// The Figures dialog's proof of what is being typed: a line that says what the proof
// found (or that it is running), Prove and Stop, and the proof itself as the composition
// view shows it. Proofs run on a worker thread after a short pause in the typing; a new
// keystroke drops the proof still running. Other compositions run the user's own script,
// so they prove only when Prove is pressed.
class LiveProofPanel : public QWidget {
    Q_OBJECT
public:
    // The pause after the last keystroke before a proof starts, and how long a proof runs
    // before the panel shows that it is running.
    static constexpr int kPauseMs = 300;
    static constexpr int kShowRunningMs = 250;

    // The source makes the composition as it stands in the dialog, a copy to prove.
    using Source = std::function<std::unique_ptr<Comp>()>;
    explicit LiveProofPanel(Source source, QWidget* parent = nullptr);
    ~LiveProofPanel() override;

    // What the proof shows was edited: the running proof is out of date; a new one starts
    // after the pause.
    void edited();
    // The prover changed: proves at once (but an Other composition, which waits for Prove).
    void proverChanged();
    // Proves now, whatever the kind.
    void proveNow();

    bool isProving() const;
    ProofPane* pane() const { return pane_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* proveButton() const { return prove_; }
    QPushButton* stopButton() const { return stop_; }
    QProgressBar* busyBar() const { return busy_; }

signals:
    // A proof's outcome is shown (not for a stopped one).
    void proved(const ProofOutcome& outcome);
    // The user followed the place of an error shown in the status line.
    void placeChosen(FiguresPlace place);

private:
    void proveAfterPause();
    void start(std::unique_ptr<Comp> comp);
    void showResult(const LiveProofResult& result);
    void showRunning();
    void setStatus(const QString& html, const QString& tooltip = {});
    void waitForProve();

    Source source_;
    int kind_ = 0;  // of the composition proving, or proved last
    std::unique_ptr<LiveProof> live_;
    QTimer* pause_;
    QTimer* runningTimer_;
    QLabel* status_;
    QPushButton* prove_;
    QPushButton* stop_;
    QProgressBar* busy_;
    ProofPane* pane_;
};

// The status line's words for an outcome, as rich text: the verdict, the changes rung and
// the proof's own result line; for an error its place (a link) and message. The verdict's
// colour reads on the background given.
QString outcomeStatus(const ProofOutcome& outcome, int proverKind, const QColor& background,
                      QString* tooltip = nullptr);
