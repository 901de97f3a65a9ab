#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "output/pdf_file.h"

// The bookmarks of a PDF file: a method title, under it a composer, under that a bookmark
// for each composition, showing its length and leading to its page. Every level is kept
// in order of its titles as bytes (so a length of 10080 files before one of 5040), and
// bookmarks of the same title by page.
//
// Bookmarks are filed as pages are taken and written when the file ends: filing keeps each
// composer's few bookmarks in order as they come and counts each method title's, so that
// the calling thread only numbers the method titles, and each is numbered and formatted
// with everything under it on a thread of its own.
class PdfOutline {
public:
    // Files a bookmark to the page. One of the same title to the same page under the same
    // composer is the same bookmark, kept once.
    void add(std::string_view methodTitle, std::string_view composer, std::string title, int page);

    // The tree as objects in pre-order, numbered from `root`, the outline root's number:
    // the root, then a run for each method title. They are formatted a method title at a
    // time on up to `jobs` threads (0: one per core).
    std::vector<PdfObjectRun> format(int root, unsigned jobs = 1) const;
    // The same objects written as the file's next ones.
    void write(PdfFile& file, unsigned jobs = 1) const;

private:
    struct Bookmark {
        std::string title;
        int page;
    };
    struct Composer {
        std::vector<Bookmark> bookmarks;  // in order
    };
    struct Method {
        std::map<std::string, Composer, std::less<>> composers;
        int bookmarks = 0;  // under all its composers
    };
    std::map<std::string, Method, std::less<>> methods_;
};
