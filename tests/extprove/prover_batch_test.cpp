// Other compositions on Windows: vmprove.bat, run by the command interpreter. The same
// cases as prog_comp_test.cpp's shell scripts, in batch files (with the CR LF line ends
// the interpreter expects).
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "extprove/other_comp_fixture.h"
#include "extprove/prover_script.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using other_comp_testing::otherComp;
using other_comp_testing::proofOf;
using testing_support::readFile;
using testing_support::writeFile;

class BatchProver : public other_comp_testing::InScratchFolder {
protected:
    // The lines of a batch file, each ended by CR LF, echo off.
    static void batch(const std::string& lines) {
        std::string text = "@echo off\r\n";
        for (char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        script(text);
    }
};

TEST_F(BatchProver, ShowsWhatTheScriptWroteWithLineFeeds) {
    batch(">vmprove.out echo TRUE\n");
    auto comp = otherComp("prove", "some figures");
    EXPECT_EQ(proofOf(*comp, FormText), "TRUE\n");  // the CR LF of the interpreter's echo
    EXPECT_EQ(proofOf(*comp, FormXhtml), "<pre>TRUE\n</pre>\n<hr/>\n");
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"vmprove.bat", "vmprove.in", "vmprove.out"}));
}

TEST_F(BatchProver, HandsOverTheFiguresAsWindowsText) {
    batch("copy /b vmprove.in vmprove.out >nul\n");
    // vmprove.in is a text file for a Windows prover: line feeds are written as CR LF, and
    // come back as line feeds. Every other byte goes both ways unchanged, a Ctrl-Z too.
    const std::string figures = "line one\n  <two> & \"three\"\n\xe9\x01\x1a no line end";
    auto comp = otherComp("copy", figures);
    EXPECT_EQ(proofOf(*comp, FormText), figures);
    EXPECT_EQ(readFile("vmprove.in"),
              "line one\r\n  <two> & \"three\"\r\n\xe9\x01\x1a no line end");

    comp->figures = "x";
    EXPECT_EQ(proofOf(*comp, FormText), "x");
    comp->figures.clear();
    EXPECT_EQ(proofOf(*comp, FormText), "");
}

TEST_F(BatchProver, TheProgramIsTheScriptsOneArgument) {
    // [%~1] is the name, [%2] must stay empty; %1 shows the quotes the name came in.
    batch(">vmprove.out echo [%~1] [%2] %1\n");
    struct Case {
        const char* program;
        const char* shown;
    };
    const Case cases[] = {
        {"prove", "[prove] [] prove"},
        {"my prover  --fast", "[my prover  --fast] [] \"my prover  --fast\""},
        {"a,b", "[a,b] [] \"a,b\""},
        {"x;y", "[x;y] [] \"x;y\""},
        {"key=value", "[key=value] [] \"key=value\""},
        {"$x `x` 'y' * ?", "[$x `x` 'y' * ?] [] \"$x `x` 'y' * ?\""},
        {"/c", "[/c] [] /c"},
        {"C:\\provers\\mine", "[C:\\provers\\mine] [] C:\\provers\\mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        auto comp = otherComp(c.program, "figures");
        EXPECT_EQ(proofOf(*comp, FormText), std::string(c.shown) + "\n");
    }
}

TEST_F(BatchProver, NamesTheInterpreterWouldActOnAreRefused) {
    batch("echo ran> mark\n>vmprove.out echo shown\n");
    for (const char* program : {"a&b", "a|b", "a<b", "a>b", "a^b", "a\"b", "a%PATH%b", "a!b", "(a",
                                "a)", "tab\there", "two\r\nlines"}) {
        SCOPED_TRACE(program);
        auto comp = otherComp(program, "figures");
        EXPECT_EQ(proofOf(*comp, FormText),
                  "Error: cannot run vmprove.bat: the program name holds characters that the "
                  "command interpreter acts on");
        EXPECT_FALSE(fs::exists("mark"));
        EXPECT_FALSE(fs::exists("vmprove.out"));
    }
    EXPECT_EQ(proofOf(*otherComp("fine", "figures"), FormText), "shown\n");
    EXPECT_TRUE(fs::exists("mark"));
}

TEST_F(BatchProver, RunsTheScriptAgainForEveryOutput) {
    batch(">>runs echo run\ncopy /b runs vmprove.out >nul\n");
    auto comp = otherComp("p", "f");
    proofOf(*comp, FormText);
    proofOf(*comp, FormXml);
    EXPECT_EQ(proofOf(*comp, FormXhtml), "<pre>run\nrun\nrun\n</pre>\n<hr/>\n");
}

TEST_F(BatchProver, NeverShowsAnEarlierRunsOutput) {
    struct Case {
        const char* name;
        const char* script;
        const char* shown;
    };
    const Case cases[] = {
        {"the script writes nothing", "rem nothing\n",
         "Error: vmprove.bat ended without writing vmprove.out"},
        {"the script fails", "exit /b 3\n",
         "Error: vmprove.bat ended without writing vmprove.out (exit status 3)"},
        {"the prover fails before writing", "type no-such-file > vmprove.out 2>nul\nexit /b 1\n",
         "Error: vmprove.bat wrote nothing to vmprove.out (exit status 1)"},
        {"the prover says nothing and succeeds", "type nul > vmprove.out\n", ""},
        {"the script fails after writing", ">vmprove.out echo partial\nexit /b 1\n", "partial\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("vmprove.out", "an earlier composition's proof\r\n");
        batch(c.script);
        auto comp = otherComp("p", "figures");
        EXPECT_EQ(proofOf(*comp, FormText), c.shown);
    }
}

TEST_F(BatchProver, AMissingScriptOrUnusableFilesStopTheRun) {
    auto comp = otherComp("p", "figures");
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot run vmprove.bat: No such file or directory");
    EXPECT_TRUE(filesHere().empty());
    fs::create_directory("vmprove.bat");
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot run vmprove.bat: Is a directory");
    fs::remove("vmprove.bat");

    batch("echo ran> mark\n>vmprove.out echo shown\n");
    fs::create_directory("vmprove.in");
    EXPECT_EQ(proofOf(*comp, FormText).rfind("Error: cannot write vmprove.in: ", 0), 0u);
    fs::remove("vmprove.in");
    fs::create_directories("vmprove.out/inside");
    EXPECT_EQ(proofOf(*comp, FormText).rfind("Error: cannot remove the old vmprove.out: ", 0), 0u);
    fs::remove_all("vmprove.out");
    EXPECT_FALSE(fs::exists("mark"));

    batch("mkdir vmprove.out\n");
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot read vmprove.out: not a regular file");
}

TEST_F(BatchProver, BinaryOutputIsReadByteForByte) {
    // Every byte value once, a NUL and a Ctrl-Z in the text, and a CR that ends no line.
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    writeFile("binary", testing_support::withNuls("before\0after\x1a\r\nbare\rcr\r\n") + bytes);
    batch("copy /b binary vmprove.out >nul\n");
    auto comp = otherComp("p", "figures");
    EXPECT_EQ(proofOf(*comp, FormText), "before?after\x1a\nbare\rcr\n" + bytes);
}

TEST_F(BatchProver, TheScriptReadsNothingAndWritesToStandardError) {
    // set /p reads a line of standard input: it must find none, rather than wait.
    batch("set line=none\nset /p line=\n>vmprove.out echo read %line%\n");
    auto comp = otherComp("p", "figures");
    EXPECT_EQ(proofOf(*comp, FormText), "read none\n");
}

}  // namespace

#endif  // defined(_WIN32)
