/*
 * Covers the composition list from a single row to the sorted listing. listEntryOf builds a row
 * from a composition's record and, when there is one, its proof; CompositionFilter decides from
 * the composition and its row whether it is shown; ProofResults keeps proofs by serial and
 * generation; listedPositions brings these together and returns the positions in order. Proofs are
 * made on clones, so the stored fields can still be compared with what the proof found.
 */
#include "collection/list_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "collection/collection_doc.h"
#include "collection/comp_factory.h"
#include "collection/composition_filter.h"
#include "collection/listing.h"
#include "collection/proof_results.h"
#include "output/stream.h"
#include "support/scripted_host.h"

namespace {

// Proves a copy, as the list's background proofs do: the composition keeps its fields.
ProvedComposition proveCopy(const Comp& comp) {
    std::unique_ptr<Comp> copy = comp.clone();
    std::ostringstream text;
    Stream out(text);
    ProvedComposition proved;
    // output both writes the text, which is dropped here, and proves. The stage is read from the
    // clone afterwards because the proof can find another one than the record holds: the false
    // Korvit touch below goes from 11 to 7.
    proved.outcome = copy->output(out, FormText);
    proved.stage = copy->stage;
    return proved;
}

std::unique_ptr<Comp> compOf(const std::string& record) {
    return makeComp(record);
}

}  // namespace

