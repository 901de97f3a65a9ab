#include "output/pdf_outline.h"

#include "output/pdf_file.h"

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
    const auto depth = static_cast<std::size_t>(level_);
    if (depth < item->path.size()) {
        const std::string& key = item->path[depth];
        auto found = children_.find(key);
        if (found == children_.end())
            found = children_.insert(std::make_unique<PdfOutline>(key, level_ + 1)).first;
        (*found)->insert(std::move(item));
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

void PdfOutline::write(PdfFile& file) {
    const int object = pdfBeginObject(file);
    if (level_ == 0) {
        number(object, 0);
        next_ = 0;
        count_ = static_cast<int>(children_.size());
        file << "<< /Type /Outlines\n";
    } else {
        file << "<< /Title (" << pdfEscapeLiteral(title_) << ")\n";
    }
    if (parent_ != 0) file << "/Parent " << parent_ << " 0 R\n";
    if (next_ != 0) file << "/Next " << next_ << " 0 R\n";
    if (first_ != 0) file << "/First " << first_ << " 0 R\n";
    if (last_ != 0) file << "/Last " << last_ << " 0 R\n";
    if (count_ != 0) file << "/Count " << count_ << "\n";
    if (item_) file << "/Dest [" << item_->page << " 0 R /XYZ null null null]\n";
    file << ">>\n";
    pdfEndObject(file);
    for (const auto& child : children_) child->write(file);
}
