#include "ui/comp_view.h"

#include <QPainter>
#include <QTimer>

#include "collection/collection_doc.h"
#include "ui/live_proof.h"

CCompView::CCompView(CVelmoraDoc& doc, QWidget* parent)
    : ProofPane(parent), doc_(doc), live_(std::make_unique<LiveProof>()) {
    showProving_ = new QTimer(this);
    showProving_->setSingleShot(true);
    showProving_->setInterval(kShowProvingMs);
    connect(showProving_, &QTimer::timeout, this, [this] {
        if (live_->isRunning()) showNotice(QStringLiteral("Proving\u2026"));
    });
    connect(live_.get(), &LiveProof::finished, this, &CCompView::showResult);
}

// The proof still running is stopped; SIRIL and the touch provers end at once.
CCompView::~CCompView() = default;

bool CCompView::isProving() const {
    return live_->isRunning();
}

void CCompView::stopProving() {
    live_->discard();
    showProving_->stop();
}

void CCompView::stopProvingAndWait() {
    live_->discardAndWait();
    showProving_->stop();
}

void CCompView::prove() {
    const Comp& comp = *doc_.currentComp();
    // Already being proved as it stands (it moved in the list, say): that proof goes on.
    if (live_->isRunning() && subject_.isStill(comp)) return;
    subject_ = ProofSubject(comp);
    live_->start(comp.clone());
    showProving_->start();
}

void CCompView::showResult(const LiveProofResult& result) {
    showProving_->stop();
    Comp* comp = doc_.currentComp();
    // The collection changed since the proof started; the document has asked for a new
    // proof, which the next paint starts.
    if (comp == nullptr || !subject_.isStill(*comp)) return;
    if (result.stopped) {
        showNotice(QStringLiteral("Proof stopped."));
        return;
    }
    // The length, principle and stage the proof rang, as a proof in place would leave
    // them; a SIRIL touch's length comes from its rows.
    adoptProof(*comp, *result.proved, result.outcome);
    outcome_ = result.outcome;
    notice_.clear();
    // The list shows what the proof found (the length it rang, the verdict).
    emit proved(*comp, outcome_);
    setProof(result.text, outcome_);
}

void CCompView::showNotice(const QString& notice) {
    notice_ = notice;
    // Nothing to scroll over.
    clearProof();
}

void CCompView::paintEvent(QPaintEvent* event) {
    if (doc_.currentComp() == nullptr) {
        // Nothing to scroll over: no scroll bars.
        if (!empty_) {
            stopProving();
            notice_.clear();
            clearProof();
        }
        empty_ = true;
        return;
    }
    const bool wasEmpty = empty_;
    empty_ = false;
    if (doc_.takeReprovePending())
        prove();
    else if (wasEmpty && notice_.isEmpty())
        setProof(proofText(), outcome_);
    ProofPane::paintEvent(event);
    if (!notice_.isEmpty()) {
        QPainter painter(viewport());
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(kLeftMargin, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop, notice_);
    }
}
