/*
 * Proves small compositions of the different kinds and checks the ProofOutcome they return against
 * the text written by the same run. Most tests go through prove(), which makes a composition, sets
 * its figures and writes the text form into a string. The tables cover verdicts, row counts and
 * the place of errors; further tests cover skipped tokens, imports, proofs asked to stop, a prover
 * that cannot run, and clones. Where files are needed, a scratch working directory keeps them
 * apart from the rest.
 */
#include "model/proof_outcome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "collection/comp_factory.h"
#include "model/proof_failure.h"
#include "output/stream.h"
#include "support/test_support.h"

namespace {

// One proof and what it must report. A rows value of 0 or an empty title means that the field is
// not compared, while an empty summary is compared and must really be empty.
struct Case {
    const char* name;
    ProverKind kind;
    const char* figures;
    Verdict verdict;
    long long rows;
    const char* title;
    const char* summary;
};

// Proves the figures as a fresh composition, so no state passes from one call to the next. The
// written text is copied out only when the caller passes a string for it.
ProofOutcome prove(ProverKind kind, const std::string& figures, std::string* text = nullptr) {
    auto comp = makeComp(kind);
    comp->figures = figures;
    std::ostringstream written;
    Stream out(written);
    ProofOutcome outcome = comp->output(out, FormText);
    if (text) *text = written.str();
    return outcome;
}

}  // namespace

