#pragma once

#include <vector>

#include "ui/scroll_view.h"

class CVelmoraDoc;

// The left pane: one summary line per composition, the current one in inverse video.
// It keeps nothing of the collection; every paint reads the document.
class CVelmoraView : public ScrollView {
    Q_OBJECT
public:
    explicit CVelmoraView(CVelmoraDoc& doc, QWidget* parent = nullptr);

    // For each line painted last, the y just below it (0 at the top of the list).
    const std::vector<int>& lineBottoms() const { return lineBottoms_; }
    // The index of the line at a point of the pane.
    int lineAt(QPoint viewportPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CVelmoraDoc& doc_;
    std::vector<int> lineBottoms_;
    int selectedByPress_ = -1;  // the line the last press went to, if it changed the line
};
