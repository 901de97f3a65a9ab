#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "collection/collection_observer.h"
#include "collection/listing.h"

class Comp;
class CVelmoraDoc;
class ProofResults;

// The collection list's table: one row per composition shown, read from the document and
// the proof results whenever the view asks, so only the rows in view cost anything. In
// collection order with no filter, row and position are the same and every change of the
// collection is passed on row by row; filtered or sorted by a column, the model keeps the
// positions it shows in their order and works them out again after a change.
class CollectionModel : public QAbstractTableModel, public CollectionObserver {
    Q_OBJECT
public:
    // In the order of ListColumn.
    enum Column { Number, Length, Title, Composer, Identifier, VerdictColumn, ColumnCount };

    CollectionModel(CVelmoraDoc& doc, const ProofResults& results, QObject* parent = nullptr);
    ~CollectionModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sorts the rows, not the collection. No. ascending is collection order.
    void sort(int column, Qt::SortOrder order) override;

    const ListOrder& order() const { return order_; }
    bool inCollectionOrder() const { return order_.isCollectionOrder(); }
    void setFilter(const CompositionFilter& filter);
    const CompositionFilter& filter() const { return filter_; }

    // The collection position of a row shown, and the row of a position (-1: not shown).
    unsigned positionOfRow(int row) const;
    int rowOfPosition(unsigned position) const;
    ListEntry entryAt(unsigned position) const;
    // The rows are changing: a current row that moves now was not chosen by the user.
    bool isChanging() const { return changing_ > 0; }

    // Proofs have ended: their columns show what they found, and a filter or an order
    // that depends on them is applied again.
    void proofsChanged();

    // CollectionObserver
    void collectionAboutToChange(const CollectionChange& change) override;
    void collectionChanged(const CollectionChange& change) override;

signals:
    // The rows shown may be others (a filter, an order, or the collection changed).
    void rowsShownChanged();

private:
    // Whether row and position are to be the same, with this filter and order; direct_
    // says whether they are, until remap makes the rows so.
    bool wantsDirect() const { return !!filter_.empty() && inCollectionOrder(); }
    bool dependsOnProofs() const;
    // Works the rows shown out again, keeping the selection and current row on their
    // compositions: as a new order when as many rows are shown as before, else as a reset.
    void remap(int rowsBefore);
    // What each row shows before a change, for remap to find it again afterwards: the
    // persistent indexes of the change may stand on any row.
    void rememberRowSerials();

    CVelmoraDoc& doc_;
    const ProofResults& results_;
    CompositionFilter filter_;
    ListOrder order_;
    bool direct_ = true;
    std::vector<unsigned> shown_;  // while not direct: the positions shown, in row order
    std::vector<int> rowOf_;       // while not direct: the row of each position, or -1
    // The serial of each row's composition before a change.
    std::vector<int> rowSerials_;
    bool remembered_ = false;
    int changing_ = 0;
};
