#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testing_support::dataPath;
using testing_support::readFile;
using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::writeFile;

// The fixture's records with the t field that each proof gives: the built-in provers'
// length (negative when the touch does not come round), principle and stage; SIRIL's
// rows with the stored principle and stage; errors, Other and Text as they were.
std::string updatedFixture() {
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"a1|t0S11|", "a1|t252S7|"}, {"a2|t0S11|", "a2|t90S7|"},   {"a3|t0S11|", "a3|t-92S7|"},
        {"a5|t0S11|", "a5|t280G7|"}, {"a6|t0S11|", "a6|t-600C6|"}, {"a7|t0S11|", "a7|t-70G7|"},
        {"a9|t0S11|", "a9|t60S11|"}, {"a10|t0O6|", "a10|t73O6|"},  {"a11|t0G7|", "a11|t42G7|"},
    };
    std::string bytes = readFile(dataPath("cli/verdicts.cmp"));
    for (const auto& [from, to] : changes) {
        const std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
    }
    return bytes;
}

TEST(CliUpdate, WritesTheLengthsTheProofsGiveAndNothingElse) {
    TempDir dir;
    const std::string expected = updatedFixture();
    for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
        SCOPED_TRACE(jobs);
        auto result = runVelmora(
            {"update", dataPath("cli/verdicts.cmp"), "--output", dir.file("out.cmp"), jobs});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(readFile(dir.file("out.cmp")), expected);
    }
    // Standard input and output; and an updated collection is already up to date.
    auto piped = runVelmora({"update", "-", "-o", "-"}, readFile(dataPath("cli/verdicts.cmp")));
    EXPECT_EQ(piped.out, expected);
    EXPECT_EQ(runVelmora({"update", "-", "-o", "-"}, expected).out, expected);

    // In place, through the temporary file beside it.
    writeFile(dir.file("same.cmp"), readFile(dataPath("cli/verdicts.cmp")));
    EXPECT_EQ(runVelmora({"update", dir.file("same.cmp"), "-o", dir.file("same.cmp")}).status, 0);
    EXPECT_EQ(readFile(dir.file("same.cmp")), expected);

    // What list then shows: the lengths the proofs gave.
    auto listed = runVelmora({"list", dir.file("same.cmp")});
    const std::string firstThree = "252:John Smith (K1)\n90:John Smith (K2)\n-92: Jones (K3)\n";
    EXPECT_EQ(listed.out.substr(0, firstThree.size()), firstThree);
}

TEST(CliUpdate, TheExampleCollectionIsAlreadyUpToDate) {
    const std::string example = readFile(dataPath("../../examples/collection.cmp"));
    ASSERT_FALSE(example.empty());
    EXPECT_EQ(runVelmora({"update", "-", "--output", "-"}, example).out, example);
}

TEST(CliUpdate, APrincipleThatIsADigitIsStoredQuoted) {
    const std::string file =
        "p1|a1|t0S11|f#6 ~o \"2nd Bob\" 'p:x16x16x16x16x16x12' (5)||p0|a2|t0S11|f#7 <7 14> 14 "
        "14 14||";
    auto result = runVelmora({"update", "-", "--output", "-"}, file);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "p1|a1|t60'2'6|f#6 ~o \"2nd Bob\" 'p:x16x16x16x16x16x12' (5)||"
              "p0|a2|t252S7|f#7 <7 14> 14 14 14||");
}

TEST(CliUpdate, Errors) {
    TempDir dir;
    const std::string fixture = dataPath("cli/verdicts.cmp");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"update", fixture}, 1, "velmora update: expected --output PATH\n"},
        {{"update", "-o", "-"}, 1, "velmora update: expected one collection file\n"},
        {{"update", fixture, "-o", "-", "--jobs", "0"}, 1, "velmora update: invalid --jobs '0'"},
        {{"update", fixture, "-o", "-", "--kind", "siril"},
         1,
         "velmora update: Unrecognised option"},
        {{"update", dir.file("missing.cmp"), "-o", dir.file("out.cmp")},
         2,
         "velmora: cannot read '" + dir.file("missing.cmp") + "'"},
        {{"update", fixture, "-o", dir.file("no/such/out.cmp")},
         2,
         "velmora: cannot write '" + dir.file("no/such/out.cmp") + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        auto result = runVelmora(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.cmp")));
}

// As every command that reads a collection: a file cut short is updated as far as it goes
// and said to be, and a file that holds no record is not a collection.
TEST(CliUpdate, SaysWhenTheFileIsCutShortOrNoCollection) {
    auto cut =
        runVelmora({"update", "-", "--output", "-"}, "p0|a2|t0S11|f#7 <7 14> 14 14 14||p0|a3");
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err,
              "velmora: '-' is cut short: its last composition is kept as far as it could be "
              "read\n");
    EXPECT_EQ(cut.out, "p0|a2|t252S7|f#7 <7 14> 14 14 14||p0|a3");

    auto text = runVelmora({"update", "-", "--output", "-"}, "1 2 3\n");
    EXPECT_EQ(text.status, 2);
    EXPECT_EQ(text.err,
              "velmora: cannot read '-': not a collection file (it holds no composition record)\n");
    EXPECT_EQ(text.out, "");
}

}  // namespace
