// Other compositions proved by the velmora program in the folder it runs in.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::dataPath;
using testing_support::readFile;
using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::writeFile;

// examples/ beside tests/ in the source tree.
std::string examplePath(const std::string& name) {
    return (fs::path(dataPath("")).parent_path().parent_path().parent_path() / "examples" / name)
        .string();
}

TEST(CliProveOther, TheScriptsOwnOutputStaysOutOfTheProof) {
    TempDir dir;
    writeFile(dir.file("c.cmp"), "p3|a1|qone|fA||p4|a2|fB||p3|a3|qtwo|fC||");
    writeFile(dir.file("vmprove.sh"),
              "echo \"chatter from $1\"\necho \"$1: $(cat vmprove.in)\" > vmprove.out\n");
    auto result = runVelmora({"prove", "c.cmp"}, {}, dir.path().string());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "one: A\nBtwo: C\n");
    EXPECT_EQ(result.err, "chatter from one\nchatter from two\n");

    auto xml =
        runVelmora({"prove", "c.cmp", "--index", "3", "--form", "xml"}, {}, dir.path().string());
    EXPECT_EQ(xml.out,
              "<composition length=\"0 \" method=\"\" class=\"\" stage=\"Cinques\" "
              "series=\"none\">\n<calling>\ntwo: C\n</calling>\n</composition>\n");
}

TEST(CliProveOther, TheExampleCollectionDoesNoHarmWithoutAScript) {
    TempDir dir;
    auto result = runVelmora({"prove", examplePath("collection.cmp")}, {}, dir.path().string());
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Error: cannot run vmprove.sh: No such file or directory"),
              std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(CliProveOther, TheExampleScriptProvesTheExampleComposition) {
    TempDir dir;
    fs::copy_file(examplePath("vmprove.sh"), dir.file("vmprove.sh"));
    writeFile(dir.file("c.cmp"), "p3|a1|qshow|fthe figures\n||p3|a2|qno such prover|fx||");
    auto result = runVelmora({"prove", "c.cmp"}, {}, dir.path().string());
    EXPECT_EQ(result.out, "the figures\nUnknown prover: no such prover\n");

    auto example = runVelmora({"prove", examplePath("collection.cmp")}, {}, dir.path().string());
    EXPECT_NE(example.out.find("&x18x18x18x18,12\n(in any notation that your own prover reads)"),
              std::string::npos);
    EXPECT_EQ(readFile(dir.file("vmprove.in")),
              "&x18x18x18x18,12\n(in any notation that your own prover reads)");
}

}  // namespace
