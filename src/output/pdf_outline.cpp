#include "output/pdf_outline.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <tuple>

#include "output/pdf_file.h"
#include "threads/worker_pool.h"

void PdfOutline::add(std::string_view methodTitle, std::string_view composer, std::string title,
                     int page) {
    auto method = methods_.find(methodTitle);
    if (method == methods_.end()) method = methods_.emplace(methodTitle, Composers()).first;
    auto filed = method->second.find(composer);
    if (filed == method->second.end()) filed = method->second.emplace(composer, Composer()).first;
    // A composer has a few bookmarks, and pages come in order: the place is found from the
    // end, usually at once.
    std::vector<Bookmark>& bookmarks = filed->second.bookmarks;
    const auto before = [](const Bookmark& a, const Bookmark& b) {
        return std::tie(a.title, a.page) < std::tie(b.title, b.page);
    };
    Bookmark bookmark{std::move(title), page};
    auto at = bookmarks.end();
    while (at != bookmarks.begin() && before(bookmark, *(at - 1))) --at;
    if (at != bookmarks.begin() && !before(*(at - 1), bookmark)) return;  // the same one
    bookmarks.insert(at, std::move(bookmark));
}

namespace {

// A run of objects formatted away from the file, and where each begins in it.
struct Formatted {
    std::string bytes;
    std::vector<std::size_t> starts;
};

void appendNumber(std::string& to, long long value) {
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

void appendObject(Formatted& to, const OutlineObject& object) {
    std::string& bytes = to.bytes;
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
        bytes += "/Dest [";
        appendNumber(bytes, object.page);
        bytes += " 0 R /XYZ null null null]\n";
    }
    bytes += ">>\nendobj\n\n";
}

// About this many objects are formatted as one piece: enough that handing a piece over
// costs little beside it, few enough that the pieces spread over the threads.
constexpr int kPieceObjects = 512;

}  // namespace

void PdfOutline::write(PdfFile& file, unsigned jobs) const {
    // Numbered in pre-order: the root, then each method title followed by its composers,
    // each composer followed by its bookmarks. The method titles and composers are numbered
    // here, the bookmarks follow from their composer's number.
    struct Group {
        OutlineObject object;
        const std::vector<Bookmark>* bookmarks = nullptr;  // a composer's
    };
    const int root = static_cast<int>(file.offsets().size());
    std::vector<Group> groups;
    std::vector<std::size_t> pieceStarts;
    int number = root + 1;
    int objectsInPiece = kPieceObjects;
    std::size_t previousMethod = 0;
    for (const auto& [methodTitle, composers] : methods_) {
        const std::size_t method = groups.size();
        if (method > 0) groups[previousMethod].object.next = number;
        previousMethod = method;
        groups.push_back({{number, &methodTitle, root}});
        ++number;
        for (const auto& [name, composer] : composers) {
            if (objectsInPiece >= kPieceObjects) {
                pieceStarts.push_back(groups.size());
                objectsInPiece = 0;
            }
            const auto count = static_cast<int>(composer.bookmarks.size());
            if (groups.size() > method + 1) groups.back().object.next = number;
            groups.push_back(
                {{number, &name, groups[method].object.number, 0, number + 1, number + count},
                 &composer.bookmarks});
            groups[method].object.last = number;
            number += 1 + count;
            objectsInPiece += 1 + count;
        }
        groups[method].object.first = groups[method].object.number + 1;
    }
    // A piece begins at a composer; the method title before it goes with it.
    for (std::size_t& start : pieceStarts)
        if (groups[start - 1].bookmarks == nullptr) --start;
    pieceStarts.push_back(groups.size());

    Formatted head;
    OutlineObject top{root};
    top.count = static_cast<int>(methods_.size());
    if (!groups.empty()) {
        top.first = root + 1;
        top.last = groups[previousMethod].object.number;
    }
    appendObject(head, top);
    const auto take = [&file](Formatted& formatted) {
        const std::int64_t at = file.position();
        for (const std::size_t start : formatted.starts)
            file.offsets().push_back(at + static_cast<std::int64_t>(start));
        file << formatted.bytes;
    };
    take(head);
    forEachInOrder<Formatted>(
        pieceStarts.size() - 1, jobs,
        [&](std::size_t piece) {
            Formatted formatted;
            for (std::size_t g = pieceStarts[piece]; g < pieceStarts[piece + 1]; ++g) {
                const Group& group = groups[g];
                appendObject(formatted, group.object);
                if (group.bookmarks == nullptr) continue;
                const std::vector<Bookmark>& bookmarks = *group.bookmarks;
                for (std::size_t b = 0; b < bookmarks.size(); ++b) {
                    OutlineObject leaf{group.object.number + 1 + static_cast<int>(b),
                                       &bookmarks[b].title, group.object.number};
                    if (b + 1 < bookmarks.size()) leaf.next = leaf.number + 1;
                    leaf.page = bookmarks[b].page;
                    appendObject(formatted, leaf);
                }
            }
            return formatted;
        },
        [&take](std::size_t, Formatted& formatted) { take(formatted); });
}
