#include "extprove/prog_comp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "extprove/other_comp_fixture.h"
#include "extprove/prover_script.h"
#include "output/stream.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

using other_comp_testing::otherComp;
using other_comp_testing::proofOf;

std::unique_ptr<ProgComp> compFrom(const std::string& record) {
    std::istringstream in(record);
    return std::make_unique<ProgComp>(in);
}

using TextComp = other_comp_testing::InScratchFolder;
using OtherComp = other_comp_testing::InScratchFolder;

TEST_F(TextComp, ShowsTheFiguresInEveryForm) {
    auto comp = compFrom("p4|a1|t720P6|fx|mPlain Bob|dPlain||");
    EXPECT_EQ(comp->prover(), 4);
    EXPECT_EQ(proofOf(*comp, FormText), "x");
    EXPECT_EQ(proofOf(*comp, FormPdf), "x");
    EXPECT_EQ(proofOf(*comp, FormXml),
              "<composition length=\"720 \" method=\"Plain Bob\" class=\"Plain\" stage=\"Minor\" "
              "series=\"none\">\n<calling>\nx</calling>\n</composition>\n");

    comp->figures = "a<b";
    EXPECT_EQ(proofOf(*comp, FormXhtml), "<pre>a&lt;b</pre>\n<hr/>\n");
    comp->figures = "two\nlines\n";
    EXPECT_EQ(proofOf(*comp, FormText), "two\nlines\n");
    EXPECT_TRUE(filesHere().empty());  // a Text composition runs nothing
}

TEST_F(TextComp, XmlFillsTheElementFromTheRecordAndEscapesIt) {
    auto comp = compFrom(
        "p4|a1|t-12X13|cSmith & Jones|gA \"B\"|fa & b > c|xline one\nline <two>|i\xe9t\xe9|"
        "mCambridge \"S\"|dSurprise <Major>||");
    const std::string xml = proofOf(*comp, FormXml);
    EXPECT_EQ(xml,
              "<composition length=\"-12 \" method=\"Cambridge &quot;S&quot;\" "
              "class=\"Surprise &lt;Major&gt;\" stage=\"Sextuples\" series=\"none\">\n"
              "<composer name=\"A &quot;B&quot; Smith &amp; Jones\"/>\n"
              "<notes>\n&#233;t&#233;\n</notes>\n"
              "<notes>\nline one\nline &lt;two&gt;\n</notes>\n"
              "<calling>\na &amp; b &gt; c</calling>\n</composition>\n");
    // The record is shown as entered: a proof changes none of its fields.
    EXPECT_EQ(comp->length, -12);
    EXPECT_EQ(comp->principle, 'X');
    EXPECT_EQ(comp->stage, 13);

    comp->stage = 22;
    comp->surname.clear();
    comp->forenames.clear();
    EXPECT_NE(proofOf(*comp, FormXml).find("stage=\"22\" series=\"none\">\n<notes>"),
              std::string::npos);
}

// An old vmprove.out is an earlier composition's proof: it goes before anything else, so
// that no failure leaves it for this composition (or a prover run by hand) to take.
TEST_F(OtherComp, AStaleOutputIsRemovedEvenWhenTheScriptIsMissing) {
    writeFile("vmprove.out", "an earlier composition's proof\n");
    auto comp = otherComp("p", "figures");
    EXPECT_EQ(proofOf(*comp, FormText)
                  .rfind("Error: cannot run " + std::string(prover_script::kScriptName), 0),
              0u);
    EXPECT_FALSE(fs::exists("vmprove.out"));
    EXPECT_FALSE(fs::exists("vmprove.in"));
}

// The scripts below are shell scripts; prover_batch_test.cpp runs the same cases through
// vmprove.bat and the command interpreter on Windows.
#if !defined(_WIN32)

