// velmora check and velmora list over a fixture that holds a true, a false, a not-round
// and an erroneous composition of Korvit, Meldun and SIRIL (in that order), then an
// Other and a Text one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/test_support.h"

namespace {

using testing_support::dataPath;
using testing_support::readFile;
using testing_support::runProgram;
using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::writeFile;

const std::string kFixture = dataPath("cli/verdicts.cmp");

// Where a proof ran to its end, the length and title come from the proof, not the file: K1 is
// stored with length 0 and the title Stedman Cinques (see kLongList), yet shows 252 and Stedman
// Triples here. Errors and unproved compositions keep the stored values. Names are expected as raw
// Latin-1 bytes, and the tab inside the last identifier comes out as a space, which keeps each
// composition on one line.
const std::string kCheckLines =
    " 1     252  true        Stedman Triples by John Smith (K1)\n"
    " 2      90  false       Stedman Triples by John Smith (K2): rows 2 and 88 are both 2314567\n"
    " 3      92  not round   Stedman Triples by Jones (K3)\n"
    " 4    5040  error       Stedman Triples by Jones (K4): line 1, column 1: Too many bells\n"
    " 5     280  true        Grandsire Triples by Ann Brown (M1)\n"
    " 6     600  false       Cambridge Surprise Minor by Ann Brown (M2): rows 216 and 336 are "
    "both 145623\n"
    " 7      70  not round   Grandsire Triples by Ann Brown (M3)\n"
    " 8       0  error       Stedman Cinques by Ann Brown (M4): line 1, column 1: Too many bells\n"
    " 9      60  true        Stedman Cinques by Jos\xe9 B\xe9zier (S1)\n"
    "10      73  false       Plain Bob Minor by Jos\xe9 B\xe9zier (S2): row 73 repeats 214365\n"
    "11      42  not round   Grandsire Triples by Jos\xe9 B\xe9zier (S3)\n"
    "12      60  error       Minor by Jos\xe9 B\xe9zier (S4): line 2, column 7: Syntax Error "
    "(Unmatched brackets?)\n"
    "13    5040  not proved  Plain Bob Major by Green (O1)\n"
    "14     720  not proved  Stedman Minor by Green (\"T1\" tab)\n";
const std::string kCheckSummary =
    "14 compositions: 3 true, 3 false, 3 not round, 3 errors, 2 not proved\n";

// The lines of a command's output, the first word of each.
std::vector<std::string> firstWords(const std::string& text, bool skipHeading) {
    std::vector<std::string> words;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Drops the first line alone: the flag is cleared there, so the rest pass through.
        if (skipHeading) {
            skipHeading = false;
            continue;
        }
        std::istringstream word(line);
        std::string first;
        word >> first;
        // A blank line adds an empty word, so unexpected blank lines in the output make a
        // comparison fail instead of going unnoticed.
        words.push_back(first);
    }
    return words;
}

// Spells positions as the output does, to compare with firstWords: {4, 11} gives "4" and "11".
std::vector<std::string> positions(std::initializer_list<int> numbers) {
    std::vector<std::string> words;
    for (int n : numbers) words.push_back(std::to_string(n));
    return words;
}

// A JSON document read back by Python's json module (strict UTF-8 first), each item of
// the top array written again with sorted keys and ASCII escapes, one a line; or the
// reason it could not be read.
std::string readBack(const std::string& json) {
    const std::string script =
        "import json, sys\n"
        "items = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
        "assert isinstance(items, list)\n"
        "for item in items: print(json.dumps(item, sort_keys=True))\n";
    auto result = runProgram("/usr/bin/env", {"python3", "-c", script}, json);
    // Bytes that are not UTF-8, malformed JSON and a top value that is not an array each end
    // Python with a non-zero status. The caller then gets Python's own message in place of the
    // items, and its comparison fails with the cause in view.
    return result.status == 0 ? result.out : "cannot read: " + result.err;
}

// Tests that go through readBack ask this first and skip when it is false, since readBack starts
// python3 by the same /usr/bin/env route.
bool havePython() {
#if defined(_WIN32)
    return false;
#else
    return runProgram("/usr/bin/env", {"python3", "-c", "pass"}).status == 0;
#endif
}

TEST(CliCheck, OneLineEachAndASummary) {
    auto result = runVelmora({"check", kFixture});
    // Status 3 because the fixture holds false, not-round and erroneous compositions; the two that
    // are not proved would not cause it alone.
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.out, kCheckLines + kCheckSummary);
    EXPECT_EQ(result.err, "");
}

