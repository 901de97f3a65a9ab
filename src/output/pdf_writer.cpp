#include "output/pdf_writer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "output/ordered_proofs.h"
#include "output/pdf_file.h"
#include "output/pdf_outline.h"
#include "output/pdf_stream.h"

namespace {

constexpr std::array<const char*, 4> kBaseFonts = {"Helvetica-Bold", "Helvetica", "Courier",
                                                   "Times-Roman"};

// Where a page's objects stand in the file: their numbers follow from its place in the
// list, so a worker can write them whole, and the calling thread only copies them in and
// notes where each begins.
struct PageNumbers {
    int body;
    int heading;
    int page;
    int pages;  // the pages object, every page's parent
};

PageNumbers pageNumbers(int procSet, std::size_t pageCount, std::size_t index) {
    const int pages = procSet + 2 * static_cast<int>(pageCount) + 1;
    const int body = procSet + 1 + 2 * static_cast<int>(index);
    return {body, body + 1, pages + 1 + static_cast<int>(index), pages};
}

// A page as a worker leaves it: the content and heading stream objects as they go into
// the file, the page object, and the bookmark, from the record as the proof left it.
struct PageObjects {
    std::string streams;
    std::size_t headingAt = 0;  // where the heading object begins in streams
    std::string page;
    PDFStream::PageSize size;
    std::string methodTitle;
    std::string composer;
    std::string bookmarkTitle;
};

void appendNumber(std::string& to, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    to.append(digits, end);
}

// A stream object of what the stream wrote, straight from its buffer.
void appendObject(std::string& to, int number, const PDFStream& stream) {
    appendNumber(to, number);
    to += " 0 obj\n";
    stream.appendStreamObject(to);
    to += "endobj\n\n";
}

// Room for the two streams' object lines and the heading's text.
constexpr std::size_t kStreamsRoom = 192;

PageObjects layOutPage(Comp& comp, ProofOutcome& outcome, const PageNumbers& numbers) {
    PageObjects page;
    std::ostringstream content;
    PDFStream body(content);
    outcome = comp.output(body, FormPdf);
    body.textObject(false);
    // The heading "<id>. " stands on the first baseline before the first line.
    page.size = body.pageSize(std::to_string(comp.id) + ". ");
    page.streams.reserve(body.contentSize() + kStreamsRoom);
    appendObject(page.streams, numbers.body, body);

    std::ostringstream headingContent;
    PDFStream heading(headingContent);
    heading.textObject(true);
    heading.setFont(Stream::HelveticaBold);
    heading.moveTo(page.size.height, 0);
    heading << comp.id << ". \n";
    page.headingAt = page.streams.size();
    appendObject(page.streams, numbers.heading, heading);

    std::string& object = page.page;
    appendNumber(object, numbers.page);
    object += " 0 obj\n<< /Type /Page\n/Parent ";
    appendNumber(object, numbers.pages);
    object += " 0 R\n/Contents [";
    appendNumber(object, numbers.heading);
    object += " 0 R ";
    appendNumber(object, numbers.body);
    object += " 0 R]\n/MediaBox [0 0 ";
    appendNumber(object, page.size.width);
    object += ' ';
    appendNumber(object, page.size.height);
    object += "]\n>>\nendobj\n\n";

    page.methodTitle = comp.methodTitle();
    page.composer = comp.surname + ", " + comp.forenames;
    page.bookmarkTitle = std::to_string(comp.length);
    return page;
}

}  // namespace

