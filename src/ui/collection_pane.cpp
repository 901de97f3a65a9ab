/*
 * Joins the filter bar, the list view and the list model, and keeps the view's current row and
 * selection in step with the document's current composition. Chosen rows and movement commands end
 * in doc_.goTo(), menu choices in commandRequested(); changed rows come back through
 * rowsShownChanged() to syncWithDocument(). shownSerial_ holds the composition last synchronised:
 * while it equals the document's, the selection is kept, so code that wants to keep a selection
 * sets it before goTo(). selected_ remembers the selected compositions themselves, to select them
 * again after a model reset.
 */
#include "ui/collection_pane.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "ui/collection_model.h"
#include "ui/filter_bar.h"
#include "ui/velmora_view.h"

namespace {

const QString kColumnsKey = QStringLiteral("Main Window/Collection Columns");

}  // namespace

CollectionPane::CollectionPane(CVelmoraDoc& doc, const ProofResults& results, QSettings& settings,
                               QWidget* parent)
    : QWidget(parent), doc_(doc), settings_(settings) {
    model_ = new CollectionModel(doc, results, this);
    filterBar_ = new FilterBar(this);
    view_ = new CVelmoraView(this);
    view_->setCollectionModel(model_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filterBar_);
    layout->addWidget(view_, 1);
    setFocusProxy(view_);

    filterBar_->setStagesSource([this] {
        // The set drops repeats and sorts: stages 8, 6, 8 are offered as 6, 8. It covers the whole
        // collection, not only the rows shown.
        std::set<int> stages;
        for (unsigned i = 0; i < doc_.count(); ++i) stages.insert(model_->entryAt(i).stage);
        return std::vector<int>(stages.begin(), stages.end());
    });
    connect(filterBar_, &FilterBar::filterChanged, this, &CollectionPane::applyFilter);
    // Enter in the field goes to the rows it found.
    connect(filterBar_->textField(), &QLineEdit::returnPressed, this,
            [this] { view_->setFocus(Qt::OtherFocusReason); });
    connect(view_, &CVelmoraView::rowChosen, this, &CollectionPane::chooseRow);
    connect(view_, &CVelmoraView::editRequested, this,
            [this] { emit commandRequested(command::CompositionEdit); });
    connect(view_, &CVelmoraView::contextMenuRequested, this,
            [this](QPoint at) { contextMenu_->popup(at); });
    connect(model_, &CollectionModel::rowsShownChanged, this, [this] {
        // The order matters: syncWithDocument() may change the selection, and it is the result
        // that has to be remembered.
        syncWithDocument();
        rememberSelection();
        emit rowsShownChanged();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // While the rows change, rows and positions may not agree: the end of the change
        // remembers the selection.
        if (!model_->isChanging()) rememberSelection();
    });
    // A reset of the rows (a filter that shows more or fewer) keeps the list where it was.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The position is kept and not the row, which the reset may renumber: with positions 4, 9
        // and 12 shown and row 1 at the top, clearing the filter in collection order scrolls to
        // row 9. An empty list has no top row and falls back to position 0.
        const int top = view_->rowAt(0);
        topPositionBeforeReset_ = top >= 0 ? model_->positionOfRow(top) : 0;
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const int row = model_->rowOfPosition(topPositionBeforeReset_);
        if (row >= 0) view_->verticalScrollBar()->setValue(row);
        restoreSelection();
    });

    find_ = new QAction(QStringLiteral("&Find..."), this);
    find_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find_, &QAction::triggered, this, &CollectionPane::focusFilter);
    collectionOrder_ = new QAction(QStringLiteral("Collection &Order"), this);
    connect(collectionOrder_, &QAction::triggered, this, &CollectionPane::showCollectionOrder);
    // Escape in the field or the list clears the filter.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Active only while the focus is within this pane, so Escape keeps its meaning elsewhere in
    // the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CollectionPane::clearFilter);

    createContextMenu();
    restoreColumns();
    // Connected after restoreColumns(), whose default widths would otherwise be saved over the
    // stored layout before that is read.
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this,
            &CollectionPane::saveColumns);
    connect(view_->horizontalHeader(), &QHeaderView::sectionMoved, this,
            &CollectionPane::saveColumns);
}

CollectionPane::~CollectionPane() = default;