TEST(CliCheck, TheSameWhateverTheNumberOfWorkers) {
    std::string many;
    const std::string fixture = readFile(kFixture);
    // Twelve copies of 14 compositions make 168, enough work for eight workers to finish out of
    // order.
    for (int i = 0; i < 12; ++i) many += fixture;
    // Figures whose out-of-place tokens are reported on standard error as they are read:
    // the reports come in collection order, whole, however many proofs run at once.
    std::string tokens;
    // Each entry has its own number in its figures, so the 30 are not identical.
    for (int i = 0; i < 30; ++i) tokens += "p0|a1|f#7 43 99 zz a" + std::to_string(i) + " b c||";
    auto oneByOne = runVelmora({"check", "-", "--jobs=1"}, tokens);
    // Pins the start of the reports to known text. Without it, two empty error streams would count
    // as equal below and the comparison of orders would prove nothing.
    const std::string firstReports = "Unexpected Token Block z\nUnexpected Token 0b\n";
    EXPECT_EQ(oneByOne.err.substr(0, firstReports.size()), firstReports);
    EXPECT_EQ(runVelmora({"check", "-", "--jobs=8"}, tokens).err, oneByOne.err);
    for (const bool json : {false, true}) {
        std::vector<std::string> arguments{"check", "-", "--jobs=1"};
        if (json) arguments.push_back("--json");
        auto one = runVelmora(arguments, many);
        // Replaces the --jobs=1 at index 2 and leaves a --json after it in place, so the two runs
        // differ in the number of workers and nothing else. Keep --jobs third in the list above.
        arguments[2] = "--jobs=8";
        auto eight = runVelmora(arguments, many);
        EXPECT_EQ(one.status, 3);
        EXPECT_EQ(eight.status, 3);
        EXPECT_EQ(eight.out, one.out);
        // Text has 168 composition lines and a summary, 169 in all; JSON has 168 items between a
        // line for each bracket, 170, and no summary.
        EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), json ? 170 : 169);
    }
    auto eight = runVelmora({"check", "-", "-j8"}, many);
    // Takes the last line. The search for a newline starts at size() - 2, just before the one that
    // ends the output; from the very end it would find that one and leave an empty string. The
    // counts are the fixture's times twelve: 3 * 12 = 36 and 2 * 12 = 24.
    EXPECT_EQ(eight.out.substr(eight.out.rfind('\n', eight.out.size() - 2) + 1),
              "168 compositions: 36 true, 36 false, 36 not round, 36 errors, 24 not proved\n");
}

