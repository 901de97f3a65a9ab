#pragma once

#include <QString>
#include <memory>
#include <string>

#include "collection/proof_record.h"
#include "ui/proof_pane.h"

class Comp;
class CVelmoraDoc;
class LiveProof;
class QTimer;
struct LiveProofResult;

// The right pane: the current composition as its text form writes it, in the fixed-pitch
// font, its false rows and figures problems marked. Proving can be slow (an outside
// program may run, a SIRIL script may run until its budget ends it), so the pane proves
// only when the document asks, and then on a worker thread, from a copy: the window goes
// on as it proves, and a move to another composition stops the proof of this one. A fast
// proof replaces the text shown at once; one that takes longer says that it is proving.
// What the proof finds in the record (the length rung, say) is given to the composition
// when the result arrives, if it is still the composition proved. An empty collection
// shows nothing, without scroll bars.
class CCompView : public ProofPane {
    Q_OBJECT
public:
    // How long a proof runs before the pane says so; until then the last text stays, so
    // that moving through quick proofs does not flicker.
    static constexpr int kShowProvingMs = 150;

    explicit CCompView(CVelmoraDoc& doc, QWidget* parent = nullptr);
    ~CCompView() override;

    // What the last proof shown found.
    const ProofOutcome& outcome() const { return outcome_; }
    // A proof of the current composition has started and its result is not shown yet.
    bool isProving() const;
    // What the pane says instead of a proof ("Proving…"); empty while it shows one.
    const QString& notice() const { return notice_; }

    // Stops the proof running and drops it (the window closes).
    void stopProving();
    // The same, and waits until no built-in prover runs: they read the music list, which
    // is about to change.
    void stopProvingAndWait();

signals:
    // The composition was proved for showing; what the proof found.
    void proved(const Comp& comp, const ProofOutcome& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void prove();
    void showResult(const LiveProofResult& result);
    void showNotice(const QString& notice);

    CVelmoraDoc& doc_;
    ProofOutcome outcome_;
    bool empty_ = true;  // the collection had no composition at the last paint
    std::unique_ptr<LiveProof> live_;
    QTimer* showProving_;
    ProofSubject subject_;  // the composition the running proof proves, as it was
    QString notice_;
};
