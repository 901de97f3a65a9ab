#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "collection/selected_compositions.h"

class CollectionModel;
class CVelmoraDoc;
class CVelmoraView;
class FilterBar;
class ProofResults;
class QAction;
class QMenu;
class QSettings;

// The left pane: the filter bar above the collection list. It moves through the list in
// the order it shows, keeps the current composition in view, offers the list's context
// menu and remembers the columns. The list's selection is the user's: a move of the
// document to another composition (the movement keys, Delete, Insert, Open) selects that
// one alone, while a change that keeps the current composition (an edit, a move in the
// collection, a filter or an order that still shows it) keeps the selection on its
// compositions. Rows a filter hides leave the selection.
class CollectionPane : public QWidget {
    Q_OBJECT
public:
    CollectionPane(CVelmoraDoc& doc, const ProofResults& results, QSettings& settings,
                   QWidget* parent = nullptr);
    ~CollectionPane() override;

    CVelmoraView* view() const { return view_; }
    CollectionModel* model() const { return model_; }
    FilterBar* filterBar() const { return filterBar_; }
    QMenu* contextMenu() const { return contextMenu_; }
    QAction* findAction() const { return find_; }
    QAction* collectionOrderAction() const { return collectionOrder_; }

    // Runs a Move command (Up, Down, Page Up, Page Down, Home, End) among the rows shown,
    // in their order; false for any other command.
    bool runMovement(int commandId);
    // Shows the document's current composition as the current row, scrolled into view
    // when the document asks.
    void syncWithDocument();
    void focusFilter();
    // Clears the filter and gives the keyboard back to the list.
    void clearFilter();
    void showCollectionOrder();
    // The collection positions of the compositions selected, in collection order.
    std::vector<unsigned> selectedPositions() const;

signals:
    // A menu command chosen in the pane (its context menu, Enter, a double-click).
    void commandRequested(int commandId);
    // What the rows shown are, or how many, may have changed.
    void rowsShownChanged();

private:
    void createContextMenu();
    void restoreColumns();
    void saveColumns();
    void applyFilter();
    void chooseRow(int row);
    // The row to start from when the current composition is not shown.
    int nearestRow(bool forward) const;
    // Keeps what the list selects, by composition, for when the rows are made afresh.
    void rememberSelection();
    void restoreSelection();

    CVelmoraDoc& doc_;
    QSettings& settings_;
    CollectionModel* model_;
    FilterBar* filterBar_;
    CVelmoraView* view_;
    QMenu* contextMenu_ = nullptr;
    QAction* find_ = nullptr;
    QAction* collectionOrder_ = nullptr;
    unsigned topPositionBeforeReset_ = 0;
    SelectedCompositions selected_;
    // The serial of the current composition as the list last showed it.
    std::optional<int> shownSerial_;
};
