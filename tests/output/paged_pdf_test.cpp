// The paged PDF export, read back by qpdf and pdftotext.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "output/page_frame.h"
#include "output/paged_pdf_writer.h"
#include "output/pdf_stream.h"
#include "output/recording_stream.h"
#include "output/styled_lines.h"
#include "support/export_fixtures.h"
#include "support/test_support.h"

namespace {

using export_testing::LayoutComp;
using export_testing::PdfPage;
using export_testing::pdfPages;
using testing_support::TempDir;

// Figures of n numbered lines: "row 1", "row 2" ...
std::string rows(int n, const std::string& prefix) {
    std::string text;
    // Prefix and number are joined without a blank, so each line reads back as a single word that
    // pagesWith can match.
    for (int i = 1; i <= n; ++i) text += prefix + std::to_string(i) + "\n";
    return text;
}

std::string write(const CompList& list, const PaperSize& paper, const std::string& path) {
    // Binary mode keeps line feeds from being translated, which would shift the byte offsets a
    // PDF's cross-reference table holds.
    std::ofstream out(path, std::ios::binary);
    writeCollectionPagedPdf(out, list, paper, "songs.cmp");
    // Closing flushes the file before the caller hands its path to the external tools.
    out.close();
    return path;
}

// How many pages a word appears on.
int pagesWith(const std::vector<PdfPage>& pages, const std::string& word) {
    int count = 0;
    for (const PdfPage& page : pages)
        for (const auto& w : page.words)
            if (w.text == word) {
                // Counts the page once, however often the word recurs on it. Whole words are
                // compared, so "long1" does not match "long10".
                ++count;
                break;
            }
    return count;
}

// The compositions hold 20, 22 ... 42 lines, 372 in all. The same collection is built afresh and
// written for each paper size, then read back to check page sizes, headers, margins and that each
// composition stays whole.
TEST(PagedPdf, CompositionsShareRealPagesWithinTheMarginsAndNoneIsSplit) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    TempDir dir;
    for (const PaperSize& paper : kPaperSizes) {
        SCOPED_TRACE(paper.name);
        export_testing::Collection collection;
        // Twelve compositions of 20 to 42 lines: several to a page, never one cut.
        for (int i = 0; i < 12; ++i)
            collection.layout(100 + i, "Ringer" + std::to_string(i), "A",
                              rows(20 + 2 * i, "c" + std::to_string(i) + "r"));
        const std::string path = write(collection.list(), paper, dir.file("book.pdf"));
        EXPECT_EQ(export_testing::qpdfCheck(path), "");
        const std::vector<PdfPage> pages = pdfPages(path);
        // Fewer pages than the twelve compositions means that some must share a page. The lower
        // bound is an ASSERT, so a file read back with too few pages ends the test here.
        ASSERT_GE(pages.size(), 3u);
        EXPECT_LT(pages.size(), 12u);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const PdfPage& page = pages[p];
            EXPECT_NEAR(page.width, paper.width, 0.01);
            EXPECT_NEAR(page.height, paper.height, 0.01);
            // The header names the collection and numbers the page.
            const std::string numbered =
                page_frame::pageNumberText(static_cast<int>(p) + 1, static_cast<int>(pages.size()));
            EXPECT_NE(page.text().find("songs.cmp"), std::string::npos);
            EXPECT_NE(page.text().find(numbered), std::string::npos) << page.text();
            for (const auto& word : page.words) {
                // The 0.01 allows for rounding in the coordinates read back.
                EXPECT_GE(word.x0, page_frame::kMargin - 0.01) << word.text;
                EXPECT_LE(word.x1, paper.width - page_frame::kMargin + 0.01) << word.text;
                EXPECT_GE(word.y0, page_frame::kMargin - 0.01) << word.text;
                EXPECT_LE(word.y1, paper.height - page_frame::kMargin + 0.01) << word.text;
            }
        }
        // Each composition's first and last line stand on the same page.
        for (int i = 0; i < 12; ++i) {
            const std::string first = "c" + std::to_string(i) + "r1";
            const std::string last = "c" + std::to_string(i) + "r" + std::to_string(20 + 2 * i);
            for (const PdfPage& page : pages) {
                // Blanks at both ends let the first and last words match too, while the blanks
                // around the search term keep "c1r1" from matching inside "c1r10".
                const std::string text = " " + page.text() + " ";
                EXPECT_EQ(text.find(" " + first + " ") != std::string::npos,
                          text.find(" " + last + " ") != std::string::npos)
                    << first;
            }
            // The comparison above also holds when both lines are missing from a page, so this
            // makes sure that the first line was written, and on one page only.
            EXPECT_EQ(pagesWith(pages, first), 1);
        }
    }
}

