#include "output/pdf_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "output/pdf_outline.h"
#include "support/export_fixtures.h"
#include "support/test_support.h"

namespace {

using export_testing::Collection;
using export_testing::PdfObjects;

std::string pdfOf(const CompList& comps) {
    std::ostringstream out;
    writeCollectionPdf(out, comps);
    return out.str();
}

// Writes the file and has the real tools read it back: qpdf finds nothing wrong and the
// text comes out again.
std::string checkedText(const std::string& pdf) {
    testing_support::TempDir dir;
    const std::string path = dir.file("out.pdf");
    testing_support::writeFile(path, pdf);
    EXPECT_EQ(export_testing::qpdfCheck(path), "");
    return export_testing::pdfText(path);
}

TEST(PdfWriter, EmptyCollectionIsACompleteFile) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    Collection none;
    const std::string pdf = pdfOf(none.list());
    EXPECT_EQ(pdf, testing_support::readFile(testing_support::dataPath("export/empty.pdf")));
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("empty.pdf"), pdf);
    EXPECT_EQ(export_testing::qpdfCheck(dir.file("empty.pdf")), "");
}

TEST(PdfWriter, WorkedNumbering) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    Collection c;
    auto& stedman = c.layout(5040, "Ringer", "A", "123\n132\n", 'S', 7);
    auto& grandsire = c.layout(5040, "Caller", "B", "231\n", 'G', 7);
    stedman.id = 1;
    const PdfObjects pdf(pdfOf(c.list()));

    EXPECT_EQ(stedman.pdfBody, 6);
    EXPECT_EQ(stedman.pdfHeading, 7);
    EXPECT_EQ(grandsire.pdfBody, 8);
    EXPECT_EQ(grandsire.pdfHeading, 9);
    EXPECT_EQ(stedman.pdfPage, 11);
    EXPECT_EQ(grandsire.pdfPage, 12);
    ASSERT_EQ(pdf.size(), 21u);
    EXPECT_NE(pdf.bytes.find("trailer\n<< /Size 21\n/Root 20 0 R\n>>\nstartxref\n"),
              std::string::npos);
    EXPECT_TRUE(pdf.bytes.ends_with("\n%%EOF"));

    EXPECT_EQ(pdf.object(10),
              "<< /Type /Pages\n/Resources << /ProcSet 5 0 R\n/Font << /F1 1 0 R\n/F2 2 0 R\n"
              "/F3 3 0 R\n/F4 4 0 R\n>>\n>>\n/Kids [11 0 R 12 0 R]\n/Count 2\n>>\n");
    EXPECT_EQ(pdf.object(11),
              "<< /Type /Page\n/Parent 10 0 R\n/Contents [7 0 R 6 0 R]\n"
              "/MediaBox [0 0 " +
                  std::to_string(stedman.pdfWidth) + " 38]\n>>\n");
    EXPECT_EQ(stedman.pdfHeight, 38);
    EXPECT_EQ(pdf.object(13), "<< /Type /Outlines\n/First 14 0 R\n/Last 17 0 R\n/Count 2\n>>\n");
    EXPECT_EQ(pdf.object(14),
              "<< /Title (Grandsire Triples)\n/Parent 13 0 R\n/Next 17 0 R\n"
              "/First 15 0 R\n/Last 15 0 R\n/Count -1\n>>\n");
    EXPECT_EQ(pdf.object(15),
              "<< /Title (Caller, B)\n/Parent 14 0 R\n/First 16 0 R\n"
              "/Last 16 0 R\n/Count -1\n>>\n");
    EXPECT_EQ(pdf.object(16),
              "<< /Title (5040)\n/Parent 15 0 R\n/Count -1\n"
              "/Dest [12 0 R /XYZ null null null]\n>>\n");
    EXPECT_EQ(pdf.object(17),
              "<< /Title (Stedman Triples)\n/Parent 13 0 R\n/First 18 0 R\n"
              "/Last 18 0 R\n/Count -1\n>>\n");
    EXPECT_EQ(pdf.object(19),
              "<< /Title (5040)\n/Parent 18 0 R\n/Count -1\n"
              "/Dest [11 0 R /XYZ null null null]\n>>\n");
    EXPECT_EQ(pdf.object(20),
              "<< /Type /Catalog\n/PageLayout /TwoColumnLeft\n/PageMode "
              "/UseOutlines\n/Outlines 13 0 R\n/Pages 10 0 R\n>>\n");
    // The heading stands 12 points below the top, on the baseline of the first line.
    EXPECT_EQ(pdf.object(7),
              "<< /Length 30 >>\nstream\nBT\n/F1 12 Tf\n0 26 Td\n(1. ) Tj\nendstream\n");

    const std::string text = checkedText(pdf.bytes);
    EXPECT_NE(text.find("5040 A Ringer"), std::string::npos) << text;
    EXPECT_NE(text.find("231"), std::string::npos) << text;
}

