/*
 * Keeps both scroll bars matched to the virtual size, the viewport and the font. A new size and a
 * resize both lead to updateScrollBars, which recomputes every range and step.
 */
#include "ui/scroll_view.h"

#include <QScrollBar>

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    updateScrollBars();
}

QPoint ScrollView::scrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void ScrollView::setScrollSize(QSize size) {
    if (size == scrollSize_) return;
    scrollSize_ = size;
    updateScrollBars();
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ScrollView::updateScrollBars() {
    const QSize visible = viewport()->size();
    const int lineStep = fontMetrics().height();
    QScrollBar* horizontal = horizontalScrollBar();
    // With the margin of 4, a width of 500 in a viewport of 300 scrolls from 0 to 204; content
    // that fits gets an empty range.
    horizontal->setRange(0, std::max(0, scrollSize_.width() + kLeftMargin - visible.width()));
    horizontal->setPageStep(std::max(1, visible.width()));
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, scrollSize_.height() - visible.height()));
    vertical->setPageStep(std::max(1, visible.height()));
    vertical->setSingleStep(std::max(1, lineStep));
}
