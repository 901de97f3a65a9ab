/*
 * Checks how one proof's outcome is reported: as a line of text, as a JSON object and as a count
 * in a closing summary. Each sample pairs a stored composition with a hand-made outcome, so no
 * prover runs and the expected text depends only on these two. The stored length and title fill in
 * where the outcome has none to offer. The expected strings are compared whole in most places, so
 * column widths, blanks and the order of the JSON fields are part of what is fixed here.
 */
#include "collection/check_report.h"

#include <gtest/gtest.h>

#include "collection/comp_factory.h"

namespace {

// Keeps the composition alive for the plain pointer in chosen. Moving a Sample moves only the
// ownership, not the composition itself, so that pointer stays good.
struct Sample {
    std::unique_ptr<Comp> comp;
    ChosenComposition chosen;
};

// Makes a composition whose stored length, 5040, differs from the row counts used below, so a
// report shows which of the two it took.
Sample sample(ProverKind kind, std::size_t position = 3) {
    Sample s{makeComp(kind), {}};
    s.comp->surname = "Smith";
    s.comp->forenames = "A N";
    s.comp->identifier = "P12";
    s.comp->length = 5040;
    s.comp->principle = 'S';
    s.comp->stage = 7;
    s.chosen = {position, s.comp.get()};
    return s;
}

// An outcome with only the common fields set; the tests add a repeat, an error, a place or a
// summary where they need one.
ProofOutcome outcome(Verdict verdict, long long rows = 0, std::string title = {}) {
    ProofOutcome result;
    result.verdict = verdict;
    result.rows = rows;
    result.title = std::move(title);
    return result;
}

TEST(CheckReport, LinesSayPositionLengthVerdictAndWhatWentWrong) {
    struct Case {
        const char* name;
        ProverKind kind;
        ProofOutcome outcome;
        std::string line;
    };
    // The blank after the title and the one before the repeated row must both be gone from the
    // printed line.
    ProofOutcome korvitFalse = outcome(Verdict::False, 90, "Stedman Triples ");
    korvitFalse.firstRepeat = RepeatedRow{" 2314567", 2, 88};
    ProofOutcome sirilFalse = outcome(Verdict::False, 73, " Triples");
    // A first row of -1 means that it is not known, which gives the wording "row 73 repeats"
    // instead of naming two rows.
    sirilFalse.firstRepeat = RepeatedRow{"214365", -1, 73};
    ProofOutcome placed = outcome(Verdict::Error);
    // The line break that ends the error must not reach the report.
    placed.error = "Syntax Error (Unmatched brackets?)\n";
    placed.place = FiguresPlace{3, 7};
    ProofOutcome other = outcome(Verdict::NotProved, 0, "Stedman Triples");
    // The tab must come out as a single blank.
    other.summary = "Touch is true\tfrom my prover";
    const Case cases[] = {
        {"true", ProverKind::Korvit, outcome(Verdict::True, 84, "Stedman Triples"),
         "3      84  true        Stedman Triples by A N Smith (P12)"},
        {"false, both rows known", ProverKind::Korvit, korvitFalse,
         "3      90  false       Stedman Triples by A N Smith (P12): rows 2 and 88 are both "
         "2314567"},
        {"false, only the second row known; a SIRIL title is the stored one", ProverKind::Siril,
         sirilFalse,
         "3      73  false       Stedman Triples by A N Smith (P12): row 73 repeats 214365"},
        {"not round shows the rows rung", ProverKind::Meldun,
         outcome(Verdict::NotRound, 70, "Grandsire Triples"),
         "3      70  not round   Grandsire Triples by A N Smith (P12)"},
        {"an error with its place, the stored length and title", ProverKind::Siril, placed,
         "3    5040  error       Stedman Triples by A N Smith (P12): line 3, column 7: Syntax "
         "Error (Unmatched brackets?)"},
        {"an outside prover's first line", ProverKind::Other, other,
         "3    5040  not proved  Stedman Triples by A N Smith (P12): Touch is true from my prover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s = sample(c.kind);
        // The last argument is the width of the position column. After it the length is
        // right-aligned in eight places, and the verdict is padded to ten, the width of "not
        // proved", with two blanks on either side.
        EXPECT_EQ(checkLine(s.chosen, c.outcome, 1), c.line);
    }
}

TEST(CheckReport, LinesStayOneLineAndEndWithoutBlanks) {
    Sample s = sample(ProverKind::Text, 7);
    s.comp->surname.clear();
    s.comp->forenames.clear();
    // The line break in the identifier must become a blank, or one composition would take two
    // lines of the report.
    s.comp->identifier = "two\nlines";
    s.comp->principle = 'P';  // without a method name: the title is only the stage's
    s.comp->stage = 4;        // which has no name: the number
    // With width 3 the position 7 gets two blanks before it. No composer is set, so the word "by"
    // is left out as well.
    EXPECT_EQ(checkLine(s.chosen, outcome(Verdict::NotProved), 3),
              "  7    5040  not proved  4 (two lines)");
    s.comp->identifier.clear();
    s.comp->length = -600;
    // A stored length may be negative; the report shows its size, 600. Without an identifier the
    // brackets go too, and no blank is left at the end.
    EXPECT_EQ(checkLine(s.chosen, outcome(Verdict::NotProved), 2), " 7     600  not proved  4");
}

TEST(CheckReport, JsonHasEveryFieldAndOnlyTheDetailsThatApply) {
    Sample s = sample(ProverKind::Korvit, 2);
    ProofOutcome falseTouch = outcome(Verdict::False, 90, "Stedman Triples");
    falseTouch.firstRepeat = RepeatedRow{" 2314567", 2, 88};
    falseTouch.summary = "2 repeated rows";
    // The length is the 90 rows proved, not the stored 5040, and the row loses its leading blank.
    EXPECT_EQ(checkJson(s.chosen, falseTouch),
              "{\"position\": 2, \"kind\": \"korvit\", \"length\": 90, \"verdict\": \"false\", "
              "\"title\": \"Stedman Triples\", \"composer\": \"A N Smith\", \"identifier\": "
              "\"P12\", \"summary\": \"2 repeated rows\", \"repeat\": {\"row\": \"2314567\", "
              "\"first\": 2, \"second\": 88}}");
    // An unknown first row stays in the object as null, so a reader finds the same keys either
    // way.
    falseTouch.firstRepeat->first = -1;
    EXPECT_NE(checkJson(s.chosen, falseTouch).find("\"first\": null, \"second\": 88"),
              std::string::npos);

    ProofOutcome error = outcome(Verdict::Error);
    error.error = "Bad place: x\n";
    error.summary = "Error: Bad place: x";
    // An error has no rows and no title, so the stored 5040 and the stored title are used. No
    // repeat appears, and no line or column until a place is set.
    EXPECT_EQ(checkJson(s.chosen, error),
              "{\"position\": 2, \"kind\": \"korvit\", \"length\": 5040, \"verdict\": \"error\", "
              "\"title\": \"Stedman Triples\", \"composer\": \"A N Smith\", \"identifier\": "
              "\"P12\", \"summary\": \"Error: Bad place: x\", \"error\": \"Bad place: x\"}");
    error.place = FiguresPlace{2, 5};
    EXPECT_NE(checkJson(s.chosen, error)
                  .find("\"error\": \"Bad place: x\", \"line\": 2, "
                        "\"column\": 5}"),
              std::string::npos);
}

TEST(CheckReport, TheSummaryCountsEachVerdict) {
    VerdictTally tally;
    EXPECT_EQ(tally.summaryLine(), "0 compositions: 0 true, 0 false, 0 not round, 0 errors");
    // Nothing has failed in an empty tally, so it counts as all true.
    EXPECT_TRUE(tally.allTrue());
    tally.add(Verdict::True);
    EXPECT_EQ(tally.summaryLine(), "1 composition: 1 true, 0 false, 0 not round, 0 errors");
    tally.add(Verdict::NotProved);
    EXPECT_TRUE(tally.allTrue());  // not proved does not count against
    // The count of those not proved appears only when it is above zero.
    EXPECT_EQ(tally.summaryLine(),
              "2 compositions: 1 true, 0 false, 0 not round, 0 errors, 1 not proved");
    for (Verdict verdict : {Verdict::False, Verdict::False, Verdict::NotRound, Verdict::Error}) {
        // Each verdict is tried in a tally of its own, because the shared one stays failed after
        // the first bad verdict and would hide the others.
        VerdictTally one;
        one.add(verdict);
        EXPECT_FALSE(one.allTrue()) << verdictName(verdict);
        tally.add(verdict);
    }
    // One true and one not proved from above, plus the four of the loop, make 6. A single error is
    // written without the plural.
    EXPECT_EQ(tally.summaryLine(),
              "6 compositions: 1 true, 2 false, 1 not round, 1 error, 1 not proved");
}

}  // namespace
