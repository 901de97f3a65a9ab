// Inputs that are not what they should be: a collection cut short, a file that is no
// collection, and inputs beyond the size limit. Every command that reads them says so on
// standard error with exit status 2, and loses nothing it could read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testing_support::readFile;
using testing_support::runProgram;
using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::withNuls;
using testing_support::writeFile;

const std::string kThree = "p4|a1|t0S11|cA||p4|a2|t0S11|cB|fx||p4|a3|t84S7|cC|gD||";

std::string cutShortLine(const std::string& path) {
    return "velmora: '" + path +
           "' is cut short: its last composition is kept as far as it could be read\n";
}

class DamagedInput : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(cut, kThree.substr(0, kThree.size() - 1));
        writeFile(whole, kThree);
        writeFile(dir.file("touch.s10"), "2 3");
    }
    TempDir dir;
    const std::string cut = dir.file("cut.cmp");
    const std::string whole = dir.file("whole.cmp");
    const std::string out = dir.file("out.cmp");
};

TEST_F(DamagedInput, ACollectionCutShortKeepsItsLastCompositionAndSaysSo) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string named;  // the file the notice names
    };
    const Case cases[] = {
        {"list", {"list", cut}, cut},
        {"list from standard input", {"list", "-"}, "-"},
        {"prove", {"prove", cut}, cut},
        {"convert", {"convert", cut, "--output", out}, cut},
        {"sort", {"sort", cut, "--output", out}, cut},
        {"export", {"export", cut, "--format", "text", "--output", out}, cut},
        {"import into it", {"import", cut, dir.file("touch.s10"), "--output", out}, cut},
        {"import it", {"import", whole, cut, "--output", out}, cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out);
        const std::string input = c.named == "-" ? readFile(cut) : std::string();
        auto result = runVelmora(c.arguments, input);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, cutShortLine(c.named));
    }

    // What was read is all there: the last composition with every field.
    EXPECT_EQ(runVelmora({"list", cut}).out, "0: A\n0: B\n84:D C\n");
    runVelmora({"convert", cut, "--output", out});
    EXPECT_EQ(readFile(out), kThree);
    runVelmora({"import", whole, cut, "--output", out});
    EXPECT_EQ(readFile(out), kThree + kThree);
}

TEST_F(DamagedInput, AnOlderCollectionCutShortKeepsItsLastComposition) {
    writeFile(dir.file("old.kvr"), withNuls("cA\0\0cB\0fx"));
    auto result = runVelmora({"import", whole, dir.file("old.kvr"), "--output", out});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(cutShortLine(dir.file("old.kvr"))), std::string::npos) << result.err;
    EXPECT_NE(readFile(out).find("|cB|fx||"), std::string::npos) << readFile(out);
}

TEST_F(DamagedInput, AFileThatHoldsNoCompositionRecordIsNoCollection) {
    writeFile(dir.file("music.txt"), "#8\n\"Queens\" 1 13572468\n");
    writeFile(dir.file("empty.cmp"), "");
    writeFile(out, "old");
    const std::string music = dir.file("music.txt");
    const std::string refused = "velmora: cannot read '" + music +
                                "': not a collection file (it holds no composition record)\n";
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"list", music},
             {"prove", music},
             {"convert", music, "--output", out},
             {"sort", music, "--output", out},
             {"export", music, "--format", "xml", "--output", out},
             {"import", music, dir.file("touch.s10"), "--output", out},
         }) {
        SCOPED_TRACE(arguments.front());
        auto result = runVelmora(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, refused);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(readFile(out), "old");
    }
    // An empty file is an empty collection.
    auto empty = runVelmora({"convert", dir.file("empty.cmp"), "--output", "-"});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "");
}

TEST_F(DamagedInput, AnInputBeyondTheLimitIsRefused) {
    // Sparse where the file system allows: nothing is written, and no command reads it.
    const std::string large = dir.file("large.cmp");
    writeFile(large, "");
    std::filesystem::resize_file(large, std::uintmax_t{256} * 1024 * 1024 + 1);
    const std::string tooLarge = "': File too large (more than 256 MiB)\n";
    const std::string siril = dir.file("p.siril");
    writeFile(siril, "6 bells\nprove +x\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"list", large}, "velmora: cannot read '" + large + tooLarge},
        {{"convert", large, "--output", out}, "velmora: cannot read '" + large + tooLarge},
        {{"import", whole, large, "--output", out},
         "velmora: cannot read '" + large + "': File too large (more than 256 MiB) (skipped)\n"},
        {{"prove", whole, "--music", large}, "velmora: cannot read '" + large + tooLarge},
        {{"figures", "--notation", "korvit", large}, "velmora: cannot read '" + large + tooLarge},
        {{"siril", large}, "velmora: cannot read '" + large + tooLarge},
        {{"siril", "-m", large, siril},
         "Error: Unable to read " + large + ": File too large (more than 256 MiB)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        auto result = runVelmora(c.arguments);
        EXPECT_EQ(result.status, c.arguments.front() == "siril" && c.arguments[1] == "-m" ? 1 : 2);
        EXPECT_EQ(result.err, c.err);
    }
    // A SIRIL import that cannot be read stops the run.
    writeFile(siril, "import \"" + large + "\"\n6 bells\nprove +x\n");
    auto imported = runVelmora({"siril", siril});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.err, "Error: Unable to read " + large + tooLarge.substr(1));
}

// A device that never ends is read up to the limit and refused, as a file is; standard
// input too.
TEST_F(DamagedInput, AnEndlessDeviceIsRefused) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no endless device like /dev/zero";
#else
    auto list = runVelmora({"list", "/dev/zero"});
    EXPECT_EQ(list.status, 2);
    EXPECT_EQ(list.err, "velmora: cannot read '/dev/zero': File too large (more than 256 MiB)\n");
    auto fromStdin = runProgram(
        "/bin/sh", {"-c", "exec \"$0\" figures -n korvit < /dev/zero", VELMORA_CLI_PATH});
    EXPECT_EQ(fromStdin.status, 2);
    EXPECT_EQ(fromStdin.err, "velmora: cannot read '-': File too large (more than 256 MiB)\n");
    auto module = runVelmora({"siril", "-m", "/dev/zero"}, "6 bells\nprove +x\n");
    EXPECT_EQ(module.status, 1);
    EXPECT_EQ(module.err, "Error: Unable to read /dev/zero: File too large (more than 256 MiB)\n");
#endif
}

// Memory that runs out ends the command with a line that says so, not with an abort.
TEST_F(DamagedInput, RunningOutOfMemoryEndsWithAClearLine) {
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "needs a limit on the address space (ulimit -v), which the address and "
                    "thread sanitizers cannot run under";
#else
    // Reading /dev/zero needs 256 MiB and more before it is refused.
    auto reading = runProgram(
        "/bin/sh", {"-c", "ulimit -v 200000 && exec \"$0\" list /dev/zero", VELMORA_CLI_PATH});
    EXPECT_EQ(reading.status, 2);
    EXPECT_EQ(reading.err, "velmora: out of memory\n");
#endif
}

}  // namespace
