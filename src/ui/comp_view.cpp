#include "ui/comp_view.h"

#include <QApplication>
#include <exception>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/proof_record.h"
#include "model/proof_failure.h"
#include "output/stream.h"

CCompView::CCompView(CVelmoraDoc& doc, QWidget* parent) : ProofPane(parent), doc_(doc) {}

void CCompView::prove() {
    Comp* comp = doc_.currentComp();
    std::ostringstream text;
    // An outside prover may take a while; the window cannot repaint until it ends.
    const bool slow = comp->prover() == static_cast<int>(ProverKind::Other);
    if (slow) QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Stream out(text);
        outcome_ = comp->output(out, FormText);
        // A SIRIL touch's length comes from its proof, as the built-in provers' does.
        applyProofOutcome(*comp, outcome_);
    } catch (...) {
        // Compositions report their own failures; this only keeps a stray exception
        // from leaving the paint.
        const std::string line = proofFailureLine(std::current_exception());
        text << '\n' << line << '\n';
        outcome_ = errorOutcome(line);
    }
    if (slow) QApplication::restoreOverrideCursor();
    // The list shows what the proof found (the length it rang, the verdict).
    emit proved(*comp, outcome_);
    setProof(text.str(), outcome_);
}

void CCompView::paintEvent(QPaintEvent* event) {
    if (doc_.currentComp() == nullptr) {
        // Nothing to scroll over: no scroll bars.
        if (!empty_) clearProof();
        empty_ = true;
        return;
    }
    const bool wasEmpty = empty_;
    empty_ = false;
    if (doc_.takeReprovePending())
        prove();
    else if (wasEmpty)
        setProof(proofText(), outcome_);
    ProofPane::paintEvent(event);
}