void CollectionPane::createContextMenu() {
    contextMenu_ = new QMenu(this);
    const struct {
        const char* text;
        int commandId;
    } items[] = {
        {"&Edit\tF2", command::CompositionEdit},
        {"&Insert\tIns", command::CompositionNew},
        {"&Delete\tDel", command::CompositionDelete},
        {"&Copy\tCtrl+C", command::CompositionCopy},
        {"Move &Up\tAlt+Up", command::CompositionUp},
        {"Move Dow&n\tAlt+Dn", command::CompositionDown},
    };
    for (const auto& item : items) {
        if (item.commandId == command::CompositionCopy) contextMenu_->addSeparator();
        QAction* action = contextMenu_->addAction(QString::fromLatin1(item.text));
        const int commandId = item.commandId;
        connect(action, &QAction::triggered, this,
                [this, commandId] { emit commandRequested(commandId); });
    }
    // What needs a composition waits for one.
    connect(contextMenu_, &QMenu::aboutToShow, this, [this] {
        // The Insert entry is recognised by its label, so a change to that text must be made here
        // as well. With an empty collection it is the only entry enabled.
        for (QAction* action : contextMenu_->actions())
            if (!action->isSeparator() && !action->text().startsWith(QStringLiteral("&Insert")))
                action->setEnabled(doc_.count() > 0);
    });
}

// Sample texts measured in the view's font, plus 16 pixels, give the default widths; a stored
// layout then overrides them. With nothing stored yet, restoreState() gets an empty array and the
// defaults stay.
void CollectionPane::restoreColumns() {
    QHeaderView* header = view_->horizontalHeader();
    const QFontMetrics metrics = view_->fontMetrics();
    const auto width = [&](const char* sample) {
        return metrics.horizontalAdvance(QString::fromLatin1(sample)) + 16;
    };
    header->resizeSection(CollectionModel::Number, width("00000"));
    header->resizeSection(CollectionModel::Length, width("Length"));
    header->resizeSection(CollectionModel::Title, width("Cambridge Surprise Major"));
    header->resizeSection(CollectionModel::Composer, width("R W Pitman"));
    header->resizeSection(CollectionModel::Identifier, width("RW 1996/12"));
    header->setMinimumSectionSize(width("No."));
    header->restoreState(settings_.value(kColumnsKey).toByteArray());
    // The list opens in collection order, whatever order it was left in.
    header->setSortIndicator(CollectionModel::Number, Qt::AscendingOrder);
}

void CollectionPane::saveColumns() {
    settings_.setValue(kColumnsKey, view_->horizontalHeader()->saveState());
}

// setFilter() sends rowsShownChanged() before it returns, so the rows and the selection are
// settled when the current composition is looked up. With position 3 current and a filter that
// leaves 7 and 12 in collection order, row 0 leads to goTo(7).
void CollectionPane::applyFilter() {
    model_->setFilter(filterBar_->filter());
    // With the current composition filtered out, the first one shown becomes current: as
    // the one selected when the filter left nothing selected, else among those selected.
    if (doc_.count() > 0 && model_->rowOfPosition(doc_.currentPosition()) < 0 &&
        model_->rowCount() > 0) {
        const unsigned first = model_->positionOfRow(0);
        // A surviving selection is kept by putting the new composition in shownSerial_ ahead of
        // goTo(), so that syncWithDocument() sees no move.
        if (view_->selectionModel()->hasSelection())
            shownSerial_ = doc_.compositionAt(first)->serial;
        doc_.goTo(first);
    }
}

void CollectionPane::focusFilter() {
    filterBar_->textField()->setFocus(Qt::ShortcutFocusReason);
    filterBar_->textField()->selectAll();
}

void CollectionPane::clearFilter() {
    if (!model_->filter().empty()) filterBar_->clear();
    view_->setFocus(Qt::OtherFocusReason);
    // The current composition back in view among all the others.
    doc_.goTo(doc_.currentPosition());
}

void CollectionPane::showCollectionOrder() {
    view_->horizontalHeader()->setSortIndicator(CollectionModel::Number, Qt::AscendingOrder);
}

// A row out of range, such as -1, is ignored. shownSerial_ is set before goTo() so that a
// selection of several rows survives the next syncWithDocument().
void CollectionPane::chooseRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const unsigned position = model_->positionOfRow(row);
    // Clicking the current composition again does not prove it again.
    if (doc_.count() > 0 && position == doc_.currentPosition()) return;
    // The user's own choice: the selection is what the click or key made it.
    shownSerial_ = doc_.compositionAt(position)->serial;
    doc_.goTo(position);
}