// Status 0 means that no chosen composition is false, not round or in error, which also holds for
// an empty collection; 3 means that at least one is. Wrong arguments give 1, and a file that
// cannot be read gives 2, be it the collection or the music list.
TEST(CliCheck, ExitStatuses) {
    TempDir dir;
    // The second composition is a text one, which is not proved, so this file also shows that such
    // a composition leaves the status at 0.
    writeFile(dir.file("true.cmp"), "p0|a1|t0S11|f#7 <7 14> 14 14 14||p4|a2|t0S11|fText||");
    writeFile(dir.file("empty.cmp"), "");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // its beginning
    };
    // The filters decide the status as well as the output: the fixture gives 3 as a whole but 0
    // for --index 1 or --verdict true. Numbers are tried just outside their limits, 0 and 257 for
    // --jobs and 15 for a collection of 14. An index past the end counts as a wrong argument (1),
    // not as a failure to read (2).
    const Case cases[] = {
        {{"check", dir.file("true.cmp")}, 0, ""},
        {{"check", dir.file("empty.cmp")}, 0, ""},
        {{"check", kFixture}, 3, ""},
        {{"check", kFixture, "--index", "1"}, 0, ""},
        {{"check", kFixture, "--index", "2"}, 3, ""},
        {{"check", kFixture, "--verdict", "true"}, 0, ""},
        {{"check", kFixture, "--verdict", "not-proved"}, 0, ""},
        {{"check", kFixture, "--verdict", "not-round"}, 3, ""},
        {{"check", kFixture, "--kind", "text"}, 0, ""},
        {{"check", kFixture, "--kind", "siril"}, 3, ""},
        {{"check", kFixture, "--json"}, 3, ""},
        {{"check"}, 1, "velmora check: expected one collection file\n"},
        {{"check", kFixture, kFixture}, 1, "velmora check: expected one collection file\n"},
        {{"check", kFixture, "--index", "15"},
         1,
         "velmora check: no composition 15: the collection holds 14\n"},
        {{"check", kFixture, "--jobs", "0"},
         1,
         "velmora check: invalid --jobs '0' (expected a number from 1 to 256)\n"},
        {{"check", kFixture, "-j", "257"}, 1, "velmora check: invalid --jobs '257'"},
        {{"check", kFixture, "--jobs", "two"}, 1, "velmora check: invalid --jobs 'two'"},
        {{"check", kFixture, "--verdict", "maybe"},
         1,
         "velmora check: unknown verdict 'maybe' (expected true, false, not-round, error or "
         "not-proved)\n"},
        {{"check", kFixture, "--kind", "stedman"},
         1,
         "velmora check: unknown kind 'stedman' (expected korvit, meldun, siril, other or "
         "text)\n"},
        {{"check", kFixture, "--stage", "seven"},
         1,
         "velmora check: invalid --stage 'seven' (expected a number of bells)\n"},
        {{"check", kFixture, "--length", "100..50"},
         1,
         "velmora check: invalid --length '100..50' (expected MIN..MAX, MIN.., ..MAX or N, "
         "with MIN at most MAX)\n"},
        {{"check", kFixture, "--frobnicate"}, 1, "velmora check: Unrecognised option"},
        {{"check", dir.file("missing.cmp")},
         2,
         "velmora: cannot read '" + dir.file("missing.cmp") + "': No such file or directory\n"},
        {{"check", kFixture, "--music", dir.file("missing.txt")},
         2,
         "velmora: cannot read '" + dir.file("missing.txt") + "'"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += argument + " ";
        // Adds the arguments to each failure message of this round, since the expectations below
        // are the same lines for every case.
        SCOPED_TRACE(line);
        auto result = runVelmora(c.arguments);
        EXPECT_EQ(result.status, c.status);
        // Compares no more characters than the case gives, so a case may state the whole message
        // or just its beginning, as the one for --jobs 257 does.
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
        // An empty beginning matches whatever was written, so the cases that expect silence need
        // this check of the whole stream.
        if (c.err.empty()) {
            EXPECT_EQ(result.err, "");
        }
        // Wrong arguments must also bring up the usage text, wherever it stands after the message.
        if (c.status == 1) {
            EXPECT_NE(result.err.find("Usage: velmora check"), std::string::npos);
        }
    }
}

TEST(CliCheck, FiltersChooseWhatIsProvedAndCounted) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> chosen;
    };
    // Filters combine, and a composition must pass them all: JONES matches 3 and 4 whatever the
    // case of the letters, and of these just 4 is in error. A verdict filter works on the proof's
    // result, so --index 6 with --verdict true leaves nothing, because composition 6 proves false.
    const Case cases[] = {
        {{"--verdict", "true"}, positions({1, 5, 9})},
        {{"--verdict", "false"}, positions({2, 6, 10})},
        {{"--verdict", "not-round"}, positions({3, 7, 11})},
        {{"--verdict", "error"}, positions({4, 8, 12})},
        {{"--verdict", "not-proved"}, positions({13, 14})},
        {{"--verdict", "false", "--kind", "korvit"}, positions({2})},
        {{"--match", "JONES", "--verdict=error"}, positions({4})},
        {{"--index", "6", "--verdict", "false"}, positions({6})},
        {{"--index", "6", "--verdict", "true"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"check", kFixture};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        auto result = runVelmora(arguments);
        std::vector<std::string> words = firstWords(result.out, false);
        // back() and pop_back() below need at least one line. The summary is expected even when
        // nothing is chosen, and then begins with 0.
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.back(), std::to_string(c.chosen.size()));  // the summary counts them
        // With the summary's count removed, the words left are the positions alone.
        words.pop_back();
        // The message reads options[1], so each case in the table needs two options or more.
        EXPECT_EQ(words, c.chosen) << c.options.front() << " " << c.options[1];
    }
}

