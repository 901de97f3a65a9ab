#pragma once

#include <QAbstractScrollArea>
#include <QSize>

// A pane that paints a virtual area of a given size and scrolls over it: the part of a
// document/view framework's scroll view that both panes use.
class ScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Room left of the text, so it does not touch the pane's frame.
    static constexpr int kLeftMargin = 4;

    explicit ScrollView(QWidget* parent = nullptr);

    // The scrollable size last set; 100 by 1000 until the first paint measures.
    QSize scrollSize() const { return scrollSize_; }
    QPoint scrollPosition() const;

protected:
    // Stores the size and sets the scroll bars to it, when it differs from the last one.
    void setScrollSize(QSize size);
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();

    QSize scrollSize_{100, 1000};
};
