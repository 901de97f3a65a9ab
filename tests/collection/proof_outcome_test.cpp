#include "model/proof_outcome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "collection/comp_factory.h"
#include "output/stream.h"
#include "support/test_support.h"

namespace {

struct Case {
    const char* name;
    ProverKind kind;
    const char* figures;
    Verdict verdict;
    long long rows;
    const char* title;
    const char* summary;
};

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
    const Case cases[] = {
        {"korvit true", ProverKind::Korvit, "#7 <7 14> 14 14 14", Verdict::True, 0,
         "Stedman Triples", ""},
        {"korvit false", ProverKind::Korvit, "#7 43 99 zz", Verdict::False, 82, "Stedman Triples",
         "1 repeated rows"},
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
        EXPECT_NE(text.find(outcome.summary), std::string::npos);
        EXPECT_EQ(outcome.firstRepeat.has_value(), c.verdict == Verdict::False);
        EXPECT_EQ(outcome.error.empty(), c.verdict != Verdict::Error);
    }
}

TEST(ProofOutcome, AFalseTouchNamesItsFirstRepeatedRow) {
    std::string text;
    const ProofOutcome korvit = prove(ProverKind::Korvit, "#7 43 99 zz", &text);
    ASSERT_TRUE(korvit.firstRepeat);
    EXPECT_EQ(*korvit.firstRepeat, (RepeatedRow{" 2135476", 1, 81}));
    EXPECT_NE(text.find("Rows 1 and 81 are both  2135476"), std::string::npos);

    // The SIRIL tally keeps counts, not places: the first ringing is not known.
    const ProofOutcome siril =
        prove(ProverKind::Siril, "6 bells\nlead = &-1-1-1,+2\nprove 10 lead\n");
    ASSERT_TRUE(siril.firstRepeat);
    EXPECT_EQ(*siril.firstRepeat, (RepeatedRow{"214365", -1, 61}));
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
    EXPECT_EQ("Error: " + outcome.error, written.str());
}

TEST(ProofOutcome, ACloneIsTheSameKindWithTheSameFields) {
    for (const auto& entry : kProverKinds) {
        auto comp = makeComp(entry.kind);
        comp->figures = "x";
        comp->surname = "Smith";
        if (entry.kind == ProverKind::Other) comp->program = "p";
        const auto copy = comp->clone();
        EXPECT_EQ(copy->prover(), comp->prover());
        EXPECT_EQ(copy->id, comp->id);
        EXPECT_EQ(copy->serial, comp->serial);
        std::ostringstream a, b;
        comp->write(a);
        copy->write(b);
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
