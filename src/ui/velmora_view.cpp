#include "ui/velmora_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <string>

#include "collection/collection_doc.h"
#include "ui/draw_line.h"

CVelmoraView::CVelmoraView(CVelmoraDoc& doc, QWidget* parent) : ScrollView(parent), doc_(doc) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void CVelmoraView::paintEvent(QPaintEvent* event) {
    std::vector<std::string> lines;
    lines.reserve(doc_.count());
    for (const auto& comp : doc_.compositions()) lines.push_back(comp->summaryLine());
    if (lines.empty()) {
        lineBottoms_.clear();
        return;
    }

    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    int height = 0;
    for (const std::string& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(displayText(line)));
        height += metrics.height();
    }
    setScrollSize({width, height});

    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.setBackground(palette().brush(QPalette::Base));
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QPoint scrolled = scrollPosition();
    painter.translate(kLeftMargin - scrolled.x(), -scrolled.y());
    const QRect exposed = event->rect().translated(scrolled.x() - kLeftMargin, scrolled.y());

    lineBottoms_.assign(lines.size(), 0);
    const unsigned current = doc_.currentPosition();
    int y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines outside the exposed area only advance y: a long collection costs little.
        if (y + metrics.height() >= exposed.top() && y <= exposed.bottom()) {
            y = drawLine(painter, y, lines[i], i == current);
        } else {
            y += metrics.height();
        }
        lineBottoms_[i] = y;
    }

    if (doc_.takeScrollPending() && current < lineBottoms_.size()) {
        const int top = current == 0 ? 0 : lineBottoms_[current - 1];
        const int bottom = lineBottoms_[current];
        const int visibleTop = scrolled.y();
        if (top < visibleTop || bottom > visibleTop + viewport()->height()) {
            verticalScrollBar()->setValue(top);
        }
    }
}

int CVelmoraView::lineAt(QPoint viewportPoint) const {
    const int y = viewportPoint.y() + verticalScrollBar()->value();
    int index = 0;
    for (int bottom : lineBottoms_) {
        if (bottom >= y) break;
        ++index;
    }
    return index;
}

void CVelmoraView::mousePressEvent(QMouseEvent* event) {
    // A single click selects as well, as users of any list expect; clicking the current
    // line again does not prove it again.
    selectedByPress_ = -1;
    if (event->button() == Qt::LeftButton && doc_.count() > 0) {
        const unsigned last = doc_.count() - 1;
        const unsigned index = std::min<unsigned>(lineAt(event->position().toPoint()), last);
        if (index != doc_.currentPosition()) {
            doc_.goTo(index);
            selectedByPress_ = static_cast<int>(index);
        }
    }
    ScrollView::mousePressEvent(event);
}

void CVelmoraView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of this double-click has already gone to the line; going there again
    // would only prove it twice.
    if (event->button() == Qt::LeftButton) {
        const int index = lineAt(event->position().toPoint());
        const bool justSelected = doc_.count() > 0 &&
                                  std::min<unsigned>(index, doc_.count() - 1) ==
                                      static_cast<unsigned>(selectedByPress_) &&
                                  doc_.currentPosition() == static_cast<unsigned>(selectedByPress_);
        if (!justSelected) doc_.goTo(index);
    }
    selectedByPress_ = -1;
    ScrollView::mouseDoubleClickEvent(event);
}
