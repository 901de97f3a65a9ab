#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

class PdfFile;

// One composition's bookmark: its page, where it files (method title, then composer) and
// the text shown (its length).
struct PdfOutlineItem {
    int page = 0;
    std::vector<std::string> path;
    std::string title;

    bool before(const PdfOutlineItem& b) const;
};

// A node of the bookmark tree: the root, a method title, a composer, or a composition
// (the only nodes that hold an item). Children are kept in order, titles compared as
// bytes, so a length of 10080 files before one of 5040.
class PdfOutline {
public:
    PdfOutline();  // the root
    PdfOutline(std::string title, int level, std::unique_ptr<PdfOutlineItem> item = nullptr);
    PdfOutline(const PdfOutline&) = delete;
    PdfOutline& operator=(const PdfOutline&) = delete;
    ~PdfOutline();

    void insert(std::unique_ptr<PdfOutlineItem> item);
    // The same with the path given apart: the item is kept without one (its siblings all
    // share it), so the tree holds less and is freed quicker.
    void insert(const std::vector<std::string>& path, std::unique_ptr<PdfOutlineItem> item);
    // Gives this node the number first and its subtree the following ones in pre-order,
    // the order write uses. Returns the last number used.
    int number(int first, int parent);
    // Writes the tree as objects, numbered from the next object of the file. The objects are
    // formatted a composer's bookmarks at a time on up to `jobs` threads (0: one per core)
    // and written in order. The composers' bookmarks are freed as they are written there:
    // the tree is spent once written.
    void write(PdfFile& file, unsigned jobs = 1);

    bool before(const PdfOutline& b) const;

    struct Before {
        using is_transparent = void;
        bool operator()(const std::unique_ptr<PdfOutline>& a,
                        const std::unique_ptr<PdfOutline>& b) const {
            return a->before(*b);
        }
        // Looking up a method title or composer node by its title alone.
        bool operator()(const std::unique_ptr<PdfOutline>& a, const std::string& title) const;
        bool operator()(const std::string& title, const std::unique_ptr<PdfOutline>& b) const;
    };
    using Children = std::set<std::unique_ptr<PdfOutline>, Before>;

    const std::string& title() const { return title_; }
    int level() const { return level_; }
    const PdfOutlineItem* item() const { return item_.get(); }
    const Children& children() const { return children_; }
    int objectNumber() const { return objectNumber_; }

private:
    struct Piece;
    void collectPieces(std::vector<Piece>& pieces);
    void writeObject(std::string& to) const;
    void writeSubtree(std::string& to, std::vector<std::size_t>& starts) const;

    std::string title_;
    int level_ = 0;
    std::unique_ptr<PdfOutlineItem> item_;
    Children children_;
    int count_ = -1;
    int objectNumber_ = 0;
    int parent_ = 0;
    int next_ = 0;
    int first_ = 0;
    int last_ = 0;
};
