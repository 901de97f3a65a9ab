/*
 * Proves small lists of compositions and checks both the results and what stays untouched.
 * chooseCompositions pairs compositions with their positions, proveCompositions hands the proof of
 * each to a callback, and adoptProof or applyProofOutcome then carries a result into a stored
 * record; before that step the record keeps its old values. External programs exchange files in
 * the working directory, so their test runs in a scratch one.
 */
#include "collection/collection_proof.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "collection/comp_factory.h"
#include "collection/proof_record.h"
#include "extprove/prover_script.h"
#include "output/stream.h"
#include "support/test_support.h"

namespace {

std::unique_ptr<Comp> compOf(ProverKind kind, const std::string& figures) {
    auto comp = makeComp(kind);
    comp->figures = figures;
    return comp;
}

// The tests index into this order, six entries to a copy: true, false, not round, true, error and
// not proved. Adding or moving an entry shifts the positions they expect.
CompList mixedCollection(int copies) {
    const std::pair<ProverKind, const char*> kinds[] = {
        {ProverKind::Korvit, "#7 <7 14> 14 14 14"},
        {ProverKind::Korvit, "#7\n1 13 (14)\n7 12 14s"},
        {ProverKind::Meldun, "#7 -5 1 (5)"},
        {ProverKind::Siril, "6 bells;\nprove 5 (&-1-1-1, +2)\n"},
        {ProverKind::Siril, "6 bells\nprove (&-1-1-1\n"},
        {ProverKind::Text, "as it stands"},
    };
    CompList list;
    for (int i = 0; i < copies; ++i)
        for (const auto& [kind, figures] : kinds) list.push_back(compOf(kind, figures));
    return list;
}

// Holds plain values so that two runs can be compared with ==. The proved copy is reduced to a
// bool, since its address would differ from run to run.
struct Taken {
    std::size_t position;
    Verdict verdict;
    long long rows;
    std::string title;
    bool proved;
    bool operator==(const Taken&) const = default;
};

std::vector<Taken> proveAll(const CompList& list, ProvingOptions options) {
    std::vector<Taken> taken;
    const std::thread::id caller = std::this_thread::get_id();
    proveCompositions(
        chooseCompositions(list, {}), options,
        [&](const ChosenComposition& chosen, CompositionProof& proof) {
            // The callback appends to `taken` without a lock, which holds only while it runs on
            // the thread that called proveCompositions.
            EXPECT_EQ(std::this_thread::get_id(), caller);
            taken.push_back({chosen.position, proof.outcome.verdict, proof.outcome.rows,
                             proof.outcome.title, proof.proved != nullptr});
        });
    return taken;
}

TEST(CollectionProof, ProofsArriveInOrderOnTheCallerWhateverTheWorkers) {
    const CompList list = mixedCollection(20);
    // The single-worker run is the baseline. Runs with a worker count of 8 and of 0 must give an
    // equal list, order included.
    const std::vector<Taken> one = proveAll(list, {1, false});
    ASSERT_EQ(one.size(), list.size());
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i].position, i + 1);
    EXPECT_EQ(one[0], (Taken{1, Verdict::True, 252, "Stedman Triples", true}));
    EXPECT_EQ(one[1].verdict, Verdict::False);
    EXPECT_EQ(one[2].verdict, Verdict::NotRound);
    EXPECT_EQ(one[3].verdict, Verdict::True);
    EXPECT_EQ(one[4].verdict, Verdict::Error);
    // A Text composition gets no rows and no proved copy, yet its title is filled in although
    // compOf set nothing but the figures.
    EXPECT_EQ(one[5], (Taken{6, Verdict::NotProved, 0, "Stedman Cinques", false}));
    EXPECT_EQ(proveAll(list, {8, false}), one);
    EXPECT_EQ(proveAll(list, {0, false}), one);
}

TEST(CollectionProof, TheCollectionIsOnlyReadTheCopiesAreProved) {
    CompList list;
    list.push_back(compOf(ProverKind::Korvit, "#7 <7 14> 14 14 14"));
    std::ostringstream before;
    list.front()->write(before);
    CompositionProof kept;
    proveCompositions(chooseCompositions(list, {}), {2, false},
                      [&](const ChosenComposition&, CompositionProof& proof) {
                          kept.outcome = proof.outcome;
                          // The callback gets the proof by non-const reference, so it can move the
                          // proved copy out and keep it after proveCompositions returns.
                          kept.proved = std::move(proof.proved);
                      });
    std::ostringstream after;
    list.front()->write(after);
    EXPECT_EQ(after.str(), before.str());
    ASSERT_NE(kept.proved, nullptr);
    EXPECT_EQ(kept.proved->length, 252);
    EXPECT_EQ(kept.proved->stage, 7);

    // The written record was the same before and after proving; this call is what brings length
    // 252, principle S and stage 7 into the listed composition.
    adoptProof(*list.front(), *kept.proved, kept.outcome);
    EXPECT_EQ(list.front()->length, 252);
    EXPECT_EQ(list.front()->principle, 'S');
    EXPECT_EQ(list.front()->stage, 7);
}

