// Other compositions proved by the velmora program in the folder it runs in.
#include <gtest/gtest.h>

#include <filesystem>

#include "extprove/prover_script.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using prover_script::kScriptName;
using testing_support::dataPath;
using testing_support::readTextFile;
using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::writeFile;

// examples/ beside tests/ in the source tree.
std::string examplePath(const std::string& name) {
    // On a path that ends in a separator, the first parent_path() only drops that separator, so
    // the number of steps up depends on the form dataPath("") returns.
    return (fs::path(dataPath("")).parent_path().parent_path().parent_path() / "examples" / name)
        .string();
}

TEST(CliProveOther, TheScriptsOwnOutputStaysOutOfTheProof) {
    TempDir dir;
    // The p3 records run the script; the p4 record between them shows its figures directly.
    // Nothing is put between proofs, so B, which has no line end, runs straight into "two:".
    writeFile(dir.file("c.cmp"), "p3|a1|qone|fA||p4|a2|fB||p3|a3|qtwo|fC||");
#if defined(_WIN32)
    // The @ on each line keeps the interpreter from echoing the commands into the chatter. type
    // adds no line end after the figures, so A is followed directly by B.
    writeFile(
        dir.file(kScriptName),
        "@echo chatter from %~1\r\n@>vmprove.out echo %~1:\r\n@type vmprove.in >> vmprove.out\r\n");
    const std::string proved = "one:\nABtwo:\nC",
                      chatter = "chatter from one\r\nchatter from two\r\n";
#else
    // The inner echo ends the proof with a line feed, giving "one: A\n" before B.
    writeFile(dir.file(kScriptName),
              "echo \"chatter from $1\"\necho \"$1: $(cat vmprove.in)\" > vmprove.out\n");
    const std::string proved = "one: A\nBtwo: C\n",
                      chatter = "chatter from one\nchatter from two\n";
#endif
    auto result = runVelmora({"prove", "c.cmp"}, {}, dir.path().string());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, proved);
    EXPECT_EQ(result.err, chatter);

    // The index counts from 1, so 3 picks the composition proved by "two"; its proof is the tail
    // of the full output.
    auto xml =
        runVelmora({"prove", "c.cmp", "--index", "3", "--form", "xml"}, {}, dir.path().string());
    EXPECT_EQ(xml.out,
              "<composition length=\"0 \" method=\"\" class=\"\" stage=\"Cinques\" "
              "series=\"none\">\n<calling>\n" +
                  proved.substr(proved.find("two")) + "</calling>\n</composition>\n");
}

TEST(CliProveOther, TheExampleCollectionDoesNoHarmWithoutAScript) {
    TempDir dir;
    auto result = runVelmora({"prove", examplePath("collection.cmp")}, {}, dir.path().string());
    // A script that cannot run is not a failure of the command: the error text takes the proof's
    // place on standard output.
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Error: cannot run " + std::string(kScriptName) +
                              ": No such file or directory"),
              std::string::npos);
    // The missing script is noticed before vmprove.in is written, so not even that file appears.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(CliProveOther, TheExampleScriptProvesTheExampleComposition) {
    TempDir dir;
    fs::copy_file(examplePath(kScriptName), dir.file(kScriptName));
    writeFile(dir.file("c.cmp"), "p3|a1|qshow|fthe figures\n||p3|a2|qno such prover|fx||");
    auto result = runVelmora({"prove", "c.cmp"}, {}, dir.path().string());
    EXPECT_EQ(result.out, "the figures\nUnknown prover: no such prover\n");

    // The script copied above is still in the folder, and this run replaces the vmprove.in left by
    // the previous one.
    auto example = runVelmora({"prove", examplePath("collection.cmp")}, {}, dir.path().string());
    EXPECT_NE(example.out.find("&x18x18x18x18,12\n(in any notation that your own prover reads)"),
              std::string::npos);
    // On Windows the file holds CR LF, hence a text read for this comparison.
    EXPECT_EQ(readTextFile(dir.file("vmprove.in")),
              "&x18x18x18x18,12\n(in any notation that your own prover reads)");
}

}  // namespace
