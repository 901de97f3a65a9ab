/*
 * Checks which class makeComp builds and what a copy takes from its source. The kind passes
 * through the shared currentProverKind: a record's prefix sets it, a record without one uses the
 * value already there, and a copy takes the class it names at that moment. Making a composition
 * from an explicit kind leaves it alone.
 */
#include "collection/comp_factory.h"

#include <gtest/gtest.h>

#include "extprove/prog_comp.h"
#include "siril/siril_comp.h"
#include "support/record_helpers.h"
#include "touch/prover_comp.h"

namespace {

using testing_support::read;
using testing_support::written;

TEST(CompFactory, KindPrefixChoosesTheClass) {
    struct Case {
        const char* record;
        int prover;
    };
    const Case cases[] = {{"p0|a1|t0S11||", 0},    {"p1|a1|t0S11||", 1}, {"p2|a1|t0S11||", 2},
                          {"p3|a1|qx|t0S11||", 3}, {"p4|a1|t0S11||", 4}, {"p3|a1|t0S11||", 4}};
    for (const Case& c : cases) {
        auto comp = read(c.record, 0);
        EXPECT_EQ(comp->prover(), c.prover) << c.record;
        // The current kind follows the prefix, not the class made: "p3" without a program gives
        // prover() 4 but leaves 3 here.
        EXPECT_EQ(currentProverKind, c.record[1] - '0');
    }
    EXPECT_NE(dynamic_cast<KorvitComp*>(read("p0|", 2).get()), nullptr);
    EXPECT_NE(dynamic_cast<MeldunComp*>(read("p1|", 2).get()), nullptr);
    EXPECT_NE(dynamic_cast<SirilComp*>(read("p2|", 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<ProgComp*>(read("p4|", 0).get()), nullptr);
    // Without a prefix the kind already held is used; a blank before "p" is no prefix.
    EXPECT_EQ(read("cSmith||", 1)->prover(), 1);
    EXPECT_EQ(read(" p2|cSmith||", 1)->prover(), 1);
    // A damaged kind makes a composition that keeps every field.
    auto damaged = read("p9|a3|cSmith|fx||", 0);
    EXPECT_EQ(damaged->surname, "Smith");
    EXPECT_EQ(damaged->figures, "x");
}

TEST(CompFactory, CopyKeepsIdentityAndStoredFieldsButNotTheCounter) {
    auto original = read("p0|a31|t84E7|cSmith|gJ|fx|xc|ii|ss|n3|mm|dd|qq||");
    original->pdfPage = 99;
    const int counter = Comp::counter;
    // The original is Korvit, so a Meldun copy shows that the current kind, not the source,
    // decides the class.
    currentProverKind = 1;
    auto copy = makeComp(original.get());
    EXPECT_EQ(Comp::counter, counter);
    EXPECT_NE(dynamic_cast<MeldunComp*>(copy.get()), nullptr);
    EXPECT_EQ(copy->serial, original->serial);
    EXPECT_EQ(copy->pdfPage, 0);
    // pdfPage is not copied, so it is cleared before the records are compared. The kind digit
    // after "p" is then the one difference left to patch.
    original->pdfPage = 0;
    std::string expected = written(*original);
    expected[1] = '1';
    EXPECT_EQ(written(*copy), expected);
}

TEST(CompFactory, ANewCompositionOfAGivenKindLeavesTheCurrentKindAlone) {
    currentProverKind = 1;
    for (const ProverKindEntry& entry : kProverKinds) {
        auto comp = makeComp(entry.kind);
        // Other without a program is a Text composition.
        const ProverKind made = entry.kind == ProverKind::Other ? ProverKind::Text : entry.kind;
        EXPECT_EQ(comp->prover(), static_cast<int>(made)) << entry.name;
        EXPECT_EQ(currentProverKind, 1);
    }
}

}  // namespace