void writeCollectionPdf(std::ostream& out, const CompList& compositions, unsigned jobs,
                        const ProofObserver& observer) {
    PdfFile file(out);
    file << "%PDF-1.4\n\n";
    std::array<int, 4> fonts{};
    for (int k = 1; k <= 4; ++k) fonts[k - 1] = pdfWriteFont(file, k, kBaseFonts[k - 1]);
    const int procSet = pdfWriteProcSet(file);

    // Which compositions get a page is settled once, before proving: a proof may change a
    // length, and the pages, kids and page objects must agree on the same compositions.
    std::vector<Comp*> paged;
    for (const auto& comp : compositions)
        if (comp->hasLength()) paged.push_back(comp.get());
    // Every page writes two objects, then come the pages and one object for each page: the
    // numbers are known before proving, so each page's objects and bookmark are made on the
    // worker that proves it; the caller files the bookmark and makes the cross-reference
    // entries as it takes the page, and copies the page objects into the file after the
    // pages object.
    const int pages = pageNumbers(procSet, paged.size(), 0).pages;
    const int outlines = pages + 1 + static_cast<int>(paged.size());
    std::string xref;  // the entries of the objects placed so far
    xref.reserve(static_cast<std::size_t>(outlines) * 20);
    for (std::size_t object = 1; object < file.offsets().size(); ++object)
        pdfAppendXrefEntry(xref, file.offsets()[object]);
    PdfOutline root;
    std::string pageObjects;
    std::vector<std::int64_t> pageObjectOffsets;
    pageObjects.reserve(paged.size() * 112);
    pageObjectOffsets.reserve(paged.size());
    proveInOrder<PageObjects>(
        paged, jobs,
        [&](std::size_t index, Comp& comp, ProofOutcome& outcome) {
            return layOutPage(comp, outcome, pageNumbers(procSet, paged.size(), index));
        },
        [&](std::size_t index, Comp& comp, PageObjects& page) {
            const PageNumbers numbers = pageNumbers(procSet, paged.size(), index);
            comp.pdfBody = numbers.body;
            comp.pdfHeading = numbers.heading;
            comp.pdfPage = numbers.page;
            comp.pdfWidth = page.size.width;
            comp.pdfHeight = page.size.height;
            const std::int64_t at = file.position();
            file.offsets().push_back(at);
            file.offsets().push_back(at + static_cast<std::int64_t>(page.headingAt));
            pdfAppendXrefEntry(xref, at);
            pdfAppendXrefEntry(xref, at + static_cast<std::int64_t>(page.headingAt));
            file << page.streams;
            pageObjectOffsets.push_back(static_cast<std::int64_t>(pageObjects.size()));
            pageObjects += page.page;
            root.add(page.methodTitle, page.composer, std::move(page.bookmarkTitle), numbers.page);
        },
        observer);

    // The bookmarks are numbered and formatted (on the workers) while the caller writes the
    // page objects, and freed while it writes the rest of the file.
    std::promise<std::vector<PdfObjectRun>> formatting;
    std::future<std::vector<PdfObjectRun>> bookmarks = formatting.get_future();
    const auto formatBookmarks = [&] {
        try {
            formatting.set_value(root.format(outlines, jobs));
        } catch (...) {
            formatting.set_exception(std::current_exception());
        }
        root = PdfOutline();
    };
    std::jthread beside;
    if (jobs == 1)
        formatBookmarks();
    else
        beside = std::jthread(formatBookmarks);

    if (pdfBeginObject(file) != pages) throw std::logic_error("PDF objects out of step");
    file << "<< /Type /Pages\n/Resources << /ProcSet " << procSet << " 0 R\n/Font << ";
    for (int k = 1; k <= 4; ++k) file << "/F" << k << ' ' << fonts[k - 1] << " 0 R\n";
    file << ">>\n>>\n/Kids [";
    // The page objects follow in order, so the kids are numbered from the object after this.
    std::string kids;
    kids.reserve(paged.size() * 10);
    for (std::size_t p = 0; p < paged.size(); ++p) {
        if (p > 0) kids += ' ';
        appendNumber(kids, pages + 1 + static_cast<long long>(p));
        kids += " 0 R";
    }
    file << kids << "]\n/Count " << static_cast<int>(paged.size()) << "\n>>\n";
    pdfEndObject(file);

    pdfAppendXrefEntry(xref, file.offsets().back());
    const std::int64_t start = file.position();
    for (const std::int64_t offset : pageObjectOffsets) {
        file.offsets().push_back(start + offset);
        pdfAppendXrefEntry(xref, start + offset);
    }
    file << pageObjects;

    if (static_cast<int>(file.offsets().size()) != outlines)
        throw std::logic_error("PDF objects out of step");
    for (const PdfObjectRun& run : bookmarks.get()) pdfAppendObjects(file, run);

    const int catalog = pdfBeginObject(file);
    file << "<< /Type /Catalog\n/PageLayout /TwoColumnLeft\n/PageMode /UseOutlines\n/Outlines "
         << outlines << " 0 R\n/Pages " << pages << " 0 R\n>>\n";
    pdfEndObject(file);
    pdfWriteXref(file, catalog, xref, static_cast<std::size_t>(outlines) - 1);
}
