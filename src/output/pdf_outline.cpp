/*
 * Files bookmarks into nested sorted maps, then turns them into PDF outline objects whose numbers
 * are fixed before any object's text is made. add keeps a running bookmark count for each method
 * title, and format turns those counts into a first object number per title, so titles can be
 * formatted independently. The runs are gathered in title order, and write appends them to the
 * file. add creates a method title or composer only along with a bookmark, and format relies on
 * none being empty.
 */
#include "output/pdf_outline.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <tuple>

#include "output/pdf_file.h"
#include "threads/worker_pool.h"

void PdfOutline::add(std::string_view methodTitle, std::string_view composer, std::string title,
                     int page) {
    // The transparent comparator lets find take the view as it is; a key string is built only for
    // a new title.
    auto method = methods_.find(methodTitle);
    if (method == methods_.end()) method = methods_.emplace(methodTitle, Method()).first;
    auto& composers = method->second.composers;
    auto filed = composers.find(composer);
    if (filed == composers.end()) filed = composers.emplace(composer, Composer()).first;
    // A composer has a few bookmarks, and pages come in order: the place is found from the
    // end, usually at once.
    std::vector<Bookmark>& bookmarks = filed->second.bookmarks;
    const auto before = [](const Bookmark& a, const Bookmark& b) {
        return std::tie(a.title, a.page) < std::tie(b.title, b.page);
    };
    Bookmark bookmark{std::move(title), page};
    auto at = bookmarks.end();
    while (at != bookmarks.begin() && before(bookmark, *(at - 1))) --at;
    // With pages 3 and 5 filed under one title, a second page 5 stops right after the first;
    // neither sorts before the other, so it is dropped.
    if (at != bookmarks.begin() && !before(*(at - 1), bookmark)) return;  // the same one
    bookmarks.insert(at, std::move(bookmark));
    // Raised only after the duplicate check: format reserves object numbers by this count, so it
    // must equal the bookmarks actually held.
    ++method->second.bookmarks;
}

namespace {

void appendNumber(std::string& to, long long value) {
    // A long long takes at most 20 characters with its sign, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    to.append(digits, end);
}

void appendReference(std::string& to, std::string_view key, int object) {
    if (object == 0) return;
    to += key;
    appendNumber(to, object);
    to += " 0 R\n";
}

// One bookmark object; a title of nullptr makes the outline root. A link of 0 is left out,
// and so is a count of 0.
struct OutlineObject {
    int number = 0;
    const std::string* title = nullptr;
    int parent = 0;
    int next = 0;
    int first = 0;
    int last = 0;
    int count = -1;  // every bookmark below the root starts closed
    int page = 0;    // the destination, for a composition's bookmark
};

// Room enough for most objects: a composer's name and its links.
constexpr std::size_t kObjectRoom = 128;

void appendObject(PdfObjectRun& to, const OutlineObject& object) {
    std::string& bytes = to.bytes;
    // Noted before any byte of the object is added, and relative to this run, not to the file.
    to.starts.push_back(bytes.size());
    appendNumber(bytes, object.number);
    bytes += " 0 obj\n";
    if (object.title == nullptr) {
        bytes += "<< /Type /Outlines\n";
    } else {
        bytes += "<< /Title (";
        pdfAppendEscapedLiteral(bytes, *object.title);
        bytes += ")\n";
    }
    appendReference(bytes, "/Parent ", object.parent);
    appendReference(bytes, "/Next ", object.next);
    appendReference(bytes, "/First ", object.first);
    appendReference(bytes, "/Last ", object.last);
    if (object.count != 0) {
        bytes += "/Count ";
        appendNumber(bytes, object.count);
        bytes += '\n';
    }
    if (object.page != 0) {
        // The nulls leave the viewer's position and zoom as they are.
        bytes += "/Dest [";
        appendNumber(bytes, object.page);
        bytes += " 0 R /XYZ null null null]\n";
    }
    bytes += ">>\nendobj\n\n";
}

}  // namespace