TEST_F(OtherComp, ShowsWhatTheScriptWrote) {
    script("printf 'TRUE\\n' > vmprove.out\n");
    auto comp = compFrom("p3|a1|qprove|t5040S7|fsome figures||");
    EXPECT_EQ(comp->prover(), 3);
    EXPECT_EQ(proofOf(*comp, FormText), "TRUE\n");
    EXPECT_EQ(proofOf(*comp, FormPdf), "TRUE\n");
    EXPECT_EQ(proofOf(*comp, FormXhtml), "<pre>TRUE\n</pre>\n<hr/>\n");
    EXPECT_EQ(proofOf(*comp, FormXml),
              "<composition length=\"5040 \" method=\"\" class=\"\" stage=\"Triples\" "
              "series=\"none\">\n<calling>\nTRUE\n</calling>\n</composition>\n");
    EXPECT_EQ(comp->length, 5040);
    // The files stay for the user to look at.
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"vmprove.in", "vmprove.out", "vmprove.sh"}));
}

TEST_F(OtherComp, HandsOverTheFiguresExactly) {
    script("cat vmprove.in > vmprove.out\n");
    const std::string figures = "line one\n  <two> & \"three\"\n\xe9\x01no line end";
    auto comp = otherComp("cat", figures);
    EXPECT_EQ(proofOf(*comp, FormText), figures);
    EXPECT_EQ(readFile("vmprove.in"), figures);

    // Shorter figures leave nothing of the longer ones behind.
    comp->figures = "x";
    EXPECT_EQ(proofOf(*comp, FormText), "x");
    comp->figures.clear();
    EXPECT_EQ(proofOf(*comp, FormText), "");
    EXPECT_EQ(readFile("vmprove.in"), "");
}

TEST_F(OtherComp, TheProgramIsOneArgumentThatNoShellReads) {
    // The script reports how many arguments it got and the first one, byte for byte.
    script("printf '%s\\n' \"$#\" \"$1\" > vmprove.out\n");
    const std::string programs[] = {
        "prove",
        "my prover  --fast",
        "x; touch pwned",
        "$(touch pwned)",
        "`touch pwned`",
        "a && touch pwned || touch pwned",
        "> pwned",
        "'\"\\",
        "-c",
        "*",
        "two\nlines",
        "\xe9t\xe9",
    };
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        auto comp = otherComp(program, "figures");
        EXPECT_EQ(proofOf(*comp, FormText), "1\n" + program + "\n");
        EXPECT_FALSE(fs::exists("pwned"));
    }
}

TEST_F(OtherComp, RunsTheScriptAgainForEveryOutput) {
    script("echo run >> runs\ncat runs > vmprove.out\n");
    auto comp = otherComp("p", "f");
    proofOf(*comp, FormText);
    proofOf(*comp, FormXml);
    EXPECT_EQ(proofOf(*comp, FormXhtml), "<pre>run\nrun\nrun\n</pre>\n<hr/>\n");
}

