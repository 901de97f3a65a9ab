#include "ui/comp_view.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <exception>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/proof_record.h"
#include "model/proof_failure.h"
#include "output/stream.h"
#include "ui/draw_line.h"

CCompView::CCompView(CVelmoraDoc& doc, QWidget* parent) : ScrollView(parent), doc_(doc) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void CCompView::prove() {
    Comp* comp = doc_.currentComp();
    std::ostringstream text;
    ProofOutcome outcome;
    // An outside prover may take a while; the window cannot repaint until it ends.
    const bool slow = comp->prover() == static_cast<int>(ProverKind::Other);
    if (slow) QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Stream out(text);
        outcome = comp->output(out, FormText);
        // A SIRIL touch's length comes from its proof, as the built-in provers' does.
        applyProofOutcome(*comp, outcome);
    } catch (...) {
        // Compositions report their own failures; this only keeps a stray exception
        // from leaving the paint.
        const std::string line = proofFailureLine(std::current_exception());
        text << '\n' << line << '\n';
        outcome = errorOutcome(line);
    }
    if (slow) QApplication::restoreOverrideCursor();
    // The list shows what the proof found (the length it rang, the verdict).
    emit proved(*comp, outcome);
    proofText_ = text.str();
    measured_ = QSize();
    lines_.clear();
    std::istringstream split(proofText_);
    for (std::string line; std::getline(split, line);) lines_.push_back(line);
}

QSize CCompView::measure() const {
    const QFontMetrics metrics = fontMetrics();
    int width = 100;
    int height = 100;
    for (const std::string& line : lines_) {
        width = std::max(width, metrics.horizontalAdvance(displayText(line)));
        height += metrics.height();
    }
    return {width, height};
}

void CCompView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) measured_ = QSize();
    ScrollView::changeEvent(event);
}

void CCompView::paintEvent(QPaintEvent* event) {
    if (doc_.currentComp() == nullptr) return;
    if (doc_.takeReprovePending()) prove();
    if (proofText_.empty()) return;

    // A long proof is measured once, not at every repaint.
    if (measured_.isEmpty()) measured_ = measure();
    setScrollSize(measured_);

    const QFontMetrics metrics = fontMetrics();
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QPoint scrolled = scrollPosition();
    painter.translate(kLeftMargin - scrolled.x(), -scrolled.y());
    const QRect exposed = event->rect().translated(scrolled.x() - kLeftMargin, scrolled.y());
    int y = 0;
    for (const std::string& line : lines_) {
        if (y > exposed.bottom()) break;
        if (y + metrics.height() >= exposed.top()) {
            y = drawLine(painter, y, line, false);
        } else {
            y += metrics.height();
        }
    }
}
