// velmora import: the Import command on the command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace {

using testing_support::readFile;
using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::withNuls;
using testing_support::writeFile;

// Older and figures records are proved on import, and the built-in provers write the
// length, principle and stage they find: only the other fields are compared.
std::string withoutProofFields(const std::string& collection) {
    std::string text = collection;
    // In p4|a1|t0S11|cBase|| the bar before t is at 5 and the next one at 11, so the four
    // characters from 7 become one star, giving p4|a1|t*|cBase||. The search goes on from at + 1,
    // past the bar just handled, so it cannot find the same field twice.
    for (std::size_t at = text.find("|t"); at != std::string::npos; at = text.find("|t", at + 1)) {
        const std::size_t end = text.find('|', at + 1);
        // A last field without its closing bar is left as it stands.
        if (end == std::string::npos) break;
        text.replace(at + 2, end - at - 2, "*");
    }
    return text;
}

// Each test starts with a collection of one record and three files to import: a collection, an
// older collection and plain figures. The largest id in them is 6, in x.cmp, so records without
// one are numbered from 7 when x.cmp is among the files read.
class CliImport : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir.file("base.cmp"), "p4|a1|t0S11|cBase||");
        writeFile(dir.file("x.cmp"), "p1|a5|t0S11||p0|a6|t0S11||\n");
        // The fields here end in NUL bytes, where an ordinary conversion from a literal to
        // std::string would stop.
        writeFile(dir.file("y.kvr"), withNuls("cSmith\0fx\0\0"));
        writeFile(dir.file("touch.g10"), "1 2 3");
    }
    TempDir dir;
};

TEST_F(CliImport, AppendsEveryFileInOrder) {
    auto result = runVelmora({"import", dir.file("base.cmp"), dir.file("x.cmp"), dir.file("y.kvr"),
                              dir.file("touch.g10"), "--output", dir.file("out.cmp")},
                             {}, dir.path().string());
    EXPECT_EQ(result.status, 0) << result.err;
    // The provers may report out-of-place tokens of "x" on standard error; velmora itself
    // reports nothing.
    EXPECT_EQ(result.err.find("velmora"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // Records without an id get the next identity numbers, after the largest read.
    EXPECT_EQ(withoutProofFields(readFile(dir.file("out.cmp"))),
              "p4|a1|t*|cBase||p1|a5|t*||p0|a6|t*||p0|a7|t*|cSmith|fx||p1|a8|t*|f1 2 3||");

    // A dash as the output path sends the collection to standard output. Without x.cmp the largest
    // id read is 1, so the figures get a2.
    auto toStdout = runVelmora({"import", dir.file("base.cmp"), dir.file("touch.g10"), "-o", "-"});
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_EQ(withoutProofFields(toStdout.out), "p4|a1|t*|cBase||p1|a2|t*|f1 2 3||");
}

TEST_F(CliImport, AFileThatCannotBeReadIsReportedAndSkipped) {
    const std::string missing = dir.file("missing.s12");
    auto result = runVelmora({"import", dir.file("base.cmp"), missing, dir.file("touch.g10"),
                              dir.path().string(), "--output", dir.file("out.cmp")});
    // Status 2 tells of the skipped files although the output is still written.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "velmora: cannot read '" + missing +
                              "': No such file or directory (skipped)\n"
                              "velmora: cannot read '" +
                              dir.path().string() + "': Is a directory (skipped)\n");
    // touch.g10 comes after the missing file and still arrives, and it gets a2, so a skipped file
    // uses up no identity number.
    EXPECT_EQ(withoutProofFields(readFile(dir.file("out.cmp"))),
              "p4|a1|t*|cBase||p1|a2|t*|f1 2 3||");
}

TEST_F(CliImport, ErrorsLeaveNoOutput) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const std::string out = dir.file("out.cmp");
    // Status 1 goes with a wrong set of arguments, 2 with a file that cannot be read or written.
    // The err text is a fragment to look for, not the whole output.
    const Case cases[] = {
        {"no file to import",
         {"import", dir.file("base.cmp"), "--output", out},
         1,
         "expected a collection file and at least one file to import"},
        {"no output",
         {"import", dir.file("base.cmp"), dir.file("touch.g10")},
         1,
         "expected --output PATH"},
        {"the collection cannot be read",
         {"import", dir.file("none.cmp"), dir.file("touch.g10"), "--output", out},
         2,
         "velmora: cannot read '" + dir.file("none.cmp") + "': No such file or directory\n"},
        {"the output cannot be written",
         {"import", dir.file("base.cmp"), dir.file("touch.g10"), "--output",
          dir.file("no/such/folder.cmp")},
         2,
         "velmora: cannot write '" + dir.file("no/such/folder.cmp") + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = runVelmora(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// The method name's first character is the principle: a digit or a blank is stored so
// that the record, figures and all, reads back from the file.
TEST_F(CliImport, AMethodNameBeginningWithADigitOrABlankReadsBack) {
    // In a usual length field such as t0S11 a letter parts the length from the stage. A bare digit
    // there would run into both numbers, 60, 2 and 6 reading as 6026, so it is stored between
    // quotes as t60'2'6.
    const struct {
        const char* name;
        const char* figures;
        const char* lengthField;
    } cases[] = {
        {"a digit", "#6 ~o \"2nd Bob\" 'p:x16x16x16x16x16x12' (5)", "t60'2'6|"},
        {"a blank", "#6 ~o \" Plain Bob\" 'p:x16x16x16x16x16x12' (5)", "t60' '6|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("touch.g06"), c.figures);
        // With an empty collection the imported record gets the first id, a1.
        writeFile(dir.file("empty.cmp"), "");
        auto imported = runVelmora({"import", dir.file("empty.cmp"), dir.file("touch.g06"),
                                    "--output", dir.file("t.cmp")});
        ASSERT_EQ(imported.status, 0) << imported.err;
        const std::string expected = std::string("p1|a1|") + c.lengthField + "f" + c.figures + "||";
        EXPECT_EQ(readFile(dir.file("t.cmp")), expected);
        // convert reads t.cmp and writes it out again, so equal text shows that the quoted
        // character and the figures after it survived the reading.
        auto converted = runVelmora({"convert", dir.file("t.cmp"), "--output", "-"});
        EXPECT_EQ(converted.status, 0) << converted.err;
        EXPECT_EQ(converted.out, expected);
    }
}

TEST(CliHelp, ListsImport) {
    auto result = runVelmora({"--help"});
    EXPECT_NE(result.out.find("  import    append the compositions of further files"),
              std::string::npos);
}

}  // namespace
