/*
 * Checks the exports of a whole collection: XML, an XHTML page with an index, plain text, and one
 * EPS file per composition. Compositions are built in a Collection, whose list goes to the writer
 * under test; the xml() and xhtml() helpers collect the output in a string, while the EPS tests
 * write into a temporary folder. Expected links are put together from the compositions' serials,
 * because these depend on what was made earlier in the run. The last test passes both markup
 * formats to a checker for well-formed XML.
 */
#include "output/collection_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/export_fixtures.h"
#include "support/test_support.h"

namespace {

using export_testing::Collection;
using testing_support::readFile;
using testing_support::TempDir;

// Holds the title "songs.cmp", so it matches only pages made with the default title of xhtml().
const std::string kXhtmlHead =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
    "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
    "<meta http-equiv=\"Content-Type\"\ncontent=\"text/html; charset=iso-8859-1\" />\n"
    "<meta name=\"GENERATOR\"\ncontent=\"Velmora/Dunmere\" />\n"
    "<title>Contents of songs.cmp</title>\n</head>\n<body>\n";

std::string xml(const CompList& comps, const std::string& site = kDefaultDtdSite) {
    std::ostringstream out;
    writeCollectionXml(out, comps, site);
    return out.str();
}

std::string xhtml(const CompList& comps, const std::string& title = "songs.cmp") {
    std::ostringstream out;
    writeCollectionXhtml(out, comps, title);
    return out.str();
}

// The index: what lies between the head and the rule that ends it.
std::string indexOf(const std::string& page) {
    const auto end = page.find("<hr />");
    // The 6 is the length of "<hr />", so the rule is part of the result. The head is cut off by
    // its length alone, which is right only for a page with the default title.
    return page.substr(kXhtmlHead.size(), end + 6 - kXhtmlHead.size());
}

TEST(ExportXml, EmptyCollection) {
    Collection none;
    EXPECT_EQ(xml(none.list()),
              "<?xml version=\"1.0\" standalone=\"no\"?>\n"
              "<!DOCTYPE compositions SYSTEM "
              "\"https://dtd.example.org/pcc/internal/compositions.dtd\">\n"
              "<compositions>\n</compositions>\n");
    // A site that ends in a slash is joined to the path with one slash, not two.
    EXPECT_NE(xml(none.list(), "http://ringing.example/")
                  .find("SYSTEM \"http://ringing.example/pcc/internal/compositions.dtd\""),
              std::string::npos);
}

TEST(ExportXml, DtdSiteMustNotBreakTheDoctype) {
    // The site is written between double quotes in the doctype, where a quote would end it early.
    // Empty text, blanks, line breaks, angle brackets and bytes beyond ASCII are refused as well.
    for (const char* bad : {"", "http://a\"b", "http://a b", "<x>", "http://\xe9t\xe9", "a\nb"})
        EXPECT_FALSE(isValidDtdSite(bad)) << bad;
    EXPECT_TRUE(isValidDtdSite("https://example.org:8080/dtds"));
    Collection none;
    // The writer checks the site itself and falls back to the default one, so a caller that
    // skipped the check still gets a usable doctype.
    EXPECT_NE(xml(none.list(), "a\" [<!ENTITY x 'y'>] \"").find(kDefaultDtdSite),
              std::string::npos);
}

TEST(ExportXhtml, EmptyCollection) {
    Collection none;
    // Without entries there is no table to close; the rule stands alone.
    EXPECT_EQ(xhtml(none.list()), kXhtmlHead + "<hr /></body>\n</html>\n");
}

TEST(ExportXhtml, IndexGroupsByTitleThenComposer) {
    Collection c;
    auto& first = c.layout(5003, "Smith", "A B", "", 'S', 11);
    auto& second = c.layout(5007, "Smith", "A B", "", 'S', 11);
    second.identifier = "P2";
    const std::string page = xhtml(c.list());
    // Links and anchors use the serial, not the id or the length, so two compositions of equal
    // length stay apart.
    const std::string a = std::to_string(first.serial);
    const std::string b = std::to_string(second.serial);
    EXPECT_EQ(indexOf(page),
              "<h2>Stedman Cinques</h2>\n<table border=\"0\"><tr><td>A B Smith</td><td>"
              "<a href=\"#" +
                  a + "\">5003</a> <a href=\"#" + b +
                  "\">5007</a> (P2) </td></tr></table>\n<hr />");

    Collection mixed;
    auto& jones = mixed.layout(5040, "Jones", "C", "", 'S', 7);
    auto& brown = mixed.layout(5040, "Brown", "D", "", 'S', 7);
    auto& grandsire = mixed.layout(5040, "Jones", "C", "", 'G', 7);
    mixed.layout(0, "Unproved", "", "", 'S', 7);                // no length: not in the index
    auto& twin = mixed.layout(5040, "Jones", "C", "", 'S', 7);  // equal to jones in every key
    // Title comes before composer and composer before order of entry: Grandsire precedes Stedman
    // though it was added later, and Brown precedes Jones.
    const std::string index = indexOf(xhtml(mixed.list()));
    const auto link = [](const Comp& comp) {
        return "<a href=\"#" + std::to_string(comp.serial) + "\">" + std::to_string(comp.length) +
               "</a> ";
    };
    EXPECT_EQ(index, "<h2>Grandsire Triples</h2>\n<table border=\"0\"><tr><td>C Jones</td><td>" +
                         link(grandsire) +
                         "</td></tr></table>\n"
                         "<h2>Stedman Triples</h2>\n<table border=\"0\"><tr><td>D Brown</td><td>" +
                         link(brown) + "</td></tr>\n<tr><td>C Jones</td><td>" + link(jones) +
                         "</td></tr></table>\n<hr />");
    // Of two compositions equal in all index keys, the index links just the earlier one. The later
    // one is still reached in the body, which is checked below.
    EXPECT_EQ(index.find("#" + std::to_string(twin.serial) + "\""), std::string::npos);
    // Every composition is in the body, with or without a length.
    const std::string body = xhtml(mixed.list()).substr(kXhtmlHead.size() + index.size());
    // The blank before the surname is the one that follows the empty forenames.
    EXPECT_NE(body.find("0: Unproved"), std::string::npos);
    EXPECT_NE(body.find("name=\"" + std::to_string(twin.serial) + "\""), std::string::npos);
}

TEST(ExportXhtml, WrapperTextIsEscaped) {
    Collection c;
    auto& comp = c.layout(5040, "Smith & <Sons>", "\xc9mile", "", 'O', 8);
    comp.method = "Cambridge \"Surprise\"";
    comp.identifier = "a<b";
    const std::string page = xhtml(c.list(), "R&D <1>.cmp");
    EXPECT_NE(page.find("<title>Contents of R&amp;D &lt;1&gt;.cmp</title>"), std::string::npos);
    // Double quotes can stand unchanged in element text; the ampersand and the angle brackets
    // cannot.
    EXPECT_NE(page.find("<h2>Cambridge \"Surprise\" Major</h2>"), std::string::npos);
    // The byte 0xC9 is 201 in decimal, and the page shows it as a numeric reference.
    EXPECT_NE(page.find("<td>&#201;mile Smith &amp; &lt;Sons&gt;</td>"), std::string::npos);
    EXPECT_NE(page.find("(a&lt;b) "), std::string::npos);
}

TEST(ExportText, EachCompositionsTextFormInOrder) {
    Collection c;
    c.text("p4|a1|t0S11|fFirst\nfigures|");
    c.text("p4|a2|t0S11|fSecond|");
    std::ostringstream out;
    writeCollectionText(out, c.list());
    // Nothing is put between compositions, so the second begins right behind the last character of
    // the first.
    EXPECT_EQ(out.str(), "First\nfiguresSecond");
}

TEST(ExportEps, FileNames) {
    struct Case {
        const char* chosen;
        int count;
        const char* name;
    };
    // The count is padded to three digits but never cut, so 1000 keeps all four. Only the part
    // after the last dot of the file name is replaced: "a.tar.gz" with 3 becomes "a.tar003.eps".
    const Case cases[] = {
        {"songs.eps", 1, "songs001.eps"},
        {"songs", 12, "songs012.eps"},
        {"x.eps", 1000, "x1000.eps"},
        {"a.tar.gz", 3, "a.tar003.eps"},
        {".hidden", 1, ".hidden001.eps"},  // a leading dot is no extension
        {"a.b/c", 1, "a.b/c001.eps"},      // nor is a dot in a folder name
        {"../out/songs", 2, "../out/songs002.eps"},
        {"dir/.eps", 1, "dir/.eps001.eps"},
    };
    for (const Case& c : cases) EXPECT_EQ(epsFileName(c.chosen, c.count), c.name) << c.chosen;
}

TEST(ExportEps, OneFilePerCompositionWithALength) {
    TempDir dir;
    Collection c;
    c.layout(5040, "Ringer", "A", "123\n");
    c.layout(0, "None", "", "1\n");
    c.layout(720, "Caller", "B", "231\n");
    const std::string chosen = dir.file("songs.eps");
    // The result lists the files that failed, so empty means that all were written.
    EXPECT_TRUE(writeCollectionEps(c.list(), chosen).empty());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"songs001.eps", "songs002.eps"}));
    const std::string second = testing_support::readTextFile(dir.file("songs002.eps"));
    // The composition without a length takes no number, so the third in the list becomes file 002
    // and carries "2. " in its heading.
    EXPECT_NE(second.find("(2. ) MS\n/Helvetica-Bold FF 10 SS\n (720) show\n"), std::string::npos);
}

