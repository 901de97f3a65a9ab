#include "output/pdf_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <utility>

#include "output/pdf_file.h"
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

// An outline written into a file of its own, its objects from 1 (the root) on.
PdfObjects outlineFile(const PdfOutline& outline, unsigned jobs = 1) {
    std::ostringstream out;
    {
        PdfFile file(out);
        file << "%PDF-1.4\n\n";
        outline.write(file, jobs);
        pdfWriteXref(file, 1);
    }
    return PdfObjects(out.str());
}

// The number after the key in an object ("/Next " of "/Next 12 0 R"), 0 if it has none.
int entryOf(const std::string& object, const std::string& key) {
    const auto at = object.find(key);
    return at == std::string::npos ? 0 : std::stoi(object.substr(at + key.size()));
}

// The bookmarks as a reader finds them, from the root along /First and /Next: each as dots
// for its depth, its title and "@page" for a destination, then the object numbers in the
// order visited. Every link is checked against the one it should mirror on the way.
std::pair<std::string, std::string> readOutline(const PdfObjects& pdf) {
    std::string tree;
    std::string numbers = "1 ";
    std::function<void(int, int)> walk = [&](int parent, int depth) {
        const std::string node = pdf.object(parent);
        int previous = 0;
        for (int child = entryOf(node, "/First "); child != 0;) {
            const std::string object = pdf.object(child);
            EXPECT_EQ(entryOf(object, "/Parent "), parent) << object;
            const auto title = object.find("/Title (") + 8;
            tree += std::string(static_cast<std::size_t>(depth), '.') +
                    object.substr(title, object.find(")\n", title) - title);
            if (const int page = entryOf(object, "/Dest ["); page != 0)
                tree += "@" + std::to_string(page);
            tree += ' ';
            numbers += std::to_string(child) + ' ';
            walk(child, depth + 1);
            previous = child;
            child = entryOf(object, "/Next ");
        }
        EXPECT_EQ(entryOf(node, "/Last "), previous) << node;
    };
    walk(1, 1);
    return {tree, numbers};
}

TEST(PdfWriter, OutlineFilesByMethodThenComposerThenLengthAsText) {
    PdfOutline root;
    root.add("Stedman Triples", "Smith, A", "5040", 1);
    root.add("Stedman Triples", "Smith, A", "10080", 2);
    root.add("Stedman Triples", "Brown, B", "5040", 3);
    root.add("Grandsire Triples", "Smith, A", "5040", 4);
    root.add("Stedman Triples", "Smith, A", "5040", 5);
    root.add("Stedman Triples", "Smith, A", "5040", 1);  // the same bookmark again: kept once

    const PdfObjects pdf = outlineFile(root);
    const auto [tree, numbers] = readOutline(pdf);
    EXPECT_EQ(tree,
              ".Grandsire Triples ..Smith, A ...5040@4 .Stedman Triples ..Brown, B ...5040@3 "
              "..Smith, A ...10080@2 ...5040@1 ...5040@5 ");
    // Numbered in the order a reader visits them, and nothing else written.
    EXPECT_EQ(numbers, "1 2 3 4 5 6 7 8 9 10 11 ");
    EXPECT_EQ(pdf.size(), 12u);
    EXPECT_EQ(pdf.object(1), "<< /Type /Outlines\n/First 2 0 R\n/Last 5 0 R\n/Count 2\n>>\n");
    EXPECT_EQ(outlineFile(PdfOutline()).object(1), "<< /Type /Outlines\n>>\n");
}

TEST(PdfWriter, LargeOutlineIsTheSameOnSeveralThreads) {
    // Method titles formatted on threads of their own, of many composers with one to four
    // bookmarks each.
    PdfOutline root;
    std::string expected;
    for (int method = 0; method < 7; ++method) {
        const std::string title = "Method " + std::to_string(method);
        expected += '.' + title + ' ';
        for (int composer = 0; composer < 8 + 40 * method; ++composer) {
            const std::string name = "Composer " + std::to_string(1000 + composer);
            expected += ".." + name + ' ';
            for (int length = 0; length < 1 + composer % 4; ++length) {
                const int page = 100000 * method + 100 * composer + length + 1;
                root.add(title, name, std::to_string(5000 + length), page);
                expected +=
                    "..." + std::to_string(5000 + length) + '@' + std::to_string(page) + ' ';
            }
        }
    }
    const PdfObjects one = outlineFile(root, 1);
    const PdfObjects several = outlineFile(root, 4);
    EXPECT_EQ(several.bytes, one.bytes);
    const auto [tree, numbers] = readOutline(several);
    EXPECT_EQ(tree, expected);
    std::string inOrder;
    for (std::size_t n = 1; n < several.size(); ++n) inOrder += std::to_string(n) + ' ';
    EXPECT_EQ(numbers, inOrder);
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