TEST(CollectionProof, ChoosingKeepsCollectionPositions) {
    const CompList list = mixedCollection(2);
    CompositionFilter sirilOnly;
    sirilOnly.kind = ProverKind::Siril;
    std::vector<std::size_t> positions;
    for (const ChosenComposition& chosen : chooseCompositions(list, sirilOnly))
        positions.push_back(chosen.position);
    // The SIRIL entries are fourth and fifth of each six, so the second copy gives 6 + 4 and 6 +
    // 5. Positions count from 1 in the whole list, not among the chosen.
    EXPECT_EQ(positions, (std::vector<std::size_t>{4, 5, 10, 11}));
    const auto third = chooseCompositions(list, {}, 3);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].position, 3u);
    // Position 3 is the Meldun entry. The position and the filter must both hold, so nothing is
    // chosen.
    EXPECT_TRUE(chooseCompositions(list, sirilOnly, 3).empty());

    const CompList copies = copiesOf(chooseCompositions(list, sirilOnly));
    ASSERT_EQ(copies.size(), 4u);
    const Comp& original = **std::next(list.begin(), 3);
    EXPECT_EQ(copies.front()->figures, original.figures);
    EXPECT_EQ(copies.front()->id, original.id);
    EXPECT_EQ(copies.front()->serial, original.serial);
}

// Other compositions share vmprove.in and vmprove.out: they run one at a time, in
// collection order, and only when asked for.
TEST(CollectionProof, OtherCompositionsRunInOrderOnlyWhenAsked) {
#if defined(_WIN32)
    GTEST_SKIP() << "the prover script here is a shell script";
#else
    // The script, order.log and the vmprove files are reached by relative names, so the scratch
    // directory must be in place before the first write.
    testing_support::ScratchWorkingDirectory here;
    // The script logs its input, adding the line end that the input lacks, and replies with its
    // first argument. The log thus shows the order of the runs.
    testing_support::writeFile(prover_script::kScriptName,
                               "cat vmprove.in >> order.log\necho >> order.log\n"
                               "printf 'ran %s\\n' \"$1\" > vmprove.out\n");
    CompList list;
    for (int i = 0; i < 6; ++i) {
        list.push_back(compOf(ProverKind::Other, "figures " + std::to_string(i + 1)));
        // Other without a program counts as Text, so prover() would not match below. The name also
        // reaches the script as its first argument, giving "ran show".
        list.back()->program = "show";
        list.push_back(compOf(ProverKind::Siril, "6 bells;\nprove 5 (&-1-1-1, +2)\n"));
    }
    const std::vector<Taken> skipped = proveAll(list, {4, false});
    // The script creates this log on its first run, so its absence shows that no run took place.
    EXPECT_FALSE(std::filesystem::exists("order.log"));
    EXPECT_EQ(skipped[0].verdict, Verdict::NotProved);
    EXPECT_FALSE(skipped[0].proved);

    std::vector<std::string> summaries;
    proveCompositions(chooseCompositions(list, {}), {4, true},
                      [&](const ChosenComposition& chosen, CompositionProof& proof) {
                          if (chosen.comp->prover() == static_cast<int>(ProverKind::Other))
                              summaries.push_back(proof.outcome.summary);
                      });
    EXPECT_EQ(testing_support::readFile("order.log"),
              "figures 1\nfigures 2\nfigures 3\nfigures 4\nfigures 5\nfigures 6\n");
    EXPECT_EQ(summaries, std::vector<std::string>(6, "ran show"));
#endif
}

TEST(ProofRecord, ASirilCompositionTakesTheRowsItsTouchRang) {
    struct Case {
        const char* name;
        ProverKind kind;
        Verdict verdict;
        int length;
    };
    // The stored 5040 and the proved 60 differ, so the final length tells whether
    // applyProofOutcome wrote to the record. A false or unround SIRIL touch still rang its rows
    // and takes 60.
    const Case cases[] = {
        {"siril true", ProverKind::Siril, Verdict::True, 60},
        {"siril false", ProverKind::Siril, Verdict::False, 60},
        {"siril not round", ProverKind::Siril, Verdict::NotRound, 60},
        {"siril error keeps the stored length", ProverKind::Siril, Verdict::Error, 5040},
        {"siril proving nothing keeps it", ProverKind::Siril, Verdict::NotProved, 5040},
        {"the built-in provers set their own", ProverKind::Korvit, Verdict::True, 5040},
        {"other", ProverKind::Other, Verdict::NotProved, 5040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto comp = makeComp(c.kind);
        comp->length = 5040;
        ProofOutcome outcome;
        outcome.verdict = c.verdict;
        // Rows are set to 60 even for an error, so it must be the verdict, not a zero count, that
        // keeps 5040.
        outcome.rows = 60;
        applyProofOutcome(*comp, outcome);
        EXPECT_EQ(comp->length, c.length);
    }
}

// The exports keep the stored length: only where a composition is shown, and in
// `velmora update`, does its SIRIL proof correct it.
TEST(ProofRecord, ProvingASirilCompositionLeavesItsRecordAlone) {
    auto comp = compOf(ProverKind::Siril, "6 bells;\nprove 5 (&-1-1-1, +2)\n");
    std::ostringstream text;
    Stream out(text);
    // output returns the outcome of the proof but writes the stored length, so the XML shows 0.
    const ProofOutcome outcome = comp->output(out, FormXml);
    EXPECT_EQ(comp->length, 0);
    EXPECT_NE(text.str().find("<composition length=\"0 \""), std::string::npos);
    applyProofOutcome(*comp, outcome);
    // Each lead is 11 changes from the symmetrical part plus 1 for the +2, and five leads of 12
    // make 60.
    EXPECT_EQ(comp->length, 60);
}

}  // namespace
