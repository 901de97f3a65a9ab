/*
 * Checks the writers that turn a collection into XML, XHTML, text and EPS, and the document
 * commands that start an export. The writer tests build a collection in memory and compare the
 * bytes written to a string stream or a temporary folder. The command tests send a command to a
 * CVelmoraDoc whose ScriptedHost supplies the chosen path and records the save requests, busy
 * changes and messages. They also cover what must not change: the order, the current position, the
 * modified flag and an old file when the new one fails.
 */
#include "output/export_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "export_fixtures.h"
#include "model/command_ids.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace {

using export_testing::Collection;
using testing_support::readFile;
using testing_support::ScriptedHost;
using testing_support::TempDir;

// The exact start of a page titled songs.cmp. Tests compare against it and also use its length to
// find where the index begins, so a change to the head written by the exporter has to be made here
// as well.
const std::string kXhtmlHead =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
    "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
    "<meta http-equiv=\"Content-Type\"\ncontent=\"text/html; charset=iso-8859-1\" />\n"
    "<meta name=\"GENERATOR\"\ncontent=\"Velmora/Dunmere\" />\n"
    "<title>Contents of songs.cmp</title>\n</head>\n<body>\n";

// The default site lets a test show what a collection gives without any choice of DTD address.
std::string xml(const CVelmoraDoc::CompList& comps, const std::string& site = kDefaultDtdSite) {
    std::ostringstream out;
    writeCollectionXml(out, comps, site);
    return out.str();
}

// The default title is the one inside kXhtmlHead. A page with another title has a head of another
// length and must not be passed to indexOf.
std::string xhtml(const CVelmoraDoc::CompList& comps, const std::string& title = "songs.cmp") {
    std::ostringstream out;
    writeCollectionXhtml(out, comps, title);
    return out.str();
}

// The index: what lies between the head and the rule that ends it.
std::string indexOf(const std::string& page) {
    // The rule is six characters long, so adding 6 keeps it in the result. If it is absent, the
    // unsigned sum wraps round and the rest of the page comes back, which makes the comparison
    // fail with the page in view.
    const auto end = page.find("<hr />");
    return page.substr(kXhtmlHead.size(), end + 6 - kXhtmlHead.size());
}

// An empty collection still gives a complete document with an empty root element.
TEST(ExportXml, EmptyCollection) {
    Collection none;
    EXPECT_EQ(xml(none.list()),
              "<?xml version=\"1.0\" standalone=\"no\"?>\n"
              "<!DOCTYPE compositions SYSTEM "
              "\"https://dtd.example.org/pcc/internal/compositions.dtd\">\n"
              "<compositions>\n</compositions>\n");
    // The site ends in a slash here, and the address must still have only one slash before pcc.
    EXPECT_NE(xml(none.list(), "http://ringing.example/")
                  .find("SYSTEM \"http://ringing.example/pcc/internal/compositions.dtd\""),
              std::string::npos);
}