TEST(CliCheck, JsonReadsBackWithEveryField) {
    if (!havePython()) GTEST_SKIP() << "python3 reads the JSON back";
    auto result = runVelmora({"check", kFixture, "--json"});
    EXPECT_EQ(result.status, 3);
    // The opening bracket stands on a line of its own, which the line count of the test with many
    // workers relies on.
    EXPECT_EQ(result.out.substr(0, 2), "[\n");
    const std::string items = readBack(result.out);
    std::vector<std::string> lines;
    std::istringstream split(items);
    for (std::string line; std::getline(split, line);) lines.push_back(line);
    // Stops here if the count is wrong, since the checks below index up to lines[13]. When
    // readBack failed, the message shows its reason.
    ASSERT_EQ(lines.size(), 14u) << items;
    // The keys are in alphabetical order because readBack sorts them; the order in which the
    // program writes them is not tested.
    EXPECT_EQ(lines[0],
              R"({"composer": "John Smith", "identifier": "K1", "kind": "korvit", "length": 252, )"
              R"("position": 1, "summary": "", "title": "Stedman Triples", "verdict": "true"})");
    // A false composition gains a repeat object with the two row numbers and the row they share,
    // the same facts as "rows 2 and 88 are both 2314567" in the text output.
    EXPECT_EQ(lines[1],
              R"({"composer": "John Smith", "identifier": "K2", "kind": "korvit", "length": 90, )"
              R"("position": 2, "repeat": {"first": 2, "row": "2314567", "second": 88}, )"
              R"("summary": "2 repeated rows", "title": "Stedman Triples", "verdict": "false"})");
    // An error gains line, column and the bare message, while the summary carries the same message
    // after "Error: ". The length is the stored 5040, as there is no proved one.
    EXPECT_EQ(lines[3],
              R"({"column": 1, "composer": "Jones", "error": "Too many bells", "identifier": )"
              R"("K4", "kind": "korvit", "length": 5040, "line": 1, "position": 4, "summary": )"
              R"("Error: Too many bells", "title": "Stedman Triples", "verdict": "error"})");
    EXPECT_EQ(lines[9],
              R"({"composer": "Jos\u00e9 B\u00e9zier", "identifier": "S2", "kind": "siril", )"
              R"("length": 73, "position": 10, "repeat": {"first": null, "row": "214365", )"
              R"("second": 73}, "summary": "73 rows ending in 214365", "title": )"
              R"("Plain Bob Minor", "verdict": "false"})");
    EXPECT_EQ(lines[10].find(R"("verdict": "not round")") != std::string::npos, true);
    // The identifier keeps its quotes and its tab, escaped, where the text output shows a space in
    // place of the tab.
    EXPECT_EQ(lines[13],
              R"({"composer": "Green", "identifier": "\"T1\"\ttab", "kind": "text", )"
              R"("length": 720, "position": 14, "summary": "", "title": "Stedman Minor", )"
              R"("verdict": "not proved"})");

    // Nothing chosen is an empty array, still a document.
    auto none = runVelmora({"check", kFixture, "--json", "--stage", "99"});
    // A filter that leaves nothing is no failure, so the status is 0 as for an empty collection.
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "[]\n");
}

#if !defined(_WIN32)
// --other runs each Other composition's prover as prove does; the verdict stays "not
// proved" (another prover's words are not read), but a prover that cannot run is an error.
TEST(CliCheck, OtherCompositionsRunOnlyWithOther) {
    TempDir dir;
    // The directory is still empty, so the prover's script cannot be found there. That turns the
    // composition into an error and the status into 3.
    auto without =
        runVelmora({"check", kFixture, "--kind", "other", "--other"}, "", dir.path().string());
    EXPECT_EQ(without.status, 3);
    // The summary has the singular for one composition and one error, and leaves out the
    // not-proved count when it is zero; the run below shows it when it is 1.
    EXPECT_EQ(without.out,
              "13    5040  error       Plain Bob Major by Green (O1): cannot run vmprove.sh: No "
              "such file or directory\n"
              "1 composition: 0 true, 0 false, 0 not round, 1 error\n");

    // Stands in for a real prover: it writes its first argument and a second line to vmprove.out.
    // The line expected below ends in "Proved by show", so that argument is "show" and the second
    // line of the prover's output is not displayed.
    writeFile(dir.file("vmprove.sh"),
              "printf 'Proved by %s\\nsecond line\\n' \"$1\" > vmprove.out\n");
    auto with =
        runVelmora({"check", kFixture, "--kind", "other", "--other"}, "", dir.path().string());
    // The prover ran, but the verdict stays not proved, which does not raise the status.
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.out,
              "13    5040  not proved  Plain Bob Major by Green (O1): Proved by show\n"
              "1 composition: 0 true, 0 false, 0 not round, 0 errors, 1 not proved\n");
    // The figures handed to the prover stay behind in vmprove.in after the run, which the last
    // part of this test uses as the trace of a run.
    EXPECT_EQ(readFile(dir.file("vmprove.in")), "&x18x18x18x18,12");

    // Removes what the run above left, so that the file can exist below only if the run without
    // --other wrote it again.
    std::filesystem::remove(dir.file("vmprove.in"));
    auto notAsked = runVelmora({"check", kFixture, "--kind", "other"}, "", dir.path().string());
    EXPECT_EQ(notAsked.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("vmprove.in")));
}
#endif

