#include "output/pdf_outline.h"

#include <charconv>
#include <cstdint>

#include "output/pdf_file.h"
#include "threads/worker_pool.h"

bool PdfOutlineItem::before(const PdfOutlineItem& b) const {
    if (path != b.path) return path < b.path;  // element by element, a shorter path first
    if (title != b.title) return title < b.title;
    return page < b.page;
}

PdfOutline::PdfOutline() = default;

PdfOutline::PdfOutline(std::string title, int level, std::unique_ptr<PdfOutlineItem> item)
    : title_(std::move(title)), level_(level), item_(std::move(item)) {}

PdfOutline::~PdfOutline() = default;

bool PdfOutline::before(const PdfOutline& b) const {
    if (title_ != b.title_) return title_ < b.title_;
    if (!item_ || !b.item_) return !item_ && b.item_;
    return item_->before(*b.item_);
}

bool PdfOutline::Before::operator()(const std::unique_ptr<PdfOutline>& a,
                                    const std::string& title) const {
    // A node without an item under the same title compares equal to the probe; one with
    // an item files after it.
    return a->title_ < title;
}

bool PdfOutline::Before::operator()(const std::string& title,
                                    const std::unique_ptr<PdfOutline>& b) const {
    return title < b->title_ || (title == b->title_ && b->item_);
}

void PdfOutline::insert(std::unique_ptr<PdfOutlineItem> item) {
    const std::vector<std::string> path = std::move(item->path);
    item->path.clear();
    insert(path, std::move(item));
}

void PdfOutline::insert(const std::vector<std::string>& path,
                        std::unique_ptr<PdfOutlineItem> item) {
    const auto depth = static_cast<std::size_t>(level_);
    if (depth < path.size()) {
        const std::string& key = path[depth];
        auto found = children_.find(key);
        if (found == children_.end())
            found = children_.insert(std::make_unique<PdfOutline>(key, level_ + 1)).first;
        (*found)->insert(path, std::move(item));
        return;
    }
    std::string leafTitle = item->title;
    children_.insert(
        std::make_unique<PdfOutline>(std::move(leafTitle), level_ + 1, std::move(item)));
}

int PdfOutline::number(int first, int parent) {
    objectNumber_ = first;
    parent_ = parent;
    int counter = first + 1;
    for (const auto& child : children_) {
        counter = child->number(counter, first) + 1;
        child->next_ = counter;
    }
    if (!children_.empty()) {
        first_ = (*children_.begin())->objectNumber_;
        last_ = (*children_.rbegin())->objectNumber_;
        (*children_.rbegin())->next_ = 0;
    }
    return counter - 1;
}

namespace {

// Below this level a node's whole subtree (a composer's bookmarks) is formatted as one piece.
constexpr int kPieceLevel = 2;

void appendNumber(std::string& to, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    to.append(digits, end);
}

void appendReference(std::string& to, const char* key, int object) {
    to += key;
    appendNumber(to, object);
    to += " 0 R\n";
}

// A run of objects formatted away from the file, and where each begins in it.
struct Formatted {
    std::string bytes;
    std::vector<std::size_t> starts;
};

}  // namespace

struct PdfOutline::Piece {
    PdfOutline* node;
    bool subtree;  // the node with its subtree, or the node alone
};

void PdfOutline::writeObject(std::string& to) const {
    appendNumber(to, objectNumber_);
    to += " 0 obj\n";
    if (level_ == 0) {
        to += "<< /Type /Outlines\n";
    } else {
        to += "<< /Title (";
        to += pdfEscapeLiteral(title_);
        to += ")\n";
    }
    if (parent_ != 0) appendReference(to, "/Parent ", parent_);
    if (next_ != 0) appendReference(to, "/Next ", next_);
    if (first_ != 0) appendReference(to, "/First ", first_);
    if (last_ != 0) appendReference(to, "/Last ", last_);
    if (count_ != 0) {
        to += "/Count ";
        appendNumber(to, count_);
        to += '\n';
    }
    if (item_) {
        to += "/Dest [";
        appendNumber(to, item_->page);
        to += " 0 R /XYZ null null null]\n";
    }
    to += ">>\nendobj\n\n";
}

void PdfOutline::writeSubtree(std::string& to, std::vector<std::size_t>& starts) const {
    starts.push_back(to.size());
    writeObject(to);
    for (const auto& child : children_) child->writeSubtree(to, starts);
}

void PdfOutline::collectPieces(std::vector<Piece>& pieces) {
    if (level_ >= kPieceLevel) {
        pieces.push_back({this, true});
        return;
    }
    pieces.push_back({this, false});
    for (const auto& child : children_) child->collectPieces(pieces);
}

void PdfOutline::write(PdfFile& file, unsigned jobs) {
    if (level_ == 0) {
        number(static_cast<int>(file.offsets().size()), 0);
        next_ = 0;
        count_ = static_cast<int>(children_.size());
    }
    // Pre-order, the order of the numbers.
    std::vector<Piece> pieces;
    collectPieces(pieces);
    forEachInOrder<Formatted>(
        pieces.size(), jobs,
        [&pieces](std::size_t i) {
            Formatted formatted;
            const Piece& piece = pieces[i];
            if (piece.subtree) {
                piece.node->writeSubtree(formatted.bytes, formatted.starts);
                // Written for good: the many small nodes are freed here, beside the others.
                piece.node->children_.clear();
            } else {
                formatted.starts.push_back(0);
                piece.node->writeObject(formatted.bytes);
            }
            return formatted;
        },
        [&file](std::size_t, Formatted& formatted) {
            const std::int64_t at = file.position();
            for (const std::size_t start : formatted.starts)
                file.offsets().push_back(at + static_cast<std::int64_t>(start));
            file << formatted.bytes;
        });
}
