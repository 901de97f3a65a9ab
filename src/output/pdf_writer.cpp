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

// A page's content, proved on its own, before its place in the file is known.
struct PageContent {
    std::unique_ptr<std::ostringstream> content = std::make_unique<std::ostringstream>();
    std::unique_ptr<PDFStream> body = std::make_unique<PDFStream>(*content);
};

PageContent proveContent(Comp& comp) {
    PageContent page;
    comp.output(*page.body, FormPdf);
    page.body->textObject(false);
    return page;
}

void writeBody(PdfFile& file, Comp& comp, const PDFStream& body) {
    comp.pdfBody = pdfBeginObject(file);
    body.writeStreamObject(file);
    // The heading "<id>. " stands on the first baseline before the first line.
    const PDFStream::PageSize size = body.pageSize(std::to_string(comp.id) + ". ");
    comp.pdfHeight = size.height;
    comp.pdfWidth = size.width;
    pdfEndObject(file);
}

void writeHeading(PdfFile& file, Comp& comp) {
    comp.pdfHeading = pdfBeginObject(file);
    std::ostringstream content;
    PDFStream heading(content);
    heading.textObject(true);
    heading.setFont(Stream::HelveticaBold);
    heading.moveTo(comp.pdfHeight, 0);
    heading << comp.id << ". \n";
    heading.writeStreamObject(file);
    pdfEndObject(file);
}

}  // namespace

void writeCollectionPdf(std::ostream& out, const CompList& compositions, unsigned jobs) {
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
    proveInOrder<PageContent>(
        paged, jobs, [](std::size_t, Comp& comp) { return proveContent(comp); },
        [&file](std::size_t, Comp& comp, PageContent& page) {
            writeBody(file, comp, *page.body);
            writeHeading(file, comp);
        });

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