TEST(ExportEps, AFileThatCannotBeWrittenIsSkippedAndReported) {
    TempDir dir;
    // A folder of that name makes opening the file for writing fail, which stands in for any file
    // that cannot be written.
    std::filesystem::create_directory(dir.file("songs001.eps"));  // in the way of the first
    Collection c;
    c.layout(5040, "Ringer", "A", "123\n");
    c.layout(720, "Caller", "B", "231\n");
    const auto failures = writeCollectionEps(c.list(), dir.file("songs"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, dir.file("songs001.eps"));
    EXPECT_EQ(failures[0].reason, "Is a directory");
    // The failed file keeps its number: the second composition is still 002 and does not move up
    // to 001.
    EXPECT_NE(readFile(dir.file("songs002.eps")).find("(720) show"), std::string::npos);
}

TEST(ExportTools, XmlAndXhtmlAreWellFormedWhateverTheWrapperHolds) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    TempDir dir;
    Collection c;
    // The control character \x01 is not allowed in XML 1.0 even as a reference, so escaping alone
    // would not do. The text "]]>" may not appear literally in content, and "&amp;" in the input
    // has to be treated as plain characters.
    auto& comp = c.layout(5040, "Smith & <Sons> \x01", "\xc9mile", "a < b & c\n", 'O', 8);
    comp.method = "]]> \"odd\" method";
    comp.identifier = "&amp; <";
    c.layout(0, "", "", "");
    for (bool page : {false, true}) {
        const std::string path = dir.file(page ? "c.htm" : "c.xml");
        testing_support::writeFile(path, page ? xhtml(c.list(), "a&b<\xe9>.cmp") : xml(c.list()));
        // An empty string from the checker means well formed; otherwise the file's content is
        // shown with the failure.
        EXPECT_EQ(export_testing::xmlWellFormed(path), "") << readFile(path);
    }
    Collection none;
    // A page without entries takes a different path, having no table to open or close, so it is
    // checked separately.
    testing_support::writeFile(dir.file("e.htm"), xhtml(none.list()));
    EXPECT_EQ(export_testing::xmlWellFormed(dir.file("e.htm")), "");
}

}  // namespace
