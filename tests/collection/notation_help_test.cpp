/*
 * Holds the notation help to its exact words and to what the provers really do. The summary texts
 * are compared whole, line ends included, and kinds outside the list must give the first summary.
 * The worked examples then go through a real composition made by makeComp, so that the promised
 * verdict and row count are checked against a proof as well as against the wording shown in the
 * window.
 */
#include "collection/notation_help.h"

#include <gtest/gtest.h>

#include <sstream>

#include "collection/comp_factory.h"
#include "extprove/prover_script.h"
#include "output/stream.h"

namespace {

TEST(NotationHelp, TextsAreTheCommandSummaryTextsWithWindowsLineEnds) {
    EXPECT_EQ(helpTexts()[0],
              "KORVIT syntax\r\n#\tno of bells (default 11)\r\n"
              "~\toptions: e=Erin, c=Carter, t=Titanic,\r\n\tx=all six-ends\r\n"
              "-\tdefault course length \r\n<>\tcalling positions\r\n"
              "!\tstart (default !4q for stedman)\r\n()\tcourse length\r\n"
              "[]\tnamed course/block\r\n_\tunderline\r\n{}\tcomment\r\n");
    EXPECT_EQ(helpTexts()[1],
              "MELDUN syntax\r\n#\tno of bells (default 9)\r\n"
              "~\toptions: o=other method, t=all bells\r\n\"\"\tmethod\r\n''\tdefine pn\r\n"
              "-\tdefault course length \r\n<>\tcalling positions\r\n"
              "!\tbackstroke start (p or s)\r\n()\tcourse length\r\n"
              "[]\tnamed course/block\r\n_\tunderline\r\n{}\tcomment\r\n");
    EXPECT_EQ(helpTexts()[2], "SIRIL interpreter\r\nDon't forget to include a \"prove\" line\r\n");
    // How the prover script is called differs by platform.
    EXPECT_EQ(helpTexts()[3], prover_script::otherKindHelpText());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(helpTexts()[3].rfind("Other\r\n", 0), 0u);
    // The Text summary alone has no final line end.
    EXPECT_EQ(helpTexts()[4],
              "Text\r\nSelecting text simply displays the entered text as the figures");
}

TEST(NotationHelp, KindsOutsideTheListFallBackToTheFirstText) {
    // Addresses are compared, so the function must return the list's own entry and not an equal
    // copy. The kinds -1 and 5 lie just outside the indices 0 to 4 on either side.
    EXPECT_EQ(&helpTextFor(2), &helpTexts()[2]);
    EXPECT_EQ(&helpTextFor(-1), &helpTexts()[0]);
    EXPECT_EQ(&helpTextFor(5), &helpTexts()[0]);
}

}  // namespace

namespace {

// Each notation's worked example proves as its words say, and the window shows it after
// the summary.
TEST(NotationHelp, EveryWorkedExampleProvesAsItSays) {
    struct Case {
        ProverKind kind;
        Verdict verdict;
        long long rows;
        const char* said;  // what the explanation promises
    };
    const Case cases[] = {
        {ProverKind::Korvit, Verdict::True, 1260, "1260"},
        {ProverKind::Meldun, Verdict::True, 280, "280"},
        {ProverKind::Siril, Verdict::True, 60, "60 rows ending in 123456"},
        {ProverKind::Text, Verdict::NotProved, 0, "red"},
    };
    for (const Case& c : cases) {
        const int kind = static_cast<int>(c.kind);
        const NotationExample& example = notationExample(kind);
        auto comp = makeComp(c.kind);
        comp->figures = example.figures;
        std::ostringstream text;
        Stream out(text);
        const ProofOutcome outcome = comp->output(out, FormText);
        EXPECT_EQ(outcome.verdict, c.verdict) << text.str();
        EXPECT_EQ(outcome.rows, c.rows) << text.str();
        EXPECT_TRUE(outcome.problems.empty()) << text.str();
        // Title and explanation are searched as one string, since the promise may stand in either.
        EXPECT_NE((example.title + example.explanation).find(c.said), std::string::npos) << kind;
        const std::string shown = helpWithExample(kind);
        EXPECT_EQ(shown.find("\r"), std::string::npos);
        const std::string& summary = helpTextFor(kind);
        // The summary ends its lines with \r\n but the shown text must hold no \r. So the first
        // line is cut at the \r and given a plain \n: for Text, shown must begin with "Text\n".
        EXPECT_EQ(shown.rfind(summary.substr(0, summary.find('\r')) + "\n", 0), 0u) << kind;
        EXPECT_NE(shown.find("\nExample: " + example.title + "\n"), std::string::npos) << kind;
    }
    EXPECT_TRUE(notationExample(static_cast<int>(ProverKind::Other)).figures.empty());
}

}  // namespace
