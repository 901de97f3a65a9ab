/*
 * Turns the document's compositions into table rows through one of two mappings: direct, where the
 * row number is the collection position, or listed, where shown_ holds the positions in row order
 * and rowOf_ is its inverse. A new filter or order, and in the listed mapping any document change,
 * goes through remap(), which can keep the selection on its compositions only if
 * rememberRowSerials() ran beforehand. Document changes arrive as a pair of calls, before and
 * after, and changing_ stays above zero between them.
 */
#include "ui/collection_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "collection/collection_doc.h"
#include "collection/proof_results.h"
#include "ui/latin1.h"

namespace {

// Indexed by column number, so the order must follow the Column enum, with one heading for each
// column before ColumnCount.
const char* const kHeadings[] = {"No.", "Length", "Title", "Composer", "Identifier", "Verdict"};

// Verdicts that want attention stand out; the list makes the colours readable on a dark base.
std::optional<QColor> verdictColour(const std::optional<Verdict>& verdict) {
    if (!verdict) return std::nullopt;
    switch (*verdict) {
        case Verdict::False:
        case Verdict::Error: return QColor(0xd0, 0x30, 0x30);
        case Verdict::NotRound: return QColor(0xc0, 0x80, 0x10);
        default: return std::nullopt;
    }
}

}  // namespace

CollectionModel::CollectionModel(CVelmoraDoc& doc, const ProofResults& results, QObject* parent)
    : QAbstractTableModel(parent), doc_(doc), results_(results) {
    doc_.addObserver(this);
}

CollectionModel::~CollectionModel() {
    doc_.removeObserver(this);
}

int CollectionModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return direct_ ? static_cast<int>(doc_.count()) : static_cast<int>(shown_.size());
}

int CollectionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The row is not range-checked, so callers pass one below rowCount(). The answer follows direct_,
// the mapping in force, and not a filter or order just set, which counts only once remap() has
// installed it.
unsigned CollectionModel::positionOfRow(int row) const {
    return direct_ ? static_cast<unsigned>(row) : shown_[static_cast<std::size_t>(row)];
}

int CollectionModel::rowOfPosition(unsigned position) const {
    if (direct_) return position < doc_.count() ? static_cast<int>(position) : -1;
    return position < rowOf_.size() ? rowOf_[position] : -1;
}

ListEntry CollectionModel::entryAt(unsigned position) const {
    return listEntryAt(doc_, results_, position);
}

// Alignment, the collection number and colours outside the verdict column are settled before
// entryAt() is called, so that a whole list entry is put together only for roles that need one.
QVariant CollectionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const unsigned position = positionOfRow(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == Number || column == Length;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::ForegroundRole) return {};
    // Numbers count from 1 and name the place in the collection, so they may jump in a filtered or
    // sorted list: position 6 shows as 7 whatever its row.
    if (column == Number && role == Qt::DisplayRole) return position + 1;
    if (role == Qt::ForegroundRole && column != VerdictColumn) return {};
    const ListEntry entry = entryAt(position);
    switch (role) {
        case Qt::ToolTipRole:
            if (entry.summary.empty()) return {};
            return fromBytes(entry.summary);
        case Qt::ForegroundRole:
            if (const auto colour = verdictColour(entry.verdict)) return QBrush(*colour);
            return {};
        case Qt::DisplayRole:
            switch (column) {
                case Length: return entry.length > 0 ? QVariant(entry.length) : QVariant();
                case Title: return fromBytes(entry.title);
                case Composer: return fromBytes(entry.composer);
                case Identifier: return fromBytes(entry.identifier);
                case VerdictColumn: return fromBytes(verdictText(entry.verdict));
                default: return {};
            }
        default: return {};
    }
}

QVariant CollectionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kHeadings[section]);
    // A click on another column's header sorts it ascending first, whatever the style.
    if (role == Qt::InitialSortOrderRole) return static_cast<int>(Qt::AscendingOrder);
    if (role == Qt::TextAlignmentRole) {
        const bool number = section == Number || section == Length;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

Qt::ItemFlags CollectionModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CollectionModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount) column = Number;
    const ListOrder wanted{static_cast<ListColumn>(column), order == Qt::DescendingOrder};
    if (wanted.column == order_.column && wanted.descending == order_.descending) return;
    // Serials and row count are taken while the old mapping still stands, for remap() to compare
    // with the new one.
    rememberRowSerials();
    const int before = rowCount();
    order_ = wanted;
    remap(before);
}

void CollectionModel::setFilter(const CompositionFilter& filter) {
    rememberRowSerials();
    const int before = rowCount();
    filter_ = filter;
    remap(before);
}

bool CollectionModel::dependsOnProofs() const {
    // The title, stage and verdict a filter looks at, and these columns, come from proofs.
    const ListColumn column = order_.column;
    return !filter_.empty() || column == ListColumn::Length || column == ListColumn::Title ||
           column == ListColumn::Verdict;
}

void CollectionModel::proofsChanged() {
    if (rowCount() == 0) return;
    if (!direct_ && dependsOnProofs()) {
        rememberRowSerials();
        remap(rowCount());
        return;
    }
    emit dataChanged(index(0, Length), index(rowCount() - 1, VerdictColumn));
}

// Must run before the document or the mapping changes, since it finds each row's composition
// through positionOfRow(). remap() clears the list and the flag when it is done, so each remap
// needs a call of its own.
void CollectionModel::rememberRowSerials() {
    const int rows = rowCount();
    rowSerials_.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        rowSerials_[static_cast<std::size_t>(row)] = doc_.compositionAt(positionOfRow(row))->serial;
    remembered_ = true;
}

