#include <gtest/gtest.h>

#include <string>

#include "siril_test_util.h"

namespace {

using siril_test::error_of;
using siril_test::run;

const char* const kMinor = "6 bells\nlead = &-1-1-1\nplain = lead, +2\nbob = lead, +4\n";

TEST(SirilProof, Verdicts) {
    struct Case {
        const char* name;
        std::string script;
        std::string output;
    };
    const Case cases[] = {
        {"plain course", std::string(kMinor) + "prove 5 plain\n",
         "60 rows ending in 123456\nTouch is true\n"},
        {"not round", std::string(kMinor) + "prove 2 plain\n",
         "24 rows ending in 156342\nIs this OK?\n"},
        {"false, stopped at the first repeat", std::string(kMinor) + "prove 6 plain\n",
         "61 rows ending in 214365\nTouch not completed due to false row\n"},
        {"bobs", std::string(kMinor) + "prove 3 (2 plain, bob)\n",
         "73 rows ending in 214365\nTouch not completed due to false row\n"},
        {"no changes", "6 bells\nx =\nprove x\n", "0 rows ending in 123456\nTouch is true\n"},
        {"no prove", std::string(kMinor), ""},
        {"two proofs", "5 bells\nprove +3\nprove +3, +3\n",
         "1 rows ending in 21354\nIs this OK?\n2 rows ending in 12345\nTouch is true\n"},
        {"transpositions", "6 bells\nprove '654321', '654321'\n",
         "2 rows ending in 123456\nTouch is true\n"},
        {"two extents", "4 bells\n2 extents\nx = \"$\"\nprove +x, x, +x, x, +x, x, +x, x\n",
         "0\n0\n1\n2\n4 rows ending in 1234\nTouch is true\n"},
        {"third occurrence with two extents", "4 bells\n2 extents\nprove 3 (+x, +x)\n",
         "5 rows ending in 2143\nTouch not completed due to false row\n"},
        {"one notation on two stages", "4 bells\nprove +x.14\n6 bells\nprove +x.14\n",
         "2 rows ending in 2413\nIs this OK?\n2 rows ending in 241356\nIs this OK?\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.script), c.output) << c.name;
}

TEST(SirilProof, EachOfManySymbolsRunsItsOwnDefinition) {
    // More symbols than a proof keeps at hand, each named forwards and then some backwards.
    const char* const places[] = {"x",  "14",   "12",   "16",   "34",   "36",
                                  "56", "1236", "1256", "1456", "3456", "1234"};
    std::string script = "6 bells\n60 extents\n";
    std::string touch;
    for (int i = 0; i < 40; ++i) {
        script += "s" + std::to_string(i) + " = +" + places[(i * 7) % 12] + "\n";
        touch += (i ? ", s" : "s") + std::to_string(i);
    }
    for (int i = 39; i >= 0; i -= 3) touch += ", s" + std::to_string(i);
    EXPECT_EQ(run(script + "prove " + touch + "\n"), "54 rows ending in 431625\nIs this OK?\n");
}

TEST(SirilProof, NamesAlikeButForTheirMiddleRunTheirOwnDefinitions) {
    // Same length, same first and last eight characters: names that quick look-ups by a
    // name's ends would take for one another. Each list names them several times over, and
    // the proof must ring what the same touch written in place notation rings.
    const char* const places[] = {"x", "14", "12", "16", "34", "36", "56", "1236", "1256"};
    std::string script = "6 bells\n60 extents\n";
    std::string named;
    std::string written;
    for (int i = 0; i < 9; ++i)
        script += "abcdefgh" + std::to_string(i) + "ijklmnop = +" + places[i] + "\n";
    for (int i = 0; i < 45; ++i) {
        const int which = (i * 4) % 9;
        named += (i ? ", abcdefgh" : "abcdefgh") + std::to_string(which) + "ijklmnop";
        written += (i ? ", +" : "+") + std::string(places[which]);
    }
    const std::string expected = run("6 bells\n60 extents\nprove " + written + "\n");
    EXPECT_NE(expected.find("45 rows ending in"), std::string::npos) << expected;
    EXPECT_EQ(run(script + "prove " + named + "\n"), expected);
    // Defined again within the touch, each is a local, found by its whole name too.
    std::string locals;
    for (int i = 0; i < 9; ++i)
        locals += "(abcdefgh" + std::to_string(i) + "ijklmnop = +" + places[(i + 1) % 9] + "), ";
    std::string shifted;
    for (int i = 0; i < 45; ++i)
        shifted += (i ? ", +" : "+") + std::string(places[((i * 4) % 9 + 1) % 9]);
    EXPECT_EQ(run(script + "prove " + locals + named + "\n"),
              run(script + "prove " + shifted + "\n"));
}

TEST(SirilProof, Substitutions) {
    EXPECT_EQ(run("6 bells\nprove +x, \"#|$|@|\\t|\\'|\\\\|\\q\"\n"),
              "1|0|214365|\t|\"|\\|q\n1 rows ending in 214365\nIs this OK?\n");
    // A trailing backslash leaves the line open; "\n" inside breaks it.
    EXPECT_EQ(run("6 bells\nprove \"a\\\", \"b\\nc\"\n"),
              "ab\nc\n0 rows ending in 123456\nTouch is true\n");
    // "$$" writes the line and abandons the touch: no result, but abort runs.
    EXPECT_EQ(run("6 bells\nabort = \"aborted\"\nprove \"x$$y\", \"never\"\n"), "xy\naborted\n");
}

TEST(SirilProof, SpecialSymbols) {
    EXPECT_EQ(run("4 bells\nstart = \"start\"\nfinish = \"finish\"\neveryrow = \"@\"\n"
                  "rounds = \"rounds!\"\nprove +x, +x\n"),
              "start\n2143\n1234\nrounds!\nfinish\n2 rows ending in 1234\nTouch is true\n");
    // A conflict without "$$" runs for every row once false; the false verdict ends it.
    EXPECT_EQ(run("4 bells\nconflict = \"C@\"\nprove +x, +x, +x, +x\n"),
              "C2143\nC1234\n4 rows ending in 1234\nTouch is false in 2 rows\n");
    EXPECT_EQ(run("4 bells\nprove +x, +x, +x\n"),
              "3 rows ending in 2143\nTouch not completed due to false row\n");
}

TEST(SirilProof, RepetitionAndBreak) {
    EXPECT_EQ(run("4 bells\nprove 0 +x\n"), "0 rows ending in 1234\nTouch is true\n");
    // A break leaves only the innermost repetition.
    EXPECT_EQ(run("4 bells\nprove 3 (\"o\", repeat (\"i\", break))\n"),
              "o\ni\no\ni\no\ni\n0 rows ending in 1234\nTouch is true\n");
    // Outside any repetition, a break ends the touch without finish or a verdict.
    EXPECT_EQ(run("4 bells\nfinish = \"finish\"\nprove +x, break, +x\n"), "");
    // repeat with a break once rounds comes.
    EXPECT_EQ(run("5 bells\nprove repeat (+5.1, { /12345/ : break })\n"),
              "10 rows ending in 12345\nTouch is true\n");
}

TEST(SirilProof, MatchBlocks) {
    // The test runs on a copy: a list's left part rings changes that the real row never
    // sees, and the copy writes nothing.
    EXPECT_EQ(run("4 bells\nprove { (+x, \"seen?\", /2143/) : \"ahead\" }, \"@\"\n"),
              "ahead\n1234\n0 rows ending in 1234\nTouch is true\n");
    // Clauses are tried in order; the first whose test holds runs.
    EXPECT_EQ(run("4 bells\nx = { /1*/ : \"one\" ; /*4/ : \"four\" ; \"else\" }\n"
                  "prove x, +x, x, +12, x\n"),
              "one\nelse\nfour\n2 rows ending in 2134\nIs this OK?\n");
    // && and ||, and an abort inside a test counts as false.
    EXPECT_EQ(run("4 bells\nprove { /1*/ && /*4/ : \"both\" }, { /2*/ || /*3/ : \"x\"; (\"$$\", "
                  "/*/) : \"y\" ; \"z\" }\n"),
              "both\nz\n0 rows ending in 1234\nTouch is true\n");
    // The look ahead counts rows already rung.
    EXPECT_EQ(run("4 bells\nprove +x, { (+x, /1234/) : \"back\" }, +x\n"),
              "back\n2 rows ending in 1234\nTouch is true\n");
}

TEST(SirilProof, LocalDefinitions) {
    // An assignment defines the name for the rest of the proof only, hiding the global.
    EXPECT_EQ(run("4 bells\nx = \"global\"\nprove (x = \"local\"), x\nprove x\n"),
              "local\n0 rows ending in 1234\nTouch is true\nglobal\n0 rows ending in 1234\n"
              "Touch is true\n");
    EXPECT_EQ(run("4 bells\nprove (everyrow = \"@\"), +x\n"),
              "2143\n1 rows ending in 2143\nIs this OK?\n");
    // A symbol may redefine itself while it runs.
    EXPECT_EQ(run("4 bells\nprove (x = (\"first\", (x = \"again\"))), x, x\n"),
              "first\nagain\n0 rows ending in 1234\nTouch is true\n");
}

// A test looks ahead through the proof's local definitions without copying them: it sees
// every one, and its own stay its own.
TEST(SirilProof, ALookAheadReadsTheLocalsAndKeepsItsOwn) {
    const std::pair<const char*, const char*> cases[] = {
        {"4 bells\nprove (x = +x), { (x, /2143/) : \"seen\" }\n",
         "seen\n0 rows ending in 1234\nTouch is true\n"},
        // Defined while looking ahead: it hides the proof's own inside the test only.
        {"4 bells\nprove (x = +x), { ((x = +12), x, /1243/) : \"hidden\" }, x\n",
         "hidden\n1 rows ending in 2143\nIs this OK?\n"},
        {"4 bells\nprove { ((y = +12), /*/) : y ; \"none\" }\n", "Error: Unknown symbol: y\n"},
        // A local per-row symbol speaks in the look ahead no more than elsewhere in it.
        {"4 bells\nprove (everyrow = \"@\"), { (+x, /2143/) : \"ahead\" }\n",
         "ahead\n0 rows ending in 1234\nTouch is true\n"},
        // A test inside a test reads through both.
        {"4 bells\nprove (x = +x), { ((y = +12), { (x, y, /2134/) : (z = +x) }, z, /2143/) : "
         "\"nested\" }\n",
         "nested\n0 rows ending in 1234\nTouch is true\n"},
    };
    for (const auto& [script, expected] : cases) EXPECT_EQ(run(script), expected) << script;
}

TEST(SirilProof, Rounds) {
    EXPECT_EQ(run("4 bells\nrounds '2143'\nprove +x\n"), "1 rows ending in 1234\nIs this OK?\n");
    EXPECT_EQ(run("4 bells\nrounds '2143'\nprove +x, +x\n"),
              "2 rows ending in 2143\nTouch is true\n");
    // A short rounds row starts the touch with the back bells at home.
    EXPECT_EQ(run("6 bells\nrounds '21'\nprove '1'\n"), "1 rows ending in 213456\nIs this OK?\n");
    // A number of bells set without a bells statement comes round at rounds on them.
    siril_settings four;
    four.bells = 4;
    EXPECT_EQ(run("prove 2 +x\n", four), "2 rows ending in 1234\nTouch is true\n");
    EXPECT_EQ(run("prove +x\n", four), "1 rows ending in 2143\nIs this OK?\n");
}

TEST(SirilProof, Errors) {
    const std::pair<const char*, const char*> cases[] = {
        {"prove \"a\"\n", "Must set number of bells before proving"},
        {"4 bells\nrounds '21435'\nprove +x\n", "Rounds is on too many bells"},
        {"6 bells\nprove nothing\n", "Unknown symbol: nothing"},
        {"6 bells\nx = \"a\"\nprove { x : \"y\" }\n",
         "Unable to evaluate expression as a boolean: 'x'"},
        {"6 bells\nprove { x = : \"y\" }\n",
         "Unable to evaluate expression as a boolean: '(x = {null})'"},
        {"6 bells\nprove { (+x, +x, 2 +x) : \"y\" }\n",
         "Unable to evaluate expression as a boolean: '2 .'"},
        {"6 bells\nprove { \"a\" && /1*/ : \"y\" }\n",
         "Unable to evaluate expression as a boolean: '\"a\"'"},
    };
    for (const auto& [script, message] : cases) EXPECT_EQ(error_of(script), message) << script;
}

TEST(SirilProof, EveryrowOnly) {
    siril_settings settings;
    settings.everyrow_only = true;
    EXPECT_EQ(run("4 bells\nprove \"hidden\", +x, +x\n", settings), "2143\n1234\n");
    // Transpositions do not open the output.
    EXPECT_EQ(run("4 bells\nprove '2143', +x\n", settings), "1234\n");
}

}  // namespace
