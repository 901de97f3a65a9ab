#pragma once

#include <QTableView>

class CollectionModel;

// The left pane's list: a table of the compositions shown, one row each, the current one
// highlighted in the palette's colours. Only the rows in view are painted. Enter and a
// double-click ask to edit; the context menu is the pane's.
class CVelmoraView : public QTableView {
    Q_OBJECT
public:
    explicit CVelmoraView(QWidget* parent = nullptr);

    void setCollectionModel(CollectionModel* model);
    CollectionModel* collectionModel() const { return model_; }
    // The rows that fit in the view at once, at least 1: what Page Up and Page Down move.
    int rowsPerPage() const;
    // The row at a point of the viewport, or -1.
    int rowAtPoint(QPoint viewportPoint) const { return rowAt(viewportPoint.y()); }

signals:
    // The user chose a row (click, keyboard search).
    void rowChosen(int row);
    void editRequested();
    void contextMenuRequested(QPoint globalPosition);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;

private:
    void fitRowsToFont();

    CollectionModel* model_ = nullptr;
    bool settingCurrent_ = false;

    friend class CollectionPane;
};