void CollectionModel::remap(int before) {
    ++changing_;
    const bool direct = wantsDirect();
    std::vector<unsigned> shown;
    if (!direct) shown = listedPositions(doc_, results_, filter_, order_);
    const int after = direct ? static_cast<int>(doc_.count()) : static_cast<int>(shown.size());
    // Must run between the paired signals below, as views may read the old rows until the first is
    // sent. It moves the new list away, so it can run only once. With five positions and shown_
    // {4, 1}, rowOf_ becomes {-1, 1, -1, -1, 0}.
    const auto install = [&] {
        direct_ = direct;
        shown_ = std::move(shown);
        rowOf_.clear();
        if (!direct_) {
            rowOf_.assign(doc_.count(), -1);
            for (std::size_t row = 0; row < shown_.size(); ++row)
                rowOf_[shown_[row]] = static_cast<int>(row);
        }
    };

    // A layout change may reorder rows but not alter their number, so it is used only when the
    // counts agree and the old serials are known. Sorting 40 rows keeps persistent indexes alive;
    // a filter that cuts 40 to 12 resets the model, which invalidates them.
    if (before != after || !remembered_) {
        beginResetModel();
        install();
        endResetModel();
    } else {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Read after layoutAboutToBeChanged, because selection models make persistent indexes for
        // their ranges when they receive it.
        const QModelIndexList from = persistentIndexList();
        install();
        // Each persistent index (the selection's among them) follows its composition, by
        // serial, which an edit keeps, to its new row; one no longer shown becomes invalid.
        const auto serialOf = [this](const QModelIndex& index) -> std::optional<int> {
            if (!index.isValid() || index.row() >= static_cast<int>(rowSerials_.size()))
                return std::nullopt;
            return rowSerials_[static_cast<std::size_t>(index.row())];
        };
        // Maps a serial to its new row, with -1 for not shown. One pass over the collection fills
        // it in, instead of a search for each index; a removed composition is not met there and
        // keeps its -1.
        std::unordered_map<int, int> newRow;
        for (const QModelIndex& index : from)
            if (const auto serial = serialOf(index)) newRow.emplace(*serial, -1);
        for (unsigned i = 0; i < doc_.count() && !newRow.empty(); ++i) {
            const auto found = newRow.find(doc_.compositionAt(i)->serial);
            if (found != newRow.end()) found->second = rowOfPosition(i);
        }
        QModelIndexList to;
        for (const QModelIndex& index : from) {
            const auto serial = serialOf(index);
            const int row = serial ? newRow[*serial] : -1;
            to.push_back(row < 0 ? QModelIndex() : this->index(row, index.column()));
        }
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    remembered_ = false;
    rowSerials_.clear();
    --changing_;
    // Sent after changing_ is lowered, so listeners reached from sort() or setFilter() find
    // isChanging() false; inside collectionChanged() the outer count still keeps it true.
    emit rowsShownChanged();
}

void CollectionModel::collectionAboutToChange(const CollectionChange& change) {
    using Kind = CollectionChange::Kind;
    ++changing_;
    // Where a change lands among listed rows is known only after listedPositions() has run on the
    // changed collection, so no row signal is sent yet. A reset forgets the serials, which makes
    // remap() reset the model even if the row count happens to match.
    if (!direct_) {
        if (change.kind == Kind::Reset)
            remembered_ = false;
        else
            rememberRowSerials();
        return;
    }
    switch (change.kind) {
        case Kind::Reset: beginResetModel(); break;
        case Kind::Inserted:
            beginInsertRows({}, static_cast<int>(change.first),
                            static_cast<int>(change.first + change.count) - 1);
            break;
        case Kind::Removed:
            beginRemoveRows({}, static_cast<int>(change.first),
                            static_cast<int>(change.first + change.count) - 1);
            break;
        case Kind::Moved: {
            // Moving down, Qt names the row the moved one goes before.
            const int from = static_cast<int>(change.first);
            const int to = static_cast<int>(change.to);
            // Moving 2 to 5 therefore passes 6, while moving 5 to 2 passes 2.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            break;
        }
        case Kind::Reordered: rememberRowSerials(); break;
        case Kind::Replaced: break;
    }
}

void CollectionModel::collectionChanged(const CollectionChange& change) {
    using Kind = CollectionChange::Kind;
    // Lowers the count on every way out, after the signals below are sent, so their listeners
    // still see the model as changing.
    struct Done {
        int& changing;
        ~Done() { --changing; }
    } done{changing_};
    if (!direct_) {
        // shown_ has not been rebuilt yet, so its size is the row count before the change.
        remap(static_cast<int>(shown_.size()));
        return;
    }
    switch (change.kind) {
        case Kind::Reset: endResetModel(); break;
        case Kind::Inserted: endInsertRows(); break;
        case Kind::Removed: endRemoveRows(); break;
        case Kind::Moved: {
            endMoveRows();
            // The rows between took another number.
            const int first = static_cast<int>(std::min(change.first, change.to));
            const int last = static_cast<int>(std::max(change.first, change.to));
            emit dataChanged(index(first, Number), index(last, Number));
            break;
        }
        case Kind::Replaced: {
            const int row = static_cast<int>(change.first);
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            break;
        }
        case Kind::Reordered:
            // As many rows as before, each on its composition's new position.
            remap(rowCount());
            return;
    }
    if (change.kind != Kind::Replaced && change.kind != Kind::Moved) emit rowsShownChanged();
}
