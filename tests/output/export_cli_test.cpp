// velmora export, run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/export_fixtures.h"
#include "support/test_support.h"

namespace {

using testing_support::readFile;
using testing_support::runVelmora;
using testing_support::TempDir;

// Three records, each closed by an empty field, with lengths 5040, 0 and 720. The zero in the
// middle matters: the PDF book and the EPS pictures leave that record out, while the text export
// keeps it. The bytes \xc9 and \xe9 are Latin-1 letters, so each format must show how it carries
// them.
const std::string kCollection =
    "p4|a1|t5040S7|cRinger|g\xc9mile|fFirst line\nsecond line\n|iP1||"
    "p4|a2|t0S7|cNobody|fNot proved\n||"
    "p4|a3|t720G6|cCaller|gB|fThird (\xe9)\n||";

class ExportCli : public ::testing::Test {
protected:
    ExportCli() {
        // GoogleTest builds a new fixture for each test, so each one starts from a freshly written
        // collection in its own folder. The base name matters too, because the XHTML title and the
        // laid-out PDF page both print songs.cmp.
        collection = dir.file("songs.cmp");
        testing_support::writeFile(collection, kCollection);
    }

    // Runs the real program and hands back its status and both output streams without judging
    // them, so the failure tests can use it too. The extra options go last, after --output.
    testing_support::ProcessResult exportAs(const std::string& format, const std::string& output,
                                            std::vector<std::string> more = {}) {
        std::vector<std::string> args{"export", collection, "--format", format, "--output", output};
        args.insert(args.end(), more.begin(), more.end());
        return runVelmora(args);
    }

    TempDir dir;
    std::string collection;
};

// The file is compared with what prove prints and then with a literal, so a mistake shared by both
// commands still shows. The record of length 0 is part of the text, and \xe9 stays a single byte.
TEST_F(ExportCli, TextIsWhatProveWrites) {
    const auto result = exportAs("text", dir.file("out.txt"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const auto proved = runVelmora({"prove", collection});
    EXPECT_EQ(testing_support::readTextFile(dir.file("out.txt")), proved.out);
    EXPECT_EQ(testing_support::readTextFile(dir.file("out.txt")),
              "First line\nsecond line\nNot proved\nThird (\xe9)\n");
}

TEST_F(ExportCli, EveryFormatPassesItsTool) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    // The status is asserted, not just expected, since the checks that follow read the file this
    // run should have made.
    ASSERT_EQ(exportAs("pdf", dir.file("book.pdf")).status, 0);
    EXPECT_EQ(export_testing::qpdfCheck(dir.file("book.pdf")), "");
    const std::string text = export_testing::pdfText(dir.file("book.pdf"));
    // The third record keeps its number 3 although the second gets no page. The extracted text is
    // UTF-8, so the Latin-1 byte \xe9 is looked for as \xc3\xa9.
    EXPECT_NE(text.find("1. First line"), std::string::npos) << text;
    EXPECT_NE(text.find("3. Third (\xc3\xa9)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Not proved"), std::string::npos) << "no page without a length";

    ASSERT_EQ(exportAs("xml", dir.file("c.xml"), {"--dtd-site", "http://dtds.example"}).status, 0);
    EXPECT_EQ(export_testing::xmlWellFormed(dir.file("c.xml")), "");
    EXPECT_NE(
        readFile(dir.file("c.xml")).find("\"http://dtds.example/pcc/internal/compositions.dtd\""),
        std::string::npos);

    ASSERT_EQ(exportAs("xhtml", dir.file("c.htm")).status, 0);
    EXPECT_EQ(export_testing::xmlWellFormed(dir.file("c.htm")), "");
    const std::string page = readFile(dir.file("c.htm"));
    EXPECT_NE(page.find("<title>Contents of songs.cmp</title>"), std::string::npos);
    // The byte \xc9 is 201 in decimal, hence the character reference. The given name comes before
    // the surname, though the record stores them the other way round.
    EXPECT_NE(page.find("<td>&#201;mile Ringer</td>"), std::string::npos);

    // For EPS the output path is only a pattern: pic.eps becomes pic001.eps, pic002.eps and so on,
    // and pic.eps itself is not made. The record of length 0 uses up no number, so Third lands in
    // pic002.eps and there is no pic003.eps.
    ASSERT_EQ(exportAs("eps", dir.file("pic.eps")).status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pic.eps")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pic003.eps")));
    for (const char* name : {"pic001.eps", "pic002.eps"}) {
        const auto declared = export_testing::declaredBox(readFile(dir.file(name)));
        const auto ink = export_testing::inkBox(dir.file(name));
        // Both boxes are optional and are dereferenced below, so a missing one has to stop the
        // test here.
        ASSERT_TRUE(declared && ink) << name;
        EXPECT_LE(ink->x1, declared->first) << name;
        EXPECT_LE(ink->y1, declared->second) << name;
    }
}

