#include "output/pdf_writer.h"

#include <array>
#include <memory>
#include <sstream>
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
    proveInOrder<PageObjects>(
        paged, jobs,
        [](std::size_t, Comp& comp, ProofOutcome& outcome) { return layOutPage(comp, outcome); },
        [&file](std::size_t, Comp& comp, PageObjects& page) { writePage(file, comp, page); },
        observer);

    const int pages = pdfBeginObject(file);
    file << "<< /Type /Pages\n/Resources << /ProcSet " << procSet << " 0 R\n/Font << ";
    for (int k = 1; k <= 4; ++k) file << "/F" << k << ' ' << fonts[k - 1] << " 0 R\n";
    file << ">>\n>>\n/Kids [";
    PdfOutline root;
    int page = pages;
    for (Comp* comp : paged) {
        comp->pdfPage = ++page;
        auto item = std::make_unique<PdfOutlineItem>();
        item->page = comp->pdfPage;
        item->path = {comp->methodTitle(), comp->surname + ", " + comp->forenames};
        item->title = std::to_string(comp->length);
        root.insert(std::move(item));
        if (page != pages + 1) file << ' ';
        file << page << " 0 R";
    }
    file << "]\n/Count " << static_cast<int>(paged.size()) << "\n>>\n";
    pdfEndObject(file);

    for (Comp* comp : paged) {
        pdfBeginObject(file);
        file << "<< /Type /Page\n/Parent " << pages << " 0 R\n/Contents [" << comp->pdfHeading
             << " 0 R " << comp->pdfBody << " 0 R]\n/MediaBox [0 0 " << comp->pdfWidth << ' '
             << comp->pdfHeight << "]\n>>\n";
        pdfEndObject(file);
    }

    const int outlines = static_cast<int>(file.offsets().size());
    root.write(file);

    const int catalog = pdfBeginObject(file);
    file << "<< /Type /Catalog\n/PageLayout /TwoColumnLeft\n/PageMode /UseOutlines\n/Outlines "
         << outlines << " 0 R\n/Pages " << pages << " 0 R\n>>\n";
    pdfEndObject(file);
    pdfWriteXref(file, catalog);
}