// The fields as the file stores them, with nothing proved: the first three have length 0 and stage
// 11 here, whereas check reports proved lengths and other titles. Each accented letter is one byte
// and fills one column, so the columns line up in the output though the escapes make them look
// uneven here.
const std::string kLongList =
    "No.  Length  Title              Composer     Identifier  Stage  Kind\n"
    "  1       0  Stedman Cinques    John Smith   K1             11  korvit\n"
    "  2       0  Stedman Cinques    John Smith   K2             11  korvit\n"
    "  3       0  Stedman Cinques    Jones        K3             11  korvit\n"
    "  4    5040  Stedman Triples    Jones        K4              7  korvit\n"
    "  5       0  Stedman Cinques    Ann Brown    M1             11  meldun\n"
    "  6       0  Stedman Cinques    Ann Brown    M2             11  meldun\n"
    "  7       0  Stedman Cinques    Ann Brown    M3             11  meldun\n"
    "  8       0  Stedman Cinques    Ann Brown    M4             11  meldun\n"
    "  9       0  Stedman Cinques    Jos\xe9 B\xe9zier  S1             11  siril\n"
    " 10       0  Plain Bob Minor    Jos\xe9 B\xe9zier  S2              6  siril\n"
    " 11       0  Grandsire Triples  Jos\xe9 B\xe9zier  S3              7  siril\n"
    " 12      60  Minor              Jos\xe9 B\xe9zier  S4              6  siril\n"
    " 13    5040  Plain Bob Major    Green        O1              8  other\n"
    " 14     720  Stedman Minor      Green        \"T1\" tab        6  text\n";

TEST(CliList, LongAndJsonShowTheStoredFields) {
    auto result = runVelmora({"list", kFixture, "--long"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kLongList);
    // The short option and a collection read from standard input must give the very same table.
    EXPECT_EQ(runVelmora({"list", "-l", "-"}, readFile(kFixture)).out, kLongList);

    // Stands after the checks of the table, so those still run, and can fail, on a machine without
    // Python.
    if (!havePython()) GTEST_SKIP() << "python3 reads the JSON back";
    auto json = runVelmora({"list", kFixture, "--json"});
    EXPECT_EQ(json.status, 0);
    const std::string items = readBack(json.out);
    EXPECT_EQ(items.substr(0, items.find('\n')),
              R"({"composer": "John Smith", "identifier": "K1", "kind": "korvit", "length": 0, )"
              R"("position": 1, "stage": 11, "title": "Stedman Cinques"})");
    // Searches for the twelfth item anywhere in the text instead of comparing all 14; its title
    // and composer test a stored length that is not zero and the accented letters.
    EXPECT_NE(items.find(R"({"composer": "Jos\u00e9 B\u00e9zier", "identifier": "S4", )"
                         R"("kind": "siril", "length": 60, "position": 12, "stage": 6, )"
                         R"("title": "Minor"})"),
              std::string::npos)
        << items;
}

TEST(CliList, WithoutOptionsTheSummaryLinesAsEver) {
    auto result = runVelmora({"list", kFixture});
    // The inner find gives the end of the first line and the outer one the end of the second, so
    // this compares the first two lines with their newlines.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n', result.out.find('\n') + 1) + 1),
              "0:John Smith (K1)\n0:John Smith (K2)\n");
    // One line for each of the 14 compositions: the short form has neither heading nor summary.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 14);
}

