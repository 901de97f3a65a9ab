#pragma once

#include <QTableView>

class CollectionModel;

// The left pane's list: a table of the compositions shown, one row each, the selected ones
// highlighted in the palette's colours. Only the rows in view are painted. A desktop
// list's selection: Ctrl+click toggles a row, Shift+click and Shift with the movement keys
// extend from the last row chosen, Ctrl+A selects every row shown; the current row is
// the current composition. Enter and a double-click ask to edit; the context menu is the
// pane's.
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
    // Makes the row of index current for the document's sake, not the user's: selected
    // alone, or with the selection left as it is; either way Shift extends from it.
    void showCurrent(const QModelIndex& index, bool selectAlone);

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
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void fitRowsToFont();

    CollectionModel* model_ = nullptr;
    bool settingCurrent_ = false;
    QItemSelectionModel::SelectionFlags settingCommand_ = QItemSelectionModel::NoUpdate;
};