TEST_F(OtherComp, NeverShowsAnEarlierRunsOutput) {
    struct Case {
        const char* name;
        const char* script;
        const char* shown;
    };
    const Case cases[] = {
        {"the script writes nothing", "true\n",
         "Error: vmprove.sh ended without writing vmprove.out"},
        {"the script fails", "exit 3\n",
         "Error: vmprove.sh ended without writing vmprove.out (exit status 3)"},
        {"the script is killed", "kill -9 $$\n",
         "Error: vmprove.sh ended without writing vmprove.out (ended by signal 9)"},
        {"the prover fails before writing",
         "no-such-prover-here < vmprove.in > vmprove.out 2>/dev/null\n",
         "Error: vmprove.sh wrote nothing to vmprove.out (exit status 127)"},
        {"the prover says nothing and succeeds", ": > vmprove.out\n", ""},
        {"the script fails after writing", "echo partial > vmprove.out\nexit 1\n", "partial\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("vmprove.out", "an earlier composition's proof\n");
        script(c.script);
        auto comp = otherComp("p", "figures");
        EXPECT_EQ(proofOf(*comp, FormText), c.shown);
    }
}

TEST_F(OtherComp, AMissingScriptWritesNothing) {
    auto comp = otherComp("p", "figures");
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot run vmprove.sh: No such file or directory");
    EXPECT_TRUE(filesHere().empty());
    EXPECT_NE(proofOf(*comp, FormXml)
                  .find("<calling>\nError: cannot run vmprove.sh: No such file or directory"
                        "</calling>\n</composition>\n"),
              std::string::npos);

    fs::create_directory("vmprove.sh");
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot run vmprove.sh: Is a directory");
    fs::remove("vmprove.sh");

    ASSERT_EQ(::mkfifo("vmprove.sh", 0600), 0);
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot run vmprove.sh: not a regular file");
}

TEST_F(OtherComp, FilesThatCannotBeUsedStopTheRun) {
    // The script leaves a mark whenever it runs.
    script("echo ran > mark\necho shown > vmprove.out\n");
    auto comp = otherComp("p", "figures");

    fs::create_directory("vmprove.in");
    EXPECT_EQ(proofOf(*comp, FormText).rfind("Error: cannot write vmprove.in: ", 0), 0u);
    EXPECT_FALSE(fs::exists("mark"));
    fs::remove("vmprove.in");

    // A pipe would block the writing until something reads it.
    ASSERT_EQ(::mkfifo("vmprove.in", 0600), 0);
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot write vmprove.in: not a regular file");
    EXPECT_FALSE(fs::exists("mark"));
    fs::remove("vmprove.in");

    fs::create_directories("vmprove.out/inside");
    EXPECT_EQ(proofOf(*comp, FormText).rfind("Error: cannot remove the old vmprove.out: ", 0), 0u);
    EXPECT_FALSE(fs::exists("mark"));
    fs::remove_all("vmprove.out");

    EXPECT_EQ(proofOf(*comp, FormText), "shown\n");
}

// vmprove.in is the prover's own file: a link of that name is replaced by a file of the
// figures, and what it leads to, or another name of the old file, keeps what it held.
TEST_F(OtherComp, TheInputReplacesALinkInsteadOfWritingThroughIt) {
    script("cat vmprove.in > vmprove.out\n");
    auto comp = otherComp("p", "figures");
    writeFile("precious", "keep me");
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        if (symbolic)
            fs::create_symlink("precious", "vmprove.in");
        else
            fs::create_hard_link("precious", "vmprove.in");
        EXPECT_EQ(proofOf(*comp, FormText), "figures");
        EXPECT_EQ(readFile("precious"), "keep me");
        EXPECT_FALSE(fs::is_symlink("vmprove.in"));
        EXPECT_EQ(readFile("vmprove.in"), "figures");
        fs::remove("vmprove.in");
    }
    // A link that leads nowhere, or to a pipe, is replaced too.
    fs::create_symlink("missing/file", "vmprove.in");
    EXPECT_EQ(proofOf(*comp, FormText), "figures");
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    fs::remove("vmprove.in");
    fs::create_symlink("pipe", "vmprove.in");
    EXPECT_EQ(proofOf(*comp, FormText), "figures");
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"pipe", "precious", "vmprove.in",
                                                     "vmprove.out", "vmprove.sh"}));
}

TEST_F(OtherComp, OutputThatIsNotAFileIsNotWaitedFor) {
    script("mkfifo vmprove.out\n");
    auto comp = otherComp("p", "figures");
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot read vmprove.out: not a regular file");
    script("mkdir vmprove.out\n");
    EXPECT_EQ(proofOf(*comp, FormText), "Error: cannot read vmprove.out: not a regular file");
}

TEST_F(OtherComp, BinaryOutputStillShowsAsText) {
    // Every byte value once, and a NUL in the middle of the text.
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    writeFile("binary", std::string("before\0after\n", 13) + bytes);
    script("cat binary > vmprove.out\n");
    auto comp = otherComp("p", "figures");

    std::string expected = "before?after\n" + bytes;
    EXPECT_EQ(proofOf(*comp, FormText), expected);
    const std::string xml = proofOf(*comp, FormXml);
    EXPECT_NE(xml.find("<calling>\nbefore?after\n"), std::string::npos);
    EXPECT_NE(xml.find("&lt;=&gt;?@"), std::string::npos);
    EXPECT_NE(xml.find("&#255;</calling>\n</composition>\n"), std::string::npos);
    for (char c : xml) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte < 128 && (byte >= 32 || c == '\n' || c == '\t' || c == '\r')) << int(byte);
    }
}