// Four pages are expected: one for the short composition in front, then three for the 150 lines,
// the last of them shared with the composition that follows.
TEST(PagedPdf, ACompositionLongerThanAPageGoesOnBetweenLines) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    TempDir dir;
    export_testing::Collection collection;
    collection.layout(5, "Before", "A", rows(5, "b"));
    collection.layout(5040, "Long", "A", rows(150, "long"));
    collection.layout(6, "After", "A", rows(4, "a"));
    const std::string path = write(collection.list(), kPaperSizes[0], dir.file("long.pdf"));
    EXPECT_EQ(export_testing::qpdfCheck(path), "");
    const std::vector<PdfPage> pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 4u);
    // The long one starts on a page of its own; every line shows once, whole; what comes
    // after it shares its last page.
    EXPECT_NE(pages[0].text().find("b5"), std::string::npos);
    // A substring search is stricter here: finding none also rules out "long10" to "long19" and
    // "long100" to "long150" on the first page.
    EXPECT_EQ(pages[0].text().find("long1"), std::string::npos);
    EXPECT_NE(pages[1].text().find("long1"), std::string::npos);
    // Exactly one page for each line shows that a page break neither drops a line nor repeats it
    // on the next page.
    for (int i = 1; i <= 150; ++i) EXPECT_EQ(pagesWith(pages, "long" + std::to_string(i)), 1) << i;
    EXPECT_NE(pages[3].text().find("long150"), std::string::npos);
    EXPECT_NE(pages[3].text().find("a4"), std::string::npos);
    for (const PdfPage& page : pages)
        for (const auto& word : page.words) {
            EXPECT_GE(word.y0, page_frame::kMargin - 0.01) << word.text;
            EXPECT_LE(word.y1, page.height - page_frame::kMargin + 0.01) << word.text;
        }
}

TEST(PagedPdf, AWideCompositionIsNarrowedToThePageAndAnEmptyCollectionHasOnePage) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    TempDir dir;
    export_testing::Collection collection;
    // At the 7.2 points a 12-point Courier character takes, 140 of them would run to 1008 points,
    // so the line has to be narrowed to end inside the right margin.
    collection.layout(5, "Wide", "A", std::string(140, 'w') + "\nend\n");
    const std::string path = write(collection.list(), kPaperSizes[1], dir.file("wide.pdf"));
    EXPECT_EQ(export_testing::qpdfCheck(path), "");
    const std::vector<PdfPage> pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    for (const auto& word : pages[0].words)
        EXPECT_LE(word.x1, kPaperSizes[1].width - page_frame::kMargin + 0.01) << word.text;

    // With no compositions the writer still produces a valid page, holding just the header text.
    const CompList none;
    const std::string empty = write(none, kPaperSizes[0], dir.file("empty.pdf"));
    EXPECT_EQ(export_testing::qpdfCheck(empty), "");
    const std::vector<PdfPage> emptyPages = pdfPages(empty);
    ASSERT_EQ(emptyPages.size(), 1u);
    EXPECT_EQ(emptyPages[0].text(), "songs.cmp Page 1 of 1");
}

}  // namespace

namespace {

// Written again from the recording, a composition's page is the page it writes itself.
TEST(RecordingStream, ReplaysWhatWasWrittenCallForCall) {
    export_testing::Collection collection;
    // The figures bring in a double hyphen, a Latin-1 byte and a last line without a line feed, so
    // the replay has to carry each of them through.
    LayoutComp& comp = collection.layout(720, "Smith", "A", "one\ntwo--three\n\xe9");
    comp.identifier = "P1";
    comp.comments = "note";
    std::ostringstream direct;
    PDFStream page(direct);
    comp.output(page, FormPdf);
    RecordingStream recording;
    comp.output(recording, FormPdf);
    // A fresh stream is needed for the replay, because a PDFStream carries its font, spacing and
    // position from call to call.
    std::ostringstream replayed;
    PDFStream again(replayed);
    recording.replay(again);
    EXPECT_EQ(replayed.str(), direct.str());
    // The baselines are kept by the stream beside the bytes it writes, so they are compared
    // separately.
    EXPECT_EQ(again.baselines(), page.baselines());
}

}  // namespace

namespace {

// The page form as lines for a printer: each part in its font, the gaps and the figures'
// closer spacing where the page has them, the dashes it shows.
TEST(StyledLines, FollowThePageLineByLine) {
    export_testing::Collection collection;
    LayoutComp& comp = collection.layout(720, "Smith", "A", "one\n--\n");
    comp.identifier = "P1";
    comp.comments = "note";
    RecordingStream recording;
    comp.output(recording, FormPdf);
    // Each entry holds the line's parts as font and text, then whether a gap comes before it and
    // whether it has the closer spacing. That spacing starts with the figures and still holds for
    // the note after them. The two hyphens become two dash bytes, one for each.
    const std::vector<StyledLine> expected = {
        {{{Stream::HelveticaBold, "720 A Smith"}}, false, false},
        {{{Stream::Helvetica, " (P1)"}}, true, false},
        {{{Stream::Courier, "one"}}, true, true},
        {{{Stream::Courier, std::string(2, kEmDashByte)}}, false, true},
        {{{Stream::TimesRoman, "note"}}, true, true},
    };
    EXPECT_EQ(styledLines(recording), expected);
}

}  // namespace