TEST(PdfWriter, PageIsWideEnoughForTheHeadingBesideTheFirstLine) {
    Collection c;
    auto& comp = c.layout(5040, "W", "WWWWWWWWWW", "1\n");
    comp.id = 123456;
    pdfOf(c.list());
    // Helvetica-Bold 12: "123456. " is 6 digits of 6.672 and ". " of 3.336 each, the
    // first line "5040 WWWWWWWWWW W" 4 digits, two blanks and 11 W of 11.328.
    const double heading = 6 * 6.672 + 2 * 3.336;
    const double firstLine = 4 * 6.672 + 2 * 3.336 + 11 * 11.328;
    EXPECT_EQ(comp.pdfWidth, static_cast<int>(heading + firstLine));
}

TEST(PdfWriter, OutlineFilesByMethodThenComposerThenLengthAsText) {
    PdfOutline root;
    const auto add = [&root](int page, std::string method, std::string composer,
                             std::string title) {
        auto item = std::make_unique<PdfOutlineItem>();
        item->page = page;
        item->path = {std::move(method), std::move(composer)};
        item->title = std::move(title);
        root.insert(std::move(item));
    };
    add(1, "Stedman Triples", "Smith, A", "5040");
    add(2, "Stedman Triples", "Smith, A", "10080");
    add(3, "Stedman Triples", "Brown, B", "5040");
    add(4, "Grandsire Triples", "Smith, A", "5040");
    add(5, "Stedman Triples", "Smith, A", "5040");

    std::string tree;
    std::function<void(const PdfOutline&)> walk = [&](const PdfOutline& node) {
        if (node.level() > 0)
            tree += std::string(static_cast<std::size_t>(node.level()), '.') + node.title() +
                    (node.item() ? "@" + std::to_string(node.item()->page) : "") + ' ';
        for (const auto& child : node.children()) walk(*child);
    };
    walk(root);
    EXPECT_EQ(tree,
              ".Grandsire Triples ..Smith, A ...5040@4 .Stedman Triples ..Brown, B ...5040@3 "
              "..Smith, A ...10080@2 ...5040@1 ...5040@5 ");

    EXPECT_EQ(root.number(20, 0), 30);
    std::string numbers;
    std::function<void(const PdfOutline&)> collect = [&](const PdfOutline& node) {
        numbers += std::to_string(node.objectNumber()) + ' ';
        for (const auto& child : node.children()) collect(*child);
    };
    collect(root);
    EXPECT_EQ(numbers, "20 21 22 23 24 25 26 27 28 29 30 ");
}

TEST(PdfWriter, OnlyCompositionsWithALengthGetPagesEvenWhenProvingChangesIt) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    Collection c;
    c.layout(0, "Unproved", "", "1\n").provedLength = 5040;  // no page: it had no length
    c.layout(-70, "False", "", "1\n");                       // no page
    c.layout(5040, "Falls", "", "1\n").provedLength = -70;   // a page, showing its proof
    auto& kept = c.layout(720, "Kept", "", "1\n");
    const PdfObjects pdf(pdfOf(c.list()));
    EXPECT_NE(pdf.bytes.find("/Kids [11 0 R 12 0 R]\n/Count 2\n"), std::string::npos);
    EXPECT_EQ(kept.pdfPage, 12);
    EXPECT_NE(pdf.bytes.find("/Title (-70)"), std::string::npos);
    for (const auto& comp : c.list())
        EXPECT_EQ(static_cast<export_testing::LayoutComp&>(*comp).outputs,
                  comp->surname == "Falls" || comp->surname == "Kept");
    checkedText(pdf.bytes);
}

TEST(PdfWriter, AwkwardTextStaysReadable) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    Collection c;
    auto& comp = c.layout(5040, "O'Brien (the elder)", "\xc9mile", "a(b)c\\\n--x--\n\xe9t\xe9\n");
    comp.comments = "Unclosed ( parenthesis";
    c.text("p4|a9|t120S6|cText|f(no line feed at the end|");
    c.script(10, [](Stream& s, int) { s << "Error: Too many bells"; });
    const PdfObjects pdf(pdfOf(c.list()));
    EXPECT_NE(pdf.bytes.find("/Title (O'Brien \\(the elder\\), \xc9mile)"), std::string::npos);
    const std::string text = checkedText(pdf.bytes);
    // pdftotext gives UTF-8: the Latin-1 letters come back as themselves.
    for (const char* expected :
         {"a(b)c\\", "\xe2\x80\x94\xe2\x80\x94x\xe2\x80\x94\xe2\x80\x94", "\xc3\xa9t\xc3\xa9",
          "\xc3\x89mile O'Brien (the elder)", "Unclosed ( parenthesis", "(no line feed at the end",
          "Error: Too many bells"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