// A path of "-" sends the export to standard output. Checking both ends of the XML shows that no
// message is mixed in before or after it, and the PDF ends at its marker with no line feed after
// it.
TEST_F(ExportCli, StandardOutput) {
    const auto result = exportAs("xml", "-");
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with("<?xml version=\"1.0\" standalone=\"no\"?>\n"));
    EXPECT_TRUE(result.out.ends_with("</compositions>\n"));
    EXPECT_TRUE(exportAs("pdf", "-").out.ends_with("%%EOF"));
}

// Mistakes in the arguments give status 1, unlike files that cannot be read or written, which give
// status 2.
TEST_F(ExportCli, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // EPS is refused on standard output, as it makes one file per picture. The quote in the last
    // row would end the quoted DTD address in the DOCTYPE too early.
    const Case cases[] = {
        {{"export", collection, "--output", "x"}, "expected --format FORMAT"},
        {{"export", collection, "--format", "rtf", "--output", "x"},
         "unknown format 'rtf' (expected text, xml, xhtml, pdf or eps)\n"},
        {{"export", collection, "--format", "pdf"}, "expected --output PATH"},
        {{"export", "--format", "pdf", "--output", "x"}, "expected one collection file"},
        {{"export", collection, "--format", "eps", "--output", "-"}, "--output needs a path"},
        {{"export", collection, "--format", "xml", "--output", "x", "--dtd-site", "a\"b"},
         "invalid --dtd-site"},
    };
    for (const Case& c : cases) {
        const auto result = runVelmora(c.args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Nothing but the collection itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ExportCli, FileErrorsAreOneLineAndLeaveNoFile) {
    const std::string target = dir.file("missing/book.pdf");
    auto result = exportAs("pdf", target);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "velmora: cannot write '" + target + "': No such file or directory\n");
    // The export must not create the absent folder on its own.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

    result = exportAs("eps", dir.file("missing/pic"));
    EXPECT_EQ(result.status, 2);
    // Both pictures fail here, but the report stays on one line: it names the first path and
    // counts the rest, so 2 failures read as "1 more".
    EXPECT_EQ(result.err, "velmora: cannot write '" + dir.file("missing/pic001.eps") +
                              "': No such file or directory (and 1 more files)\n");

    result =
        runVelmora({"export", dir.file("none.cmp"), "--format", "text", "--output", dir.file("t")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "velmora: cannot read '" + dir.file("none.cmp") + "': No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("t")));
}

}  // namespace

namespace {

// The word Rounds occurs only in the music file, so finding it in the calling proves that --music
// was read and used.
TEST(ExportCliMusic, TrueTouchesReportTheMusicOfTheLoadedFile) {
    TempDir dir;
    testing_support::writeFile(dir.file("c.cmp"), "p0|a1|t0S7|f#7 (14)||");
    testing_support::writeFile(dir.file("music.txt"), "#7\n\"Rounds\" 1 1234567\n");
    const auto result = runVelmora({"export", dir.file("c.cmp"), "--format", "xml", "--output", "-",
                                    "--music", dir.file("music.txt")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Rounds; </calling>"), std::string::npos) << result.out;

    // A music file that cannot be read fails the whole export; no text is written without it.
    const auto missing = runVelmora({"export", dir.file("c.cmp"), "--format", "text", "--output",
                                     dir.file("out.txt"), "--music", dir.file("none.txt")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

}  // namespace

namespace {

// With --paper the PDF is laid out in pages of a real size: letter is 8.5 by 11 inches, which at
// 72 points to the inch is 612 by 792. Unlike the plain book, it includes the record without a
// length.
TEST_F(ExportCli, PaperLaysThePdfOutOnRealPages) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    const auto result = exportAs("pdf", dir.file("pages.pdf"), {"--paper", "letter"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(export_testing::qpdfCheck(dir.file("pages.pdf")), "");
    const auto pages = export_testing::pdfPages(dir.file("pages.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 612);
    EXPECT_EQ(pages[0].height, 792);
    // Every composition with figures, the one without a length too.
    for (const char* words : {"songs.cmp", "Page 1 of 1", "First line", "Not proved", "Third"})
        EXPECT_NE(pages[0].text().find(words), std::string::npos) << words;
    // To standard output the same bytes.
    const auto piped = exportAs("pdf", "-", {"--paper=letter"});
    // This run spells the option --paper=letter, so equal bytes show that both spellings work and
    // that the PDF holds nothing that changes from run to run.
    EXPECT_EQ(piped.out, readFile(dir.file("pages.pdf")));
}

// Only the first line of the error text is compared, so whatever follows it may change freely.
TEST_F(ExportCli, PaperIsOnlyForPdfAndOnlyTheKnownSizes) {
    const auto notPdf = exportAs("text", dir.file("x.txt"), {"--paper", "a4"});
    EXPECT_EQ(notPdf.status, 1);
    EXPECT_EQ(notPdf.err.substr(0, notPdf.err.find('\n')),
              "velmora export: --paper is for --format pdf");
    const auto unknown = exportAs("pdf", dir.file("x.pdf"), {"--paper", "a5"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
              "velmora export: unknown paper 'a5' (expected a4 or letter)");
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.pdf")));
}

}  // namespace