TEST(ListEntry, ColumnsComeFromTheRecordAndTheProof) {
    struct Case {
        const char* name;
        const char* record;
        bool proved;
        long long length;
        const char* title;
        int stage;
        const char* verdict;
        const char* summary;
    };
    // A proof that rings rows replaces the record's length and stage: -600 and 11 become 90 and 7,
    // and the SIRIL 5040 becomes 60, five leads of twelve changes. Otherwise the record's values
    // stand, with a negative length shown positive, as -5040 shows as 5040.
    const Case cases[] = {
        {"Korvit, not proved yet: the record", "p0|a1|t1260S7|cSmith|gJ|f#7 43 99 zz||", false,
         1260, "Stedman Triples", 7, "", ""},
        // A false touch keeps a negative length in its record; the list shows the rows.
        {"Korvit, false", "p0|a1|t-600S11|cSmith|f#7\n1 13 (14)\n7 12 14s||", true, 90,
         "Stedman Triples", 7, "false", "2 repeated rows"},
        {"Korvit, stored negative, not proved", "p0|a1|t-600S7|cSmith||", false, 600,
         "Stedman Triples", 7, "", ""},
        {"Korvit, error: the record's title", "p0|a1|t120S9|f#40 1||", true, 120, "Stedman Caters",
         9, "error", "Error: Too many bells"},
        {"Meldun, true", "p1|a1|t0S11|f#7 -5 1 (5) 1 (5) 1 5 (5) 3 5 (5)||", true, 280,
         "Grandsire Triples", 7, "true", ""},
        {"SIRIL: the rows it rang, the record's title",
         "p2|a1|t5040O6|mPlain Bob|f6 bells\nlead = &-1-1-1,+2\nprove 5 lead\n||", true, 60,
         "Plain Bob Minor", 6, "true", "60 rows ending in 123456"},
        {"SIRIL without a prove statement", "p2|a1|t42O6|mPlain Bob|f6 bells\nx = +1\n||", true, 42,
         "Plain Bob Minor", 6, "", ""},
        {"Text: what the record holds, no verdict", "p4|a1|t-5040S8|cJones|fanything||", true, 5040,
         "Stedman Major", 8, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Comp> comp = compOf(c.record);
        // The proof runs for each case; c.proved only decides whether the row is told of it, null
        // standing for not proved yet.
        const ProvedComposition proved = proveCopy(*comp);
        const ListEntry entry = listEntryOf(*comp, c.proved ? &proved : nullptr);
        EXPECT_EQ(entry.length, c.length);
        EXPECT_EQ(entry.title, c.title);
        EXPECT_EQ(entry.stage, c.stage);
        EXPECT_EQ(verdictText(entry.verdict), c.verdict);
        EXPECT_EQ(entry.summary, c.summary);
    }
    // The composer without the blank of a missing forename, and the identifier as stored.
    const std::unique_ptr<Comp> comp = compOf("p4|a1|cSmith|iX 7||");
    EXPECT_EQ(listEntryOf(*comp, nullptr).composer, "Smith");
    const std::unique_ptr<Comp> both = compOf("p4|a1|cSmith|gA N||");
    EXPECT_EQ(listEntryOf(*both, nullptr).composer, "A N Smith");
}

TEST(CompositionFilter, MatchesTextInEveryFieldIgnoringCaseAndTheChoices) {
    // The bytes c9 and e9 are capital and small e acute in Latin-1, so the cases below check that
    // case is ignored for accented letters as well.
    const std::unique_ptr<Comp> comp =
        compOf("p0|a1|t5040S7|cM\xc9TAYER|gJos\xe9|iRW 1996/12|xPeal at St Mary|f#7 2 3 zz||");
    ListEntry entry = listEntryOf(*comp, nullptr);
    entry.verdict = Verdict::False;
    struct Case {
        const char* text;
        bool matches;
    };
    // "stedman" and "TRIPLES" are found though the record holds only S7, so the row's title is
    // searched too. "stedman x" fails because the text is looked for as one piece, not word by
    // word.
    const Case cases[] = {
        {"", true},           {"stedman", true},    {"TRIPLES", true},     {"m\xe9tayer", true},
        {"JOS\xc9", true},    {"rw 1996", true},    {"st mary", true},     {"zz", true},
        {"stedman x", false}, {"grandsire", false}, {"\xe9tayerx", false},
    };
    CompositionFilter filter;
    EXPECT_FALSE(!filter.empty());
    for (const Case& c : cases) {
        filter.match = c.text;
        EXPECT_EQ(filter.matches(*comp, entry), c.matches) << c.text;
    }
    // An empty text matches any composition, which leaves the verdict alone to decide.
    filter.match = "";
    filter.verdict = Verdict::False;
    EXPECT_TRUE(!filter.empty());
    EXPECT_TRUE(filter.matches(*comp, entry));
    filter.verdict = Verdict::True;
    EXPECT_FALSE(filter.matches(*comp, entry));
    entry.verdict.reset();  // not proved: no verdict matches
    EXPECT_FALSE(filter.matches(*comp, entry));
    filter.verdict.reset();
    filter.stage = 7;
    EXPECT_TRUE(filter.matches(*comp, entry));
    filter.stage = 8;
    EXPECT_FALSE(filter.matches(*comp, entry));
}

TEST(ProofResults, AProofCountsOnlyForTheGenerationItWasStartedOn) {
    ProofResults results;
    const auto outcomeWith = [](const char* summary) {
        ProvedComposition proved;
        proved.outcome.verdict = Verdict::True;
        proved.outcome.summary = summary;
        return proved;
    };
    EXPECT_EQ(results.find(7), nullptr);
    EXPECT_TRUE(results.needsProof(7));
    // The generation is noted when a proof starts and handed back with its outcome, which is how
    // record tells a stale proof from a current one.
    const auto started = results.generation(7);
    // Queued counts as taken care of: needsProof turns false although no outcome is stored yet.
    results.noteQueued(7);
    EXPECT_FALSE(results.needsProof(7));
    EXPECT_TRUE(results.needsProof(8));

    // Edited while its proof ran: the proof's outcome is dropped, a new proof is needed.
    const auto edited = results.invalidate(7);
    EXPECT_NE(edited, started);
    EXPECT_TRUE(results.needsProof(7));
    EXPECT_FALSE(results.record(7, started, outcomeWith("old")));
    EXPECT_EQ(results.find(7), nullptr);
    EXPECT_TRUE(results.record(7, edited, outcomeWith("new")));
    ASSERT_NE(results.find(7), nullptr);
    EXPECT_EQ(results.find(7)->outcome.summary, "new");
    EXPECT_FALSE(results.needsProof(7));

    // Others are not touched; after clear nothing counts, proofs started before included.
    EXPECT_TRUE(results.record(8, results.generation(8), outcomeWith("eight")));
    // Number 9 is only queued, with no outcome stored, yet clear has to make its earlier
    // generation stale, or a proof still running would be accepted afterwards.
    const auto beforeClear = results.generation(9);
    results.noteQueued(9);
    results.clear();
    EXPECT_EQ(results.find(7), nullptr);
    EXPECT_EQ(results.find(8), nullptr);
    EXPECT_FALSE(results.record(9, beforeClear, outcomeWith("nine")));
    EXPECT_TRUE(results.needsProof(9));

    // A dropped queue leaves its compositions needing a proof.
    results.noteQueued(10);
    results.forgetQueued();
    EXPECT_TRUE(results.needsProof(10));
}

// The list's rows: the filter's matches, in the order of a column, ties and missing
// values in collection order at the end.
TEST(Listing, RowsAreTheMatchesInTheOrderOfAColumn) {
    testing_support::ScriptedHost host;
    CVelmoraDoc doc(host);
    std::istringstream in(
        "p4|a1|t300S7|cc||"      // 0
        "p4|a2|t-100S7|cA|iz||"  // 1: a stored false length shows as 100
        "p4|a3|t0S8|cb||"        // 2: no length
        "p4|a4|t100S7|cB|ix||"   // 3
        "p0|a5|t200S6|c||");     // 4: no composer; Korvit
    doc.load(in);
    ProofResults results;
    CompositionFilter all;
    const auto rows = [&](const CompositionFilter& filter, ListColumn column, bool descending) {
        std::string text;
        for (unsigned position : listedPositions(doc, results, filter, {column, descending}))
            text += std::to_string(position);
        return text;
    };
    EXPECT_EQ(rows(all, ListColumn::Number, false), "01234");
    EXPECT_EQ(rows(all, ListColumn::Number, true), "43210");
    // Positions 1 and 3 both have length 100 and stay in collection order, then come 200, 300 and
    // position 2 without a length.
    EXPECT_EQ(rows(all, ListColumn::Length, false), "13402");
    // Descending is not the ascending order reversed: after 300 and 200 the tied 1 and 3 are still
    // in collection order, and the missing length is still last.
    EXPECT_EQ(rows(all, ListColumn::Length, true), "04132");
    EXPECT_EQ(rows(all, ListColumn::Composer, false), "12304");  // A, b = B, c, none
    EXPECT_EQ(rows(all, ListColumn::Identifier, false), "31024");
    // The order is by the text of the title, so stage 8 comes before 6 and 7.
    EXPECT_EQ(rows(all, ListColumn::Title, false), "24013");  // Major, Minor, Triples

    CompositionFilter triples;
    triples.stage = 7;
    EXPECT_EQ(rows(triples, ListColumn::Number, false), "013");
    EXPECT_EQ(rows(triples, ListColumn::Length, true), "013");

    // Verdicts come from proofs; a Text composition has none whatever is recorded for it.
    const auto record = [&](unsigned position, Verdict verdict) {
        ProvedComposition proved;
        proved.outcome.verdict = verdict;
        proved.stage = 6;
        // Results are kept by the composition's serial, not its position, and the generation is
        // asked for at the moment of recording so that the proof is accepted.
        const int serial = doc.compositionAt(position)->serial;
        results.record(serial, results.generation(serial), proved);
    };
    record(2, Verdict::False);
    record(4, Verdict::True);
    // Only position 4 has a verdict that counts; the others follow as missing values, 2 included.
    EXPECT_EQ(rows(all, ListColumn::Verdict, false), "40123");
    CompositionFilter falseOnes;
    falseOnes.verdict = Verdict::False;
    // The only false verdict was recorded for the Text composition at position 2, so no row
    // matches.
    EXPECT_EQ(rows(falseOnes, ListColumn::Number, false), "");
}
