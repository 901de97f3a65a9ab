#include "output/pdf_writer.h"

#include <array>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "output/ordered_proofs.h"
#include "output/pdf_file.h"
#include "output/pdf_outline.h"
#include "output/pdf_stream.h"

namespace {

constexpr std::array<const char*, 4> kBaseFonts = {"Helvetica-Bold", "Helvetica", "Courier",
                                                   "Times-Roman"};

// A page's two stream objects, proved and laid out on their own before their places in
// the file are known: the composition's content and the heading above it.
struct PageObjects {
    std::string body;
    std::string heading;
    PDFStream::PageSize size;
};

PageObjects layOutPage(Comp& comp, ProofOutcome& outcome) {
    PageObjects page;
    std::ostringstream content;
    PDFStream body(content);
    outcome = comp.output(body, FormPdf);
    body.textObject(false);
    page.body = body.streamObject();
    // The heading "<id>. " stands on the first baseline before the first line.
    page.size = body.pageSize(std::to_string(comp.id) + ". ");

    std::ostringstream headingContent;
    PDFStream heading(headingContent);
    heading.textObject(true);
    heading.setFont(Stream::HelveticaBold);
    heading.moveTo(page.size.height, 0);
    heading << comp.id << ". \n";
    page.heading = heading.streamObject();
    return page;
}

void writePage(PdfFile& file, Comp& comp, const PageObjects& page) {
    comp.pdfBody = pdfBeginObject(file);
    file << page.body;
    comp.pdfHeight = page.size.height;
    comp.pdfWidth = page.size.width;
    pdfEndObject(file);
    comp.pdfHeading = pdfBeginObject(file);
    file << page.heading;
    pdfEndObject(file);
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
    // numbers are known before proving, so each composition's bookmark is filed as it is
    // taken, while later ones are still being proved, from the record as its proof left it.
    // The page objects are made then too, numbered where they will stand, and copied into
    // the file after the pages object.
    const int pages = procSet + 2 * static_cast<int>(paged.size()) + 1;
    PdfOutline root;
    std::ostringstream pageObjectBytes;
    PdfFile pageObjects(pageObjectBytes);
    pageObjects.offsets().resize(static_cast<std::size_t>(pages) + 1);
    proveInOrder<PageObjects>(
        paged, jobs,
        [](std::size_t, Comp& comp, ProofOutcome& outcome) { return layOutPage(comp, outcome); },
        [&](std::size_t, Comp& comp, PageObjects& page) {
            writePage(file, comp, page);
            comp.pdfPage = pdfBeginObject(pageObjects);
            pageObjects << "<< /Type /Page\n/Parent " << pages << " 0 R\n/Contents ["
                        << comp.pdfHeading << " 0 R " << comp.pdfBody << " 0 R]\n/MediaBox [0 0 "
                        << comp.pdfWidth << ' ' << comp.pdfHeight << "]\n>>\n";
            pdfEndObject(pageObjects);
            auto item = std::make_unique<PdfOutlineItem>();
            item->page = comp.pdfPage;
            item->path = {comp.methodTitle(), comp.surname + ", " + comp.forenames};
            item->title = std::to_string(comp.length);
            root.insert(std::move(item));
        },
        observer);

    if (pdfBeginObject(file) != pages) throw std::logic_error("PDF objects out of step");
    file << "<< /Type /Pages\n/Resources << /ProcSet " << procSet << " 0 R\n/Font << ";
    for (int k = 1; k <= 4; ++k) file << "/F" << k << ' ' << fonts[k - 1] << " 0 R\n";
    file << ">>\n>>\n/Kids [";
    for (Comp* comp : paged) {
        if (comp->pdfPage != pages + 1) file << ' ';
        file << comp->pdfPage << " 0 R";
    }
    file << "]\n/Count " << static_cast<int>(paged.size()) << "\n>>\n";
    pdfEndObject(file);

    pageObjects.flush();
    const std::int64_t start = file.position();
    for (std::size_t object = file.offsets().size(); object < pageObjects.offsets().size();
         ++object)
        file.offsets().push_back(start + pageObjects.offsets()[object]);
    file << pageObjectBytes.view();

    const int outlines = static_cast<int>(file.offsets().size());
    root.write(file);

    const int catalog = pdfBeginObject(file);
    file << "<< /Type /Catalog\n/PageLayout /TwoColumnLeft\n/PageMode /UseOutlines\n/Outlines "
         << outlines << " 0 R\n/Pages " << pages << " 0 R\n>>\n";
    pdfEndObject(file);
    pdfWriteXref(file, catalog);
}
