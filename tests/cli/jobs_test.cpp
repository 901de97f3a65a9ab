// velmora prove and export with --jobs: the same bytes on one worker and on eight.
#include <gtest/gtest.h>

#include <filesystem>

#include "extprove/prover_script.h"
#include "support/random_collection.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::writeFile;

// Sets up a small outside prover in the directory. It prints one line of chatter, then answers in
// vmprove.out with its argument and a colon, followed by a copy of vmprove.in, so each answer
// depends on the input it was given.
void writeProverScript(const TempDir& dir) {
#if defined(_WIN32)
    writeFile(dir.file(prover_script::kScriptName),
              "@echo chatter from %~1\r\n@>vmprove.out echo %~1:\r\n@type vmprove.in >> "
              "vmprove.out\r\n");
#else
    // The first redirection truncates vmprove.out and the second appends, so an answer left by an
    // earlier proof cannot leak into this one.
    writeFile(dir.file(prover_script::kScriptName),
              "echo \"chatter from $1\"\nprintf '%s:\\n' \"$1\" > vmprove.out\n"
              "cat vmprove.in >> vmprove.out\n");
#endif
}

TEST(CliJobs, ProveAndExportWriteWhatOneWorkerWrites) {
    TempDir dir;
    writeProverScript(dir);
    writeFile(dir.file("c.cmp"), testing_support::randomCollection(16, 60));
    const std::string here = dir.path().string();
    for (const char* form : {"text", "xml", "xhtml"}) {
        // The collection is named relative to the directory passed last, which also holds the
        // prover script.
        const auto one = runVelmora({"prove", "c.cmp", "--form", form, "--jobs", "1"}, {}, here);
        const auto eight = runVelmora({"prove", "c.cmp", "--form", form, "-j", "8"}, {}, here);
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(eight.status, one.status);
        EXPECT_EQ(eight.out, one.out) << form;
        // Warnings and the outside prover's chatter come in collection order too.
        EXPECT_EQ(eight.err, one.err) << form;
        // The random collection must hold at least one proof that warns; otherwise the comparison
        // of the error streams could pass on two empty strings.
        EXPECT_NE(one.err.find("Unexpected Token"), std::string::npos);
    }
    // Both runs write the same file name into different directories, so a difference in the bytes
    // cannot come from the name.
    for (const char* format : {"text", "xml", "xhtml", "pdf", "eps"}) {
        fs::create_directories(dir.path() / "one");
        fs::create_directories(dir.path() / "eight");
        const std::string name = std::string("x.") + format;
        const auto one = runVelmora(
            {"export", "c.cmp", "--format", format, "--output", "one/" + name, "--jobs", "1"}, {},
            here);
        const auto eight = runVelmora(
            {"export", "c.cmp", "--format", format, "--output", "eight/" + name, "--jobs=8"}, {},
            here);
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(eight.status, one.status);
        EXPECT_EQ(eight.err, one.err) << format;
        std::size_t files = 0;
        // Goes by what export left in the directory, so the test need not know how many files a
        // format writes.
        for (const auto& entry : fs::directory_iterator(dir.path() / "one")) {
            EXPECT_EQ(readFile((dir.path() / "eight" / entry.path().filename()).string()),
                      readFile(entry.path().string()))
                << entry.path().filename();
            ++files;
        }
        // With no files the loop above would compare nothing and still pass.
        EXPECT_GT(files, 0u) << format;
        // Emptied for the next format, whose count would otherwise include these files.
        fs::remove_all(dir.path() / "one");
        fs::remove_all(dir.path() / "eight");
    }
}

TEST(CliJobs, ANumberOutOfRangeIsAUsageError) {
    TempDir dir;
    writeFile(dir.file("c.cmp"), "p1|a1|f#7 -5 (5)||");
    for (const std::string jobs : {"0", "257", "x", "-1", "", "2x"}) {
        // Joined with an equals sign, so that the empty text and -1 reach the option as its value.
        const auto result = runVelmora({"prove", dir.file("c.cmp"), "--jobs=" + jobs});
        EXPECT_EQ(result.status, 1) << jobs;
        EXPECT_NE(result.err.find("invalid --jobs '" + jobs + "'"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
    }
    const auto exported =
        runVelmora({"export", dir.file("c.cmp"), "--format", "text", "--output", "-", "-j", "3"});
    EXPECT_EQ(exported.status, 0);
    // The text export to standard output, on three workers, must equal what prove prints with its
    // default number.
    EXPECT_EQ(exported.out, runVelmora({"prove", dir.file("c.cmp")}).out);
}

}  // namespace