// The address stands between double quotes in the DOCTYPE, so a quote would end it early. Blanks,
// markup characters, line feeds, bytes above ASCII and an empty address are refused as well.
TEST(ExportXml, DtdSiteMustNotBreakTheDoctype) {
    for (const char* bad : {"", "http://a\"b", "http://a b", "<x>", "http://\xe9t\xe9", "a\nb"})
        EXPECT_FALSE(isValidDtdSite(bad)) << bad;
    EXPECT_TRUE(isValidDtdSite("https://example.org:8080/dtds"));
    Collection none;
    // The writer does not rely on its caller to have checked the address: given one that would add
    // an entity declaration, it falls back to the default site.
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
    // Both compositions share title and composer, so they form one table row with two links. The
    // identifier follows its own link in brackets, and the composition without one gets no
    // brackets.
    auto& first = c.layout(5003, "Smith", "A B", "", 'S', 11);
    auto& second = c.layout(5007, "Smith", "A B", "", 'S', 11);
    second.identifier = "P2";
    const std::string page = xhtml(c.list());
    const std::string a = std::to_string(first.serial);
    const std::string b = std::to_string(second.serial);
    EXPECT_EQ(indexOf(page),
              "<h2>Stedman Cinques</h2>\n<table border=\"0\"><tr><td>A B Smith</td><td>"
              "<a href=\"#" +
                  a + "\">5003</a> <a href=\"#" + b +
                  "\">5007</a> (P2) </td></tr></table>\n<hr />");

    // The order of adding differs from the order expected. Grandsire comes before Stedman, and
    // within Stedman, D Brown comes before C Jones, because the surname decides and not the name
    // as displayed.
    Collection mixed;
    auto& jones = mixed.layout(5040, "Jones", "C", "", 'S', 7);
    auto& brown = mixed.layout(5040, "Brown", "D", "", 'S', 7);
    auto& grandsire = mixed.layout(5040, "Jones", "C", "", 'G', 7);
    mixed.layout(0, "Unproved", "", "", 'S', 7);                // no length: not in the index
    auto& twin = mixed.layout(5040, "Jones", "C", "", 'S', 7);  // equal to jones in every key
    const std::string index = indexOf(xhtml(mixed.list()));
    // Builds one index entry as the page writes it. The blank after the link belongs to the entry,
    // so it is there after the last link of a cell too.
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
    // Of two entries equal in title, composer and length, only the one added first is linked.
    EXPECT_EQ(index.find("#" + std::to_string(twin.serial) + "\""), std::string::npos);
    // Every composition is in the body, with or without a length.
    const std::string body = xhtml(mixed.list()).substr(kXhtmlHead.size() + index.size());
    EXPECT_NE(body.find("0: Unproved"), std::string::npos);
    // The serial number is the anchor in the body that the index links point to. The twin has its
    // anchor although no index entry leads there.
    EXPECT_NE(body.find("name=\"" + std::to_string(twin.serial) + "\""), std::string::npos);
}

// Ampersands and angle brackets are escaped in the title, heading, composer and identifier alike.
// Double quotes may stay as they are, since these texts stand between tags and not inside
// attribute values.
TEST(ExportXhtml, WrapperTextIsEscaped) {
    Collection c;
    auto& comp = c.layout(5040, "Smith & <Sons>", "\xc9mile", "", 'O', 8);
    comp.method = "Cambridge \"Surprise\"";
    comp.identifier = "a<b";
    const std::string page = xhtml(c.list(), "R&D <1>.cmp");
    EXPECT_NE(page.find("<title>Contents of R&amp;D &lt;1&gt;.cmp</title>"), std::string::npos);
    EXPECT_NE(page.find("<h2>Cambridge \"Surprise\" Major</h2>"), std::string::npos);
    EXPECT_NE(page.find("<td>&#201;mile Smith &amp; &lt;Sons&gt;</td>"), std::string::npos);
    EXPECT_NE(page.find("(a&lt;b) "), std::string::npos);
}

// The writer puts nothing between compositions: the first text lacks a final line feed, so the
// second starts on the same line. A length of 0 keeps neither of them out.
TEST(ExportText, EachCompositionsTextFormInOrder) {
    Collection c;
    c.text("p4|a1|t0S11|fFirst\nfigures|");
    c.text("p4|a2|t0S11|fSecond|");
    std::ostringstream out;
    writeCollectionText(out, c.list());
    EXPECT_EQ(out.str(), "First\nfiguresSecond");
}

TEST(ExportEps, FileNames) {
    struct Case {
        const char* chosen;
        int count;
        const char* name;
    };
    // The last extension is replaced by the number and .eps. The number is padded to three digits
    // but never cut, so 1000 gives x1000.eps. In dir/.eps the whole file name begins with the dot,
    // so it counts as a name and is kept.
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
    EXPECT_TRUE(writeCollectionEps(c.list(), chosen).empty());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives the entries in no particular order, so the names are sorted
    // before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"songs001.eps", "songs002.eps"}));
    const std::string second = testing_support::readTextFile(dir.file("songs002.eps"));
    // The picture's heading carries the same running number as its file: the composition of 720 is
    // third in the list but second among those with a length.
    EXPECT_NE(second.find("(2. ) MS\n/Helvetica-Bold FF 10 SS\n (720) show\n"), std::string::npos);
}

