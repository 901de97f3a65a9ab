/*
 * Drives the velmora command line through runVelmora and compares what comes back: the exit
 * status, the bytes on standard output and standard error, and the files written. Each test that
 * needs files writes its input into a TempDir of its own, so the tests share only the constant
 * kTwo and can run in any order. The expected statuses follow one scheme: 0 for success, 1 for
 * arguments that cannot be used, 2 for files or output that cannot be read or written. Most
 * expectations are exact byte comparisons, so a change to any wording or field order shows up
 * here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using testing_support::readFile;
using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::withNuls;
using testing_support::writeFile;

// Already in the form convert writes, so tests can expect it back unchanged. The line feed inside
// the last field shows that a record ends at a double bar, not at a line end.
const std::string kTwo = "p1|a3|t5040G7|cSmith|gA B|iP1||p4|a4|t84S7|cJones|fx\ny||";

TEST(CliList, OneSummaryLinePerComposition) {
    TempDir dir;
    writeFile(dir.file("c.cmp"), kTwo);
    auto result = runVelmora({"list", dir.file("c.cmp")});
    EXPECT_EQ(result.status, 0);
    // The digits of the t field stand before the colon, then the g and c fields, then the i field
    // in brackets. The second record has no g or i field, which leaves "84:", a space and "Jones".
    EXPECT_EQ(result.out, "5040:A B Smith (P1)\n84: Jones\n");
    EXPECT_EQ(result.err, "");

    auto fromStdin = runVelmora({"list", "-"}, kTwo);
    EXPECT_EQ(fromStdin.out, result.out);
}

TEST(CliConvert, RoundTripsByteForByte) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // Several expectations rest on the same filling in: a record without a readable t field is
    // written with t0S11, and one without an a field gets the number after the largest read, as in
    // a5 followed by a6. The length 33 in the NUL case is needed because a plain literal would end
    // at its first NUL; it counts the two closing NULs but not the terminator the language adds.
    const Case cases[] = {
        {"current format", kTwo, kTwo},
        {"NUL separators", std::string("p1\0a3\0t0S11\0cSmith\0\0p0\0a4\0t0S11\0\0", 33),
         "p1|a3|t0S11|cSmith||p0|a4|t0S11||"},
        {"records without a kind prefix take the kind before", "p1|a3||a4|cX||",
         "p1|a3|t0S11||p1|a4|t0S11|cX||"},
        {"unknown tags are dropped", "p0|a5|zjunk|t84S7|cA||", "p0|a5|t84S7|cA||"},
        {"a NUL inside a value ends it", withNuls("p0|a1|cSm\0ith||"), "p0|a1|t0S11|cSm|ith||"},
        {"a third bar starts a record that ends at once", "p0|a1|cA|||cB||",
         "p0|a1|t0S11|cA||p0|a2|t0S11||"},
        {"a number that does not read loses no other field", "p0|a1|tx|cA||p0|a2|cB||",
         "p0|a1|t0S11|cA||p0|a2|t0S11|cB||"},
        {"a line break before the prefix hides it", "p1|a1||\r\np2|a2||\r\n",
         "p1|a1|t0S11||p1|a2|t0S11||"},
        {"an unknown kind keeps the fields", "p9|a1|cA|fx||", "p4|a1|t0S11|cA|fx||"},
        {"ids go on after the largest read", "p0|a5||p0||", "p0|a5|t0S11||p0|a6|t0S11||"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so an out.cmp left by the case before cannot pass for this
        // one's result.
        TempDir dir;
        writeFile(dir.file("in.cmp"), c.input);
        auto result = runVelmora({"convert", dir.file("in.cmp"), "--output", dir.file("out.cmp")});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(readFile(dir.file("out.cmp")), c.output);
        // Converting the output again must change nothing: what convert writes is its own fixed
        // point. This run also covers the --output=PATH spelling, where the first gives the path
        // as a separate argument.
        auto again =
            runVelmora({"convert", dir.file("out.cmp"), "--output=" + dir.file("again.cmp")});
        EXPECT_EQ(readFile(dir.file("again.cmp")), c.output);
    }
}

// Standard input and output carry collections byte for byte, on Windows too (where they
// would otherwise turn CR LF into LF and back, and end at a Ctrl-Z).
TEST(CliConvert, StandardInputAndOutputCarryEveryByte) {
    // The space after \x1a ends the escape, which would otherwise take in any hex digits that
    // follow. The bytes e9 ff are not valid UTF-8, so a step that decoded the text would alter
    // them.
    const std::string current =
        "p4|a1|t0S11|cSm\r\nith|fone\r\ntwo\nthree\r|x\x1a y\xe9\xff||p4|a2|t0S11|f\r\n||";
    auto result = runVelmora({"convert", "-", "--output", "-"}, current);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, current);
    // Here the NUL separators become bars and the missing t field is added, while the CR LF and
    // the 1a byte inside the value stay as they are.
    auto older = runVelmora({"convert", "-", "--output", "-"}, withNuls("p4\0a1\0fA\r\nB\x1a\0\0"));
    EXPECT_EQ(older.out, "p4|a1|t0S11|fA\r\nB\x1a||");
    // The two records are already in order, so sort must give back the same bytes.
    EXPECT_EQ(runVelmora({"sort", "-", "--output", "-"}, current).out, current);
}

TEST(CliSort, WritesTheCollectionInCollectionOrder) {
    TempDir dir;
    writeFile(dir.file("in.cmp"),
              "p0|a1|t1G7|cb||p0|a2|t1S9|cc||p0|a3|n4|t1G5|ca||p0|a4|t1S5|cd||");
    auto result = runVelmora({"sort", dir.file("in.cmp"), "-o", dir.file("out.cmp")});
    EXPECT_EQ(result.status, 0) << result.err;
    // The expected order a3, a4, a2, a1 is neither that of the ids nor that of the c values, and
    // the records keep their ids when they move. The n field, read before t, is written after c,
    // so sort also puts the fields in their standard order.
    EXPECT_EQ(readFile(dir.file("out.cmp")),
              "p0|a3|t1G5|ca|n4||p0|a4|t1S5|cd||p0|a2|t1S9|cc||p0|a1|t1G7|cb||");
}

TEST(CliProve, WritesEveryCompositionOrOne) {
    TempDir dir;
    writeFile(dir.file("c.cmp"), "p4|a1|t0S11|ffirst\n||p4|a2|t0S11|fsecond\n||");
    EXPECT_EQ(runVelmora({"prove", dir.file("c.cmp")}).out, "first\nsecond\n");
    // The index counts from 1, so 2 picks the second record.
    EXPECT_EQ(runVelmora({"prove", dir.file("c.cmp"), "--index", "2"}).out, "second\n");
    EXPECT_EQ(runVelmora({"prove", dir.file("c.cmp"), "-i1"}).out, "first\n");
}

// Tokens the provers pass over are reported on standard error as they always were, one
// composition after another in collection order, by every command that proves.
TEST(CliProve, EveryProvingCommandReportsTokensPassedOverInOrder) {
    TempDir dir;
    writeFile(dir.file("c.cmp"),
              "p0|a1|t14S7|f#7 Q 3 (14)||p0|a2|t14S7|f#7 <2> <||p0|a3|t14S7|f#7 A 5||");
    writeFile(dir.file("touch.s7"), "#7 B 9");
    // The middle report has neither a number nor a line end, so the report of the third
    // composition continues on the same line. The run with --index 3 below gives that last part
    // alone.
    const std::string reports = "Unexpected Token 3b\nUnexpected Token Unexpected Token 5b\n";
    EXPECT_EQ(runVelmora({"prove", dir.file("c.cmp")}).err, reports);
    EXPECT_EQ(runVelmora({"prove", dir.file("c.cmp"), "--index", "3"}).err,
              "Unexpected Token 5b\n");
    // Every format must prove each composition once and in order: a second pass, or work finishing
    // out of turn, would change this text.
    for (const char* format : {"text", "xml", "xhtml", "pdf", "eps"}) {
        const auto exported = runVelmora({"export", dir.file("c.cmp"), "--format", format,
                                          "--output", dir.file(std::string("x.") + format)});
        EXPECT_EQ(exported.status, 0) << format;
        EXPECT_EQ(exported.err, reports) << format;
    }
    // Only the token from touch.s7 is reported. The three compositions already in the collection
    // would add their own reports if import proved them again.
    const auto imported = runVelmora(
        {"import", dir.file("c.cmp"), dir.file("touch.s7"), "--output", dir.file("i.cmp")});
    EXPECT_EQ(imported.err, "Unexpected Token 9b\n");
}

TEST(CliErrors, UsageAndFileErrors) {
    TempDir dir;
    writeFile(dir.file("c.cmp"), kTwo);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        // Just the beginning of the message, because usage errors may go on with a usage text.
        std::string errStart;
    };
    const Case cases[] = {
        {{}, 1, "velmora -- a database"},
        {{"frobnicate"}, 1, "velmora: unknown command 'frobnicate'\n"},
        {{"list"},
         1,
         "velmora list: expected one collection file\nUsage: velmora list COLLECTION "},
        {{"list", "-x", dir.file("c.cmp")}, 1, "velmora list: Unrecognised option: -x\n"},
        {{"list", dir.file("missing.cmp")},
         2,
         "velmora: cannot read '" + dir.file("missing.cmp") + "': No such file or directory\n"},
        {{"list", dir.path().string()},
         2,
         "velmora: cannot read '" + dir.path().string() + "': Is a directory\n"},
        {{"convert", dir.file("c.cmp")}, 1, "velmora convert: expected --output PATH\n"},
        {{"prove", dir.file("c.cmp"), "--index", "3"},
         1,
         "velmora prove: no composition 3: the collection holds 2\n"},
        {{"prove", dir.file("c.cmp"), "--index", "x"},
         1,
         "velmora prove: Invalid integer argument: \"x\"\n"},
        {{"prove", dir.file("c.cmp"), "--form", "pdf"},
         1,
         "velmora prove: unknown form 'pdf' (expected text, xml or xhtml)\n"},
    };
    for (const Case& c : cases) {
        auto result = runVelmora(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        // When the message is shorter than errStart, substr returns what there is, so the
        // comparison fails without throwing.
        EXPECT_EQ(result.err.substr(0, c.errStart.size()), c.errStart);
        // File errors must be exactly one line, so the first line feed has to be the last
        // character. An empty message would make both sides npos, but the comparison above already
        // fails for it.
        if (c.status == 2) {
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);  // one line
        }
    }
}

TEST(CliErrors, AFailedWriteKeepsTheOldFileAndLeavesNoPartialFile) {
    TempDir dir;
    writeFile(dir.file("c.cmp"), kTwo);
    // The target folder does not exist: nothing can be written.
    auto result =
        runVelmora({"convert", dir.file("c.cmp"), "--output", dir.file("no/such/out.cmp")});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("no/such/out.cmp"), std::string::npos);

    // A target that is a folder is refused and left as it was.
    std::filesystem::create_directory(dir.file("folder"));
    result = runVelmora({"convert", dir.file("c.cmp"), "--output", dir.file("folder")});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));

    // A missing input writes nothing.
    writeFile(dir.file("old.cmp"), "old");
    result = runVelmora({"convert", dir.file("missing.cmp"), "--output", dir.file("old.cmp")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(readFile(dir.file("old.cmp")), "old");
    // Counts the entries directly in the folder. Besides a leftover temporary file, this would
    // also catch a folder "no" created for the first, failed target.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3);  // c.cmp, folder, old.cmp: no temporary file left
}

// A path that is not a plain file names something else to write into: the file a link
// leads to (the link stays), or a pipe or device (a file renamed over it would take its
// place, and over /dev/null that breaks the whole machine).
TEST(CliOutput, WritesThroughLinksAndIntoPipes) {
    TempDir dir;
    writeFile(dir.file("c.cmp"), kTwo);
#if defined(_WIN32)
    // The C++ library of MinGW-w64 can neither make nor follow symbolic links. The null
    // device has no node to replace: it is written in place.
    auto result = runVelmora({"convert", dir.file("c.cmp"), "--output", "NUL"});
    EXPECT_EQ(result.status, 0) << result.err;
    const int expectedEntries = 1;  // c.cmp
#else
    std::filesystem::create_directory(dir.file("real"));
    writeFile(dir.file("real/target.cmp"), "old");
    std::filesystem::create_symlink(dir.file("real/target.cmp"), dir.file("link.cmp"));
    auto result = runVelmora({"convert", dir.file("c.cmp"), "--output", dir.file("link.cmp")});
    EXPECT_EQ(result.status, 0) << result.err;
    // is_symlink looks at the link itself, so this fails if a regular file was renamed over it.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.cmp")));
    EXPECT_EQ(readFile(dir.file("real/target.cmp")), kTwo);

    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opened for reading first, without waiting, so that the writer's open does not wait.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Nothing reads the pipe until the command has ended, so its output must fit in the pipe's
    // buffer; kTwo is 56 bytes. The reader stays open meanwhile, which keeps the data available
    // after the writer exits.
    result = runVelmora({"convert", dir.file("c.cmp"), "--output", pipe});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string received(4096, '\0');
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    // A failed read returns -1, which would become a huge size if cast; it counts as nothing
    // received, and the comparison below then fails.
    received.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(received, kTwo);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    const int expectedEntries = 4;  // c.cmp, real, link.cmp, pipe
#endif
    // The iterator does not descend, so "real" counts as one entry and the file in it is not
    // counted.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, expectedEntries);  // no temporary file left
}

// Output that could not be written is a failure, not a success with nothing written.
TEST(CliOutput, AFullStandardOutputIsAFileError) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no device that is always full, like /dev/full";
#else
    TempDir dir;
    writeFile(dir.file("c.cmp"), kTwo);
    writeFile(dir.file("t.s10"), "2 3");
    const std::vector<std::vector<std::string> > commands = {
        {"list", dir.file("c.cmp")},
        {"convert", dir.file("c.cmp"), "--output", "-"},
        {"sort", dir.file("c.cmp"), "--output", "-"},
        {"import", dir.file("c.cmp"), dir.file("t.s10"), "--output", "-"},
        {"prove", dir.file("c.cmp")},
        {"export", dir.file("c.cmp"), "--format", "xml", "--output", "-"},
        // Help and version texts end the process from inside the option parser.
        {"--help"},
        {"--version"},
        {"convert", "--help"},
        {"siril", "--help"},
        {"siril", "-V"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front() + " " + command.back());
        // With sh -c, the first argument after the script becomes $0 and the rest "$@", so the
        // program path and its arguments pass through without being split or quoted again. The
        // redirection covers standard output alone, which leaves standard error to be captured,
        // and exec makes the status that of the program itself.
        std::vector<std::string> arguments = {"-c", "exec \"$0\" \"$@\" > /dev/full",
                                              VELMORA_CLI_PATH};
        arguments.insert(arguments.end(), command.begin(), command.end());
        const auto result = testing_support::runProgram("/bin/sh", arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "velmora: cannot write standard output: No space left on device\n");
    }
#endif
}

TEST(CliHelp, EveryCommandHasHelp) {
    for (const char* command : {"list", "prove", "convert", "sort"}) {
        // Help is answered before the arguments are checked: "list" without a file ends with
        // status 1, but with --help it succeeds and prints to standard output.
        auto result = runVelmora({command, "--help"});
        EXPECT_EQ(result.status, 0) << command;
        EXPECT_NE(result.out.find(std::string("Usage: velmora ") + command), std::string::npos);
        EXPECT_NE(result.out.find("  -?, --help             Print this help message\n"),
                  std::string::npos);
    }
    auto top = runVelmora({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("  list      one summary line per composition\n"), std::string::npos);
    EXPECT_EQ(runVelmora({"--version"}).out, "velmora is from Velmora version 1.0.\n");
}

}  // namespace