// Positions come out ascending whatever the list's order: if rows 0 and 1 show positions 12 and 3,
// the result is 3, 12.
std::vector<unsigned> CollectionPane::selectedPositions() const {
    std::vector<unsigned> positions;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        positions.push_back(model_->positionOfRow(index.row()));
    std::sort(positions.begin(), positions.end());
    return positions;
}

void CollectionPane::rememberSelection() {
    selected_.clear();
    for (const unsigned position : selectedPositions())
        selected_.add(*doc_.compositionAt(position));
}

// Each run becomes one range across all columns, so that whole rows are selected and
// selectedRows() finds them again. When no remembered composition is shown, the selection is left
// as it is.
void CollectionPane::restoreSelection() {
    const auto runs = selected_.rowsIn(model_->rowCount(), [this](int row) {
        return doc_.compositionAt(model_->positionOfRow(row));
    });
    QItemSelection selection;
    for (const SelectedCompositions::RowRun& run : runs)
        selection.select(model_->index(run.first, 0),
                         model_->index(run.last, CollectionModel::ColumnCount - 1));
    if (!selection.isEmpty())
        view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Finds where to start when the current composition is hidden. The binary search needs positions
// that ascend with the rows, which holds only in collection order. For rows at positions 2, 5 and
// 9 with 6 current, low ends at 2: forward gives row 2, backward row 1. The result can be the row
// count or -1, so runMovement() clamps its target.
int CollectionPane::nearestRow(bool forward) const {
    const int rows = model_->rowCount();
    if (!model_->inCollectionOrder()) return forward ? 0 : rows - 1;
    // Rows in collection order: the first one after the current composition, or the last
    // one before it.
    const unsigned position = doc_.currentPosition();
    int low = 0;
    int high = rows;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (model_->positionOfRow(middle) < position)
            low = middle + 1;
        else
            high = middle;
    }
    return forward ? low : low - 1;
}

// Returns false only for a command that is not a movement, and true even when no row is shown.
bool CollectionPane::runMovement(int commandId) {
    const int page = view_->rowsPerPage();
    int step = 0;
    switch (commandId) {
        case command::MoveUp: step = -1; break;
        case command::MoveDown: step = 1; break;
        case command::MovePageUp: step = -page; break;
        case command::MovePageDown: step = page; break;
        case command::MoveHome:
        case command::MoveEnd: break;
        default: return false;
    }
    const int rows = model_->rowCount();
    if (rows == 0) {
        // Nothing shown to move to: the current composition stays.
        doc_.goTo(doc_.currentPosition());
        return true;
    }
    int target = 0;
    if (commandId == command::MoveHome) {
        target = 0;
    } else if (commandId == command::MoveEnd) {
        target = rows - 1;
    } else {
        const int row = model_->rowOfPosition(doc_.currentPosition());
        // From a hidden composition, reaching the nearest row already uses up one step, so a page
        // down of 10 lands nine rows beyond nearestRow(true), and a single step down on that row
        // itself.
        if (row >= 0)
            target = row + step;
        else
            target = nearestRow(step > 0) + (step > 0 ? step - 1 : step + 1);
    }
    // At least one row is shown here, so the bounds are in order, as std::clamp requires. A page
    // up of 20 from row 3 gives -17 and ends at row 0.
    target = std::clamp(target, 0, rows - 1);
    doc_.goTo(model_->positionOfRow(target), commandId == command::MoveHome);
    return true;
}

void CollectionPane::syncWithDocument() {
    const bool scroll = doc_.takeScrollPending();
    const Comp* current = doc_.currentComp();
    const int row = current != nullptr ? model_->rowOfPosition(doc_.currentPosition()) : -1;
    // The document went to another composition: the selection is that one alone.
    const bool movedOn = current == nullptr || shownSerial_ != current->serial;
    // Updated even if the composition is not among the rows, so that its return under a later
    // filter does not count as a move and the selection stays.
    shownSerial_ = current != nullptr ? std::optional<int>(current->serial) : std::nullopt;
    if (row < 0) {
        // The current composition is not among the rows shown: nothing of it to select.
        if (movedOn) view_->selectionModel()->clearSelection();
        return;
    }
    // The leftmost column in view is used, so that making its cell current need not scroll the
    // list sideways; columnAt() gives -1 when no column is there.
    const int column = std::max(0, view_->columnAt(0));
    const QModelIndex index = model_->index(row, column);
    if (movedOn || view_->selectionModel()->currentIndex().row() != row)
        view_->showCurrent(index, movedOn);
    if (scroll) view_->scrollTo(index, QAbstractItemView::EnsureVisible);
}