// One failure must not stop the pictures after it, nor shift their numbers: the second composition
// still goes to songs002.eps. The reason given is the system's own error text.
TEST(ExportEps, AFileThatCannotBeWrittenIsSkippedAndReported) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("songs001.eps"));  // in the way of the first
    Collection c;
    c.layout(5040, "Ringer", "A", "123\n");
    c.layout(720, "Caller", "B", "231\n");
    const auto failures = writeCollectionEps(c.list(), dir.file("songs"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, dir.file("songs001.eps"));
    EXPECT_EQ(failures[0].reason, "Is a directory");
    EXPECT_NE(readFile(dir.file("songs002.eps")).find("(720) show"), std::string::npos);
}

class ExportCommand : public ::testing::Test {
protected:
    // The document is constructed from the host, so host has to stay declared before doc. The
    // title is what the XHTML export prints at the head of its page.
    ExportCommand() : doc(host) { host.title = "songs.cmp"; }

    // A length of 0 adds a composition that gets no EPS picture.
    void add(int length, const std::string& surname) {
        auto comp = std::make_unique<export_testing::LayoutComp>();
        comp->length = length;
        comp->surname = surname;
        comp->figures = "123\n";
        doc.append(std::move(comp));
    }

    ScriptedHost host;
    CVelmoraDoc doc;
    TempDir dir;
};