// Every kind reports what its proof found, agreeing with the text it writes.
TEST(ProofOutcome, EachKindReportsItsVerdictRowsAndTitle) {
    // The SIRIL row counts follow from the lead: &-1-1-1 unfolds to 11 changes and +2 makes 12.
    // Five leads give 60 rows and come round, three give 36 and do not. Ten leads would give 120,
    // but the proof ends at row 61, where the first row, 214365, comes again.
    const Case cases[] = {
        {"korvit true", ProverKind::Korvit, "#7 <7 14> 14 14 14", Verdict::True, 0,
         "Stedman Triples", ""},
        {"korvit false", ProverKind::Korvit, "#7 43 99", Verdict::False, 82, "Stedman Triples",
         "1 repeated rows"},
        // A token passed over makes the figures an error, whatever the touch rang.
        {"korvit passed over", ProverKind::Korvit, "#7 43 99 zz", Verdict::Error, 82,
         "Stedman Triples", "1 repeated rows"},
        {"korvit not round", ProverKind::Korvit, "#7 1 2 3", Verdict::NotRound, 0,
         "Stedman Triples", "Touch does not come round"},
        {"korvit error", ProverKind::Korvit, "#40 1", Verdict::Error, 0, "",
         "Error: Too many bells"},
        {"meldun true", ProverKind::Meldun, "#7 -5 1 (5) 1 (5) 1 5 (5) 3 5 (5)", Verdict::True, 0,
         "Grandsire Triples", ""},
        {"siril true", ProverKind::Siril, "6 bells\nlead = &-1-1-1,+2\nprove 5 lead\n",
         Verdict::True, 60, "", "60 rows ending in 123456"},
        {"siril not round", ProverKind::Siril, "6 bells\nlead = &-1-1-1,+2\nprove 3 lead\n",
         Verdict::NotRound, 36, "", "36 rows ending in 164523"},
        {"siril false", ProverKind::Siril, "6 bells\nlead = &-1-1-1,+2\nprove 10 lead\n",
         Verdict::False, 61, "", "61 rows ending in 214365"},
        {"siril error", ProverKind::Siril, "6 bells\nprove (&-1\n", Verdict::Error, 0, "",
         "Error: Syntax Error (Unmatched brackets?)"},
        {"siril without a prove", ProverKind::Siril, "6 bells\nx = +1\n", Verdict::NotProved, 0, "",
         ""},
        {"text", ProverKind::Text, "shown as it stands", Verdict::NotProved, 0, "", ""},
        {"empty figures", ProverKind::Korvit, "", Verdict::NotProved, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        const ProofOutcome outcome = prove(c.kind, c.figures, &text);
        EXPECT_EQ(outcome.verdict, c.verdict) << verdictName(outcome.verdict) << "\n" << text;
        if (c.rows != 0) {
            EXPECT_EQ(outcome.rows, c.rows);
        }
        if (*c.title) {
            EXPECT_EQ(outcome.title, c.title);
        }
        EXPECT_EQ(outcome.summary, c.summary);
        // An empty summary is found in any text, so this check bites only where the table gives
        // words.
        EXPECT_NE(text.find(outcome.summary), std::string::npos);
        // A repeat is reported only with the verdict False. The "korvit passed over" case has one
        // repeated row in its summary, yet its verdict is Error and firstRepeat must stay empty.
        EXPECT_EQ(outcome.firstRepeat.has_value(), c.verdict == Verdict::False);
        // The error field is filled exactly when the verdict is Error. A touch that does not come
        // round explains itself in the summary and leaves error empty.
        EXPECT_EQ(outcome.error.empty(), c.verdict != Verdict::Error);
    }
}

TEST(ProofOutcome, AFalseTouchNamesItsFirstRepeatedRow) {
    std::string text;
    const ProofOutcome korvit = prove(ProverKind::Korvit, "#7 43 99", &text);
    ASSERT_TRUE(korvit.firstRepeat);
    // The row keeps its leading space, which is why the text below has two spaces before 2135476.
    // The numbers are the two places where the row rings, 1 and 81.
    EXPECT_EQ(*korvit.firstRepeat, (RepeatedRow{" 2135476", 1, 81}));
    EXPECT_NE(text.find("Rows 1 and 81 are both  2135476"), std::string::npos);

    // The SIRIL tally keeps counts, not places: the first ringing is not known.
    const ProofOutcome siril =
        prove(ProverKind::Siril, "6 bells\nlead = &-1-1-1,+2\nprove 10 lead\n");
    ASSERT_TRUE(siril.firstRepeat);
    // Here -1 stands for the unknown first place, and 61 is the row at which the repeat was met.
    EXPECT_EQ(*siril.firstRepeat, (RepeatedRow{"214365", -1, 61}));
}

// An error names its place in the figures and what was not understood there; the text
// form keeps its words as they always were.
TEST(ProofOutcome, ErrorsNameTheirPlaceInTheFigures) {
    struct PlaceCase {
        const char* name;
        ProverKind kind;
        const char* figures;
        const char* error;
        FiguresPlace place;
        int span;
        const char* line;  // the error line of the text form
    };
    // Places are line and column, both counted from 1, with blanks and empty lines included. In
    // "#7 2 Q\n  14 14" the first 14 of the second line stands after two spaces, so its place is
    // {2, 3}. The span is the length of the figures as typed: 2 for 14, although the message calls
    // it 14b, and 5 for "(200)". The run-time error is placed at the start of its statement, with
    // the length of "prove", and not at the unknown name.
    const PlaceCase cases[] = {
        {"korvit second positions block",
         ProverKind::Korvit,
         "#7 <2 4>\n<3>",
         "Unexpected Token <",
         {2, 1},
         1,
         "Touch does not come round"},
        {"korvit call after an undefined block",
         ProverKind::Korvit,
         "#7 2 Q\n  14 14",
         "Unexpected Token 14b",
         {2, 3},
         2,
         "repeated rows"},
        {"korvit character not understood",
         ProverKind::Korvit,
         "#7 4 ? 5",
         "Unexpected Token ?",
         {1, 6},
         1,
         "Touch does not come round"},
        {"korvit block inside itself",
         ProverKind::Korvit,
         "#7 a[ 2 4\n a ]",
         "Block a contains itself",
         {2, 2},
         1,
         "Error: Block a contains itself"},
        {"korvit too many bells",
         ProverKind::Korvit,
         "4 #99 2",
         "Too many bells",
         {1, 3},
         3,
         "Error: Too many bells"},
        {"meldun length too long",
         ProverKind::Meldun,
         "#7 -5\n1 (200)",
         "Course length too long: 200",
         {2, 3},
         5,
         "Error: Course length too long: 200"},
        {"siril unmatched bracket",
         ProverKind::Siril,
         "6 bells\nlead = &-1-1-1\nprove 2 (lead",
         "Syntax Error (Unmatched brackets?)",
         {3, 9},
         1,
         "Error: Syntax Error (Unmatched brackets?)"},
        {"siril stray closing bracket",
         ProverKind::Siril,
         "6 bells\nprove 2 (&-1))",
         "Syntax Error (Unmatched brackets?)",
         {2, 14},
         1,
         "Error: Syntax Error (Unmatched brackets?)"},
        {"siril unknown token",
         ProverKind::Siril,
         "6 bells\nx = #\n",
         "Unknown token in input: #",
         {2, 5},
         1,
         "Error: Unknown token in input: #"},
        {"siril parse error",
         ProverKind::Siril,
         "6 bells\n  x = +1 +2\n",
         "Parse error before +1",
         {2, 7},
         2,
         "Error: Parse error before +1"},
        {"siril operator without an argument",
         ProverKind::Siril,
         "6 bells\nprove 2 (+1,\n  ,+2)",
         "Binary operator \",\" needs first argument",
         {3, 3},
         1,
         "Error: Binary operator \",\" needs first argument"},
        {"siril bad change",
         ProverKind::Siril,
         "6 bells\nprove 2 +7",
         "The change '7' was invalid",
         {2, 9},
         2,
         "Error: The change '7' was invalid"},
        {"siril error at run time",
         ProverKind::Siril,
         "6 bells\nlead = &-1-1-1\n\nprove 3 leed\n",
         "Unknown symbol: leed",
         {4, 1},
         5,
         "Error: Unknown symbol: leed"},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        const ProofOutcome outcome = prove(c.kind, c.figures, &text);
        EXPECT_EQ(outcome.verdict, Verdict::Error) << text;
        EXPECT_EQ(outcome.error, c.error);
        // This must be an ASSERT, because the next check dereferences the optional. The same holds
        // for problems, whose last entry is read below.
        ASSERT_TRUE(outcome.place) << text;
        EXPECT_EQ(*outcome.place, c.place);
        ASSERT_FALSE(outcome.problems.empty());
        EXPECT_EQ(outcome.problems.back().span, c.span);
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        // The place belongs to the outcome alone; the text form must not gain a "line ..." prefix.
        EXPECT_EQ(text.find("line "), std::string::npos) << text;
    }
}

TEST(ProofOutcome, TokensPassedOverAreListedInOrderWithTheirReports) {
    // Three tokens are passed over: the second <, the 14 after the undefined Q, and the ?. The
    // outcome takes its error and place from the first of them, at column 10, while the proof goes
    // on and collects the others.
    const ProofOutcome outcome = prove(ProverKind::Korvit, "#7 <3 5> < Q 14 ?\n14 14 14");
    EXPECT_EQ(outcome.verdict, Verdict::Error);
    EXPECT_EQ(outcome.error, "Unexpected Token <");
    EXPECT_EQ(outcome.place, (FiguresPlace{1, 10}));
    // The last field is what the command line prints for the problem. The report for < has no line
    // end, so the next one follows on the same line, and the ? has an empty report and adds
    // nothing to the joined string.
    const std::vector<FiguresProblem> expected = {
        {"Unexpected Token <", {1, 10}, 1, "Unexpected Token "},
        {"Unexpected Token 14b", {1, 14}, 2, "Unexpected Token 14b\n"},
        {"Unexpected Token ?", {1, 17}, 1, ""},
    };
    EXPECT_EQ(outcome.problems, expected);
    // The command line writes the reports it always wrote, in order.
    EXPECT_EQ(problemDiagnostics(outcome), "Unexpected Token Unexpected Token 14b\n");
    // The place is put in front of the message only here, on request; outcome.error itself stays
    // bare.
    EXPECT_EQ(placedMessage(outcome.error, outcome.place), "line 1, column 10: Unexpected Token <");
}

// Places in files the figures only name are none of the figures': the statement that
// named them is the place.
TEST(ProofOutcome, AnErrorInAnImportedFileIsPlacedAtTheImport) {
    testing_support::ScratchWorkingDirectory here;
    {
        // The inner block closes the stream, so the module is completely written before the
        // figures import it.
        std::ofstream module("broken.siril");
        module << "6 bells\n\n\nx = )\n";
    }
    const ProofOutcome outcome = prove(ProverKind::Siril, "6 bells\n  import broken\n");
    EXPECT_EQ(outcome.verdict, Verdict::Error);
    EXPECT_EQ(outcome.place, (FiguresPlace{2, 3}));
}

// A proof whose starter asks it to stop ends in error; the kinds that cannot be stopped
// prove as they always do.
TEST(ProofOutcome, AStoppedProofEndsInError) {
    std::stop_source stop;
    // The stop is requested before any proof starts, so the result does not depend on timing.
    stop.request_stop();
    const std::pair<ProverKind, const char*> stoppable[] = {
        {ProverKind::Korvit, "#7 <7 14> 14 14 14"},
        {ProverKind::Meldun, "#7 -5 1 (5) 1 (5) 1 5 (5) 3 5 (5)"},
        {ProverKind::Siril, "6 bells\nlead = &-1-1-1,+2\nprove 5 lead\n"},
    };
    for (const auto& [kind, figures] : stoppable) {
        auto comp = makeComp(kind);
        comp->figures = figures;
        std::ostringstream written;
        Stream out(written);
        const ProofOutcome outcome = comp->outputStoppable(out, FormText, stop.get_token());
        EXPECT_EQ(outcome.verdict, Verdict::Error) << figures;
        EXPECT_EQ(outcome.error, "Proof stopped") << figures;
        EXPECT_TRUE(endedByStop(outcome, stop.get_token())) << figures;
        // Not asked, the same composition proves.
        std::stop_source unasked;
        // The same composition object is proved again, so a stopped proof must leave nothing
        // behind that spoils the next one.
        const ProofOutcome proved = comp->outputStoppable(out, FormText, unasked.get_token());
        EXPECT_EQ(proved.verdict, Verdict::True);
        // endedByStop needs both halves: an outcome that ended as stopped and a token that was
        // asked. A true proof fails the first half, and a stopped outcome held against an unasked
        // token fails the second.
        EXPECT_FALSE(endedByStop(proved, stop.get_token())) << figures;
        EXPECT_FALSE(endedByStop(outcome, unasked.get_token())) << figures;
    }
    auto text = makeComp(ProverKind::Text);
    text->figures = "as it stands";
    std::ostringstream written;
    Stream out(written);
    // The token has already been asked to stop, yet the text must be written out whole and the
    // outcome must not count as stopped.
    const ProofOutcome asIs = text->outputStoppable(out, FormText, stop.get_token());
    EXPECT_EQ(asIs.verdict, Verdict::NotProved);
    EXPECT_FALSE(endedByStop(asIs, stop.get_token()));
    EXPECT_EQ(written.str(), "as it stands");
}

TEST(ProofOutcome, AnOtherCompositionWhoseProverCannotRunIsAnError) {
    testing_support::ScratchWorkingDirectory here;  // no vmprove.sh here
    auto comp = makeComp(ProverKind::Other);
    comp->program = "myprover";
    comp->figures = "1 2 3";
    std::ostringstream written;
    Stream out(written);
    const ProofOutcome outcome = comp->output(out, FormText);
    EXPECT_EQ(outcome.verdict, Verdict::Error);
    // The whole written text must be this one line; output before or after the error would fail
    // the test.
    EXPECT_EQ("Error: " + outcome.error, written.str());
}

TEST(ProofOutcome, ACloneIsTheSameKindWithTheSameFields) {
    for (const auto& entry : kProverKinds) {
        auto comp = makeComp(entry.kind);
        comp->figures = "x";
        comp->surname = "Smith";
        // In a record the program is what tells Other from Text, so an Other composition needs one
        // here.
        if (entry.kind == ProverKind::Other) comp->program = "p";
        const auto copy = comp->clone();
        EXPECT_EQ(copy->prover(), comp->prover());
        EXPECT_EQ(copy->id, comp->id);
        // The copy keeps the serial as well as the id. Selections and edits rely on this to
        // recognise a composition after a new object has taken its place.
        EXPECT_EQ(copy->serial, comp->serial);
        std::ostringstream a, b;
        comp->write(a);
        copy->write(b);
        // Comparing the written records covers the fields that have no check of their own above.
        EXPECT_EQ(a.str(), b.str());
    }
}

TEST(ProofOutcome, VerdictNames) {
    EXPECT_EQ(verdictName(Verdict::True), "true");
    EXPECT_EQ(verdictName(Verdict::False), "false");
    EXPECT_EQ(verdictName(Verdict::NotRound), "not round");
    EXPECT_EQ(verdictName(Verdict::Error), "error");
    EXPECT_EQ(verdictName(Verdict::NotProved), "not proved");
}