// Every filter, on list (which proves nothing): the positions it chooses.
TEST(CliList, EachFilterChoosesByTheStoredFields) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> chosen;
    };
    // Both ends of a length range are included, and an end left out is open: ..60 takes
    // composition 12, whose length is 60, along with the zeros. Text matches look at stored
    // fields, so "grandsire" finds 11 but not 5, which has that title only once proved, and
    // "unmatched" finds nothing although the proof of 12 reports that word. In the last case kind
    // and stage leave 10 and 12, and ..0 then drops 12.
    const Case cases[] = {
        {{}, positions({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
        {{"--kind", "korvit"}, positions({1, 2, 3, 4})},
        {{"--kind=meldun"}, positions({5, 6, 7, 8})},
        {{"--kind", "siril"}, positions({9, 10, 11, 12})},
        {{"--kind", "other"}, positions({13})},
        {{"--kind", "text"}, positions({14})},
        {{"--stage", "7"}, positions({4, 11})},
        {{"--stage", "6"}, positions({10, 12, 14})},
        {{"--length", "1.."}, positions({4, 12, 13, 14})},
        {{"--length", "..60"}, positions({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12})},
        {{"--length", "700..1000"}, positions({14})},
        {{"--length", "5040"}, positions({4, 13})},
        {{"--composer", "BROWN"}, positions({5, 6, 7, 8})},
        {{"--composer", "jos\xc9"}, positions({9, 10, 11, 12})},  // Latin-1 capitals fold too
        {{"--match", "k2"}, positions({2})},                      // identifier
        {{"--match", "true touch"}, positions({1})},              // comments
        {{"--match", "unmatched"}, {}},
        {{"--match", "prove (&"}, positions({12})},   // figures
        {{"--match", "grandsire"}, positions({11})},  // the stored title
        {{"--match", "green"}, positions({13, 14})},  // composer
        {{"--match", ""}, positions({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
        {{"--kind", "siril", "--stage", "6", "--length", "..0"}, positions({10})},
    };
    for (const Case& c : cases) {
        // --long puts the position first on each line, where firstWords picks it up; the short
        // form begins with other text.
        std::vector<std::string> arguments{"list", kFixture, "--long"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        auto result = runVelmora(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        // The table starts with a heading, whose "No." must not count as a position.
        EXPECT_EQ(firstWords(result.out, true), c.chosen)
            << (c.options.empty() ? "" : c.options.front());
    }
}

// prove and export write each chosen composition as they write it in the whole
// collection; with no composition chosen, there is nothing to write.
TEST(CliFilters, ProveAndExportWriteTheChosenCompositionsAsEver) {
    // Takes the arguments by value, as it puts the command and the fixture in front of them. It
    // returns the output alone, so the status of these runs is not checked.
    const auto prove = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"prove", kFixture});
        return runVelmora(arguments).out;
    };
    std::string sirilOnes;
    // Positions 9 to 12 are the SIRIL compositions of the fixture. Each is proved in a run of its
    // own, and the joined outputs are what one filtered run must write, byte for byte.
    for (int i = 9; i <= 12; ++i) sirilOnes += prove({"--index", std::to_string(i)});
    EXPECT_EQ(prove({"--kind", "siril"}), sirilOnes);
    // The XML form must join up in the same way, so a run over several compositions may not wrap
    // them in anything that a run over one lacks.
    EXPECT_EQ(prove({"--kind", "siril", "--form", "xml"}),
              prove({"--index", "9", "--form", "xml"}) + prove({"--index", "10", "--form", "xml"}) +
                  prove({"--index", "11", "--form", "xml"}) +
                  prove({"--index", "12", "--form", "xml"}));
    // Composition 3 is a Korvit one, so the two filters together leave nothing, and the output is
    // empty, without even a heading.
    EXPECT_EQ(prove({"--index", "3", "--kind", "meldun"}), "");
    EXPECT_EQ(prove({"--composer", "nobody"}), "");

    auto text =
        runVelmora({"export", kFixture, "--format", "text", "--output", "-", "--kind", "siril"});
    // The export succeeds with status 0 even though composition 12, one of those chosen, is in
    // error.
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, sirilOnes);

    // XHTML: the index and the sections of the chosen ones, each as in the whole export.
    auto whole = runVelmora({"export", kFixture, "--format", "xhtml", "--output", "-"});
    auto some =
        runVelmora({"export", kFixture, "--format", "xhtml", "--output", "-", "--match", "brown"});
    EXPECT_EQ(some.status, 0);
    std::istringstream lines(some.out);
    int headings = 0;
    for (std::string line; std::getline(lines, line);) {
        // A match at position 0 is the only one this call can find, so it tests whether the line
        // begins with the tag. Other lines, the index among them, are passed over.
        if (line.rfind("<h3>", 0) != 0) continue;
        ++headings;
        // The same heading line must occur in the export of the whole collection, so filtering may
        // not alter or renumber it.
        EXPECT_NE(whole.out.find(line), std::string::npos) << line;
        EXPECT_NE(line.find("Ann Brown"), std::string::npos) << line;
    }
    // The filter matches four compositions, 5 to 8. The count also makes sure that the checks in
    // the loop ran at all.
    EXPECT_EQ(headings, 3);  // the fourth is in error and has none
}

}  // namespace
