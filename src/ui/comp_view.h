#pragma once

#include <string>
#include <vector>

#include "model/proof_outcome.h"
#include "ui/scroll_view.h"

class Comp;
class CVelmoraDoc;

// The right pane: the current composition as its text form writes it, in the fixed-pitch
// font. Proving can be slow (an outside program may run), so the pane proves only when
// the document asks and otherwise repaints the text it kept.
class CCompView : public ScrollView {
    Q_OBJECT
public:
    explicit CCompView(CVelmoraDoc& doc, QWidget* parent = nullptr);

    const std::string& proofText() const { return proofText_; }

signals:
    // The composition was proved for showing; what the proof found.
    void proved(const Comp& comp, const ProofOutcome& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void prove();
    QSize measure() const;

    CVelmoraDoc& doc_;
    std::string proofText_;
    std::vector<std::string> lines_;  // proofText_ split at line feeds
    QSize measured_;                  // the text's size in the pane's font; empty: not yet
};