TEST_F(OtherComp, AScriptThatClosesItsOutputOrReadsItsInputStillEnds) {
    script("exec 1>&- 2>&-\nread line\necho \"read status $?\" > vmprove.out\necho lost\n");
    auto comp = otherComp("p", "figures");
    EXPECT_EQ(proofOf(*comp, FormText), "read status 1\n");
}

// Page streams take single characters differently from strings (a hyphen pair becomes a
// dash only in strings); this one marks string insertions.
class MarkingStream : public Stream {
public:
    using Stream::Stream;
    using Stream::operator<<;
    Stream& operator<<(const std::string& text) override {
        destination() << '[' << text << ']';
        return *this;
    }
};

TEST_F(OtherComp, TheProversTextGoesInCharacterByCharacter) {
    script("printf 'a--b\\n' > vmprove.out\n");
    std::ostringstream text;
    {
        MarkingStream out(text);
        otherComp("p", "f")->output(out, FormPdf);
        otherComp("", "c--d")->output(out, FormPdf);
    }
    EXPECT_EQ(text.str(), "a--b\n[c--d]");
}

TEST_F(OtherComp, CopyProvesAgainAndPutsTheProofOnTheClipboard) {
    script("echo run >> runs\nprintf 'proof of %s\\n' \"$1\" > vmprove.out\n");
    testing_support::ScriptedHost host;
    CVelmoraDoc doc(host);
    std::istringstream file("p3|a1|qmy prover|ffigures||");
    doc.load(file);
    doc.onCommand(command::CompositionCopy);
    EXPECT_EQ(host.clipboard, "proof of my prover\n");
    EXPECT_TRUE(host.messages.empty());
    doc.onCommand(command::CompositionCopy);
    EXPECT_EQ(readFile("runs"), "run\nrun\n");
}

// Proofs on several threads at once (the composition view's worker, the Figures dialog's,
// an export on the window's thread) take turns with the script's files: each run sees its
// own figures and shows its own output, and no run starts before the one before it ends.
TEST_F(OtherComp, ProofsOnSeveralThreadsTakeTurnsWithTheScriptsFiles) {
    script(
        "echo \"start $1\" >> runs\nsleep 0.2\ncat vmprove.in > vmprove.out\n"
        "echo \"end $1\" >> runs\n");
    constexpr int kThreads = 3;
    std::vector<std::string> shown(kThreads);
    // Made here, as the program makes them on its own thread: only proving is shared.
    std::vector<std::unique_ptr<Comp>> comps;
    for (int i = 0; i < kThreads; ++i)
        comps.push_back(otherComp("p" + std::to_string(i), "figures " + std::to_string(i)));
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([i, &shown, &comps] {
                const auto at = static_cast<std::size_t>(i);
                shown[at] = proofOf(*comps[at], FormText);
            });
    }
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(shown[static_cast<std::size_t>(i)], "figures " + std::to_string(i));
    std::istringstream runs(readFile("runs"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(runs, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u * kThreads);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        ASSERT_EQ(lines[i].rfind("start p", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i + 1], "end " + lines[i].substr(6));
    }
}

#endif  // !defined(_WIN32)

TEST(OtherKindHelp, NamesThePlatformsScript) {
    const std::string help = prover_script::otherKindHelpText();
    EXPECT_EQ(help.rfind("Other\r\n", 0), 0u);
    // The Windows text writes the file names in capitals, as its command interpreter may.
    std::string lowered = help;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lowered.find(prover_script::kScriptName), std::string::npos);
    EXPECT_NE(lowered.find("vmprove.out"), std::string::npos);
    EXPECT_EQ(help.find("VMROVE"), std::string::npos);
    EXPECT_EQ(help.substr(help.size() - 2), "\r\n");
    for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
        EXPECT_EQ(help[at - 1], '\r') << at;
}

}  // namespace
