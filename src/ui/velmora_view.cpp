#include "ui/velmora_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "ui/collection_model.h"
#include "ui/readable_colour.h"

namespace {

// The model's colours (the verdicts that want attention) read on every row, plain or
// alternate, whatever the palette; a selected row shows the palette's highlighted text.
class ReadableColoursDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(Qt::ForegroundRole).isValid()) return;
        const auto behind = option->features.testFlag(QStyleOptionViewItem::Alternate)
                                ? QPalette::AlternateBase
                                : QPalette::Base;
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            option->palette.setColor(group, QPalette::Text,
                                     readableOn(option->palette.color(group, QPalette::Text),
                                                option->palette.color(group, behind)));
    }
};

}  // namespace

CVelmoraView::CVelmoraView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Every row as high as the font needs, fixed, so nothing measures the rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItemDelegate(new ReadableColoursDelegate(this));
    fitRowsToFont();
}

void CVelmoraView::setCollectionModel(CollectionModel* model) {
    model_ = model;
    setModel(model);
    horizontalHeader()->setSortIndicator(CollectionModel::Number, Qt::AscendingOrder);
    setSortingEnabled(true);
}

void CVelmoraView::fitRowsToFont() {
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void CVelmoraView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) fitRowsToFont();
    QTableView::changeEvent(event);
}

int CVelmoraView::rowsPerPage() const {
    const int height = verticalHeader()->defaultSectionSize();
    return std::max(1, viewport()->height() / std::max(1, height));
}

void CVelmoraView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        emit editRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CVelmoraView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && row >= 0) {
        // The first click has made the row current, unless it went elsewhere.
        if (row != currentIndex().row()) emit rowChosen(row);
        emit editRequested();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void CVelmoraView::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(event->pos().y());
    if (row >= 0) emit rowChosen(row);
    emit contextMenuRequested(event->globalPos());
}

void CVelmoraView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only the user's choice: rows that move as the collection changes do not count.
    if (!settingCurrent_ && current.isValid() && current.row() != previous.row() && model_ &&
        !model_->isChanging())
        emit rowChosen(current.row());
}

void CVelmoraView::showCurrent(const QModelIndex& index, bool selectAlone) {
    settingCurrent_ = true;
    settingCommand_ = selectAlone ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                  : QItemSelectionModel::NoUpdate;
    // Through the view, not its selection model, so that Shift extends from here.
    setCurrentIndex(index);
    settingCurrent_ = false;
}

QItemSelectionModel::SelectionFlags CVelmoraView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    // The keys held down for a command (Ctrl+N, say) are no selection gesture.
    if (settingCurrent_) return settingCommand_;
    return QTableView::selectionCommand(index, event);
}
