#pragma once

#include <string>

#include "ui/proof_pane.h"

class Comp;
class CVelmoraDoc;

// The right pane: the current composition as its text form writes it, in the fixed-pitch
// font, its false rows and figures problems marked. Proving can be slow (an outside
// program may run), so the pane proves only when the document asks and otherwise repaints
// the text it kept. An empty collection shows nothing, without scroll bars.
class CCompView : public ProofPane {
    Q_OBJECT
public:
    explicit CCompView(CVelmoraDoc& doc, QWidget* parent = nullptr);

    // What the last proof found.
    const ProofOutcome& outcome() const { return outcome_; }

signals:
    // The composition was proved for showing; what the proof found.
    void proved(const Comp& comp, const ProofOutcome& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void prove();

    CVelmoraDoc& doc_;
    ProofOutcome outcome_;
    bool empty_ = true;  // the collection had no composition at the last paint
};