TEST_F(ExportCommand, AsksForTheFileWithTheCommandsExtensionAndFilter) {
    struct Case {
        int command;
        const char* extension;
        const char* filter;
    };
    // The filters are compared exactly, blanks included: the XHTML one has none before its first
    // bar while the others do. Each is a list of description and pattern pairs, separated by bars
    // and closed by two.
    const Case cases[] = {
        {command::ExportText, "txt", "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||"},
        {command::ExportXml, "xml", "XML Files (*.xml) |*.xml|All Files (*.*)|*.*||"},
        {command::ExportXhtml, "htm", "HTM Files (*.htm)|*.htm|All Files (*.*)|*.*||"},
        {command::ExportPdf, "pdf", "pdf Files (*.pdf) |*.pdf|All Files (*.*)|*.*||"},
        {command::ExportEps, "eps", "eps Files (*.eps) |*.eps|All Files (*.*)|*.*||"},
    };
    add(5040, "Ringer");
    for (const Case& c : cases) {
        // Clearing the requests lets every round expect exactly one dialog.
        host.saveRequests.clear();
        host.fileToSave.reset();  // cancelled: nothing is written
        // A cancelled dialog still counts as a handled command, so the result is true. The checks
        // after the loop show that no file, busy cursor or modified mark came of it.
        EXPECT_TRUE(doc.onCommand(c.command));
        ASSERT_EQ(host.saveRequests.size(), 1u);
        EXPECT_EQ(host.saveRequests[0].defaultExtension, c.extension);
        EXPECT_EQ(host.saveRequests[0].filter, c.filter);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(host.busyChanges.empty());
    EXPECT_FALSE(host.isModified());
}

TEST_F(ExportCommand, WritesTheChosenFileUnderTheBusyCursor) {
    add(5040, "Ringer");
    host.fileToSave = dir.file("out.htm");
    doc.onCommand(command::ExportXhtml);
    // The cursor is switched on once and off once, in that order, for one export.
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    const std::string page = testing_support::readTextFile(dir.file("out.htm"));
    EXPECT_TRUE(page.starts_with(kXhtmlHead)) << page;  // the host's title names the page
    EXPECT_TRUE(host.messages.empty());

    host.fileToSave = dir.file("book.pdf");
    doc.onCommand(command::ExportPdf);
    EXPECT_TRUE(readFile(dir.file("book.pdf")).starts_with("%PDF-1.4\n"));

    host.fileToSave = dir.file("pics.eps");
    // The chosen name only supplies the pattern for the pictures, so pics.eps itself does not
    // appear.
    doc.onCommand(command::ExportEps);
    EXPECT_TRUE(std::filesystem::exists(dir.file("pics001.eps")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pics.eps")));
}

TEST_F(ExportCommand, LeavesTheCollectionAndItsPositionAsTheyAre) {
    add(5040, "Ringer");
    add(0, "Unproved");
    add(720, "Caller");
    // The middle position is chosen so that a jump to either end of the collection would be
    // noticed.
    doc.goTo(1);
    const Comp* current = doc.currentComp();
    struct Case {
        int command;
        const char* file;
    };
    const Case cases[] = {{command::ExportText, "out.txt"},
                          {command::ExportXml, "out.xml"},
                          {command::ExportXhtml, "out.htm"},
                          {command::ExportPdf, "out.pdf"},
                          {command::ExportEps, "out.eps"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        host.fileToSave = dir.file(c.file);
        doc.onCommand(c.command);
        std::string order;
        // The XHTML index is sorted, and sorting the collection itself would give Caller, Ringer,
        // Unproved. The surnames in their first order prove that the sorting left the document
        // alone.
        for (const auto& comp : doc.compositions()) order += comp->surname + ' ';
        EXPECT_EQ(order, "Ringer Unproved Caller ");
        EXPECT_EQ(doc.currentPosition(), 1u);
        // Comparing pointers shows that it is still the same object, not an equal one put in its
        // place.
        EXPECT_EQ(doc.currentComp(), current);
        EXPECT_FALSE(host.isModified());
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(ExportCommand, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    add(5040, "Ringer");
    host.fileToSave = dir.file("missing/out.xml");
    doc.onCommand(command::ExportXml);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "Cannot write " + dir.file("missing/out.xml") + ": No such file or directory");
    // The busy cursor must be switched off after a failure as well.
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));

    // An old file stays whole when the new one fails halfway.
    const std::string old = dir.file("old.pdf");
    testing_support::writeFile(old, "old contents");
    // This composition throws as soon as it is asked for its output. It has a length because the
    // book makes no page for a composition without one, and its script might then never run.
    doc.append([] {
        auto comp = std::make_unique<export_testing::ScriptComp>(
            [](Stream&, int) { throw std::runtime_error("disc full"); });
        comp->length = 10;
        return comp;
    }());
    host.fileToSave = old;
    doc.onCommand(command::ExportPdf);
    EXPECT_EQ(host.messages.back(), "Cannot write " + old + ": disc full");
    EXPECT_EQ(readFile(old), "old contents");
    // Only old.pdf may remain, so no half-written file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ExportTools, XmlAndXhtmlAreWellFormedWhateverTheWrapperHolds) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    TempDir dir;
    Collection c;
    // The values include what XML does not take as it stands: a control character that XML 1.0
    // forbids even as a reference, the sequence ]]>, and text that already looks escaped and must
    // be escaped again.
    auto& comp = c.layout(5040, "Smith & <Sons> \x01", "\xc9mile", "a < b & c\n", 'O', 8);
    comp.method = "]]> \"odd\" method";
    comp.identifier = "&amp; <";
    // A composition with every field empty must not unbalance the tags either.
    c.layout(0, "", "", "");
    for (bool page : {false, true}) {
        const std::string path = dir.file(page ? "c.htm" : "c.xml");
        testing_support::writeFile(path, page ? xhtml(c.list(), "a&b<\xe9>.cmp") : xml(c.list()));
        EXPECT_EQ(export_testing::xmlWellFormed(path), "") << readFile(path);
    }
    // The empty page is checked apart, because its body has no index table at all.
    Collection none;
    testing_support::writeFile(dir.file("e.htm"), xhtml(none.list()));
    EXPECT_EQ(export_testing::xmlWellFormed(dir.file("e.htm")), "");
}

}  // namespace