void PdfOutline::write(PdfFile& file, unsigned jobs) const {
    // The root's number is read once, before the loop appends objects and makes the offsets grow.
    for (const PdfObjectRun& run : format(static_cast<int>(file.offsets().size()), jobs))
        pdfAppendObjects(file, run);
}

std::vector<PdfObjectRun> PdfOutline::format(int root, unsigned jobs) const {
    // Numbered in pre-order: the root, then each method title followed by its composers,
    // each composer followed by its bookmarks. A method title's number follows from the
    // counts of the ones before it; what lies under it, from its own.
    struct Piece {
        const std::string* title;
        const Method* method;
        int number;
        int next = 0;
    };
    std::vector<Piece> pieces;
    int number = root + 1;
    for (const auto& [title, method] : methods_) {
        // A title's next link is known only when its successor is numbered; the last keeps 0 and
        // gets no /Next.
        if (!pieces.empty()) pieces.back().next = number;
        pieces.push_back({&title, &method, number});
        // With root 10, the first title is 11; if it has 2 composers and 3 bookmarks, the next is
        // 11 + 1 + 2 + 3 = 17.
        number += 1 + static_cast<int>(method.composers.size()) + method.bookmarks;
    }

    std::vector<PdfObjectRun> runs;
    runs.reserve(1 + pieces.size());
    PdfObjectRun head;
    OutlineObject top{root};
    // Only the method titles count as visible, since all below them start closed; with none,
    // /Count, /First and /Last are left out.
    top.count = static_cast<int>(methods_.size());
    if (!pieces.empty()) {
        top.first = pieces.front().number;
        top.last = pieces.back().number;
    }
    appendObject(head, top);
    runs.push_back(std::move(head));
    forEachInOrder<PdfObjectRun>(
        pieces.size(), jobs,
        [&pieces, root](std::size_t p) {
            const Piece& piece = pieces[p];
            const auto& composers = piece.method->composers;
            PdfObjectRun formatted;
            const int under = static_cast<int>(composers.size()) + piece.method->bookmarks;
            formatted.starts.reserve(static_cast<std::size_t>(1 + under));
            formatted.bytes.reserve(static_cast<std::size_t>(1 + under) * kObjectRoom);
            const auto lastBookmarks =
                static_cast<int>(std::prev(composers.end())->second.bookmarks.size());
            // The last child is the last composer, which stands before its own bookmarks: for
            // title 11 with composers of 2 and 1 bookmarks, under is 5 and the composer is 11 + 5
            // - 1 = 15.
            appendObject(formatted, {piece.number, piece.title, root, piece.next, piece.number + 1,
                                     piece.number + under - lastBookmarks});
            int at = piece.number + 1;
            for (auto composer = composers.begin(); composer != composers.end(); ++composer) {
                const std::vector<Bookmark>& bookmarks = composer->second.bookmarks;
                const auto count = static_cast<int>(bookmarks.size());
                const bool last = std::next(composer) == composers.end();
                // Here the first composer is 12 with bookmarks 13 to 14, and its next is 12 + 1 +
                // 2 = 15.
                appendObject(formatted, {at, &composer->first, piece.number,
                                         last ? 0 : at + 1 + count, at + 1, at + count});
                for (int b = 0; b < count; ++b) {
                    const Bookmark& bookmark = bookmarks[static_cast<std::size_t>(b)];
                    OutlineObject leaf{at + 1 + b, &bookmark.title, at};
                    if (b + 1 < count) leaf.next = leaf.number + 1;
                    leaf.page = bookmark.page;
                    appendObject(formatted, leaf);
                }
                at += 1 + count;
            }
            return formatted;
        },
        [&runs](std::size_t, PdfObjectRun& formatted) { runs.push_back(std::move(formatted)); });
    return runs;
}
