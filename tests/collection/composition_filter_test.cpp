/*
 * Checks how compositions are picked by their stored fields, and the helpers that read length
 * ranges and build titles and composer names. A filter works in two steps: chooses looks at the
 * stored fields before any proof, and choosesVerdict is asked once the verdict is known. An unset
 * test lets everything through.
 */
#include "collection/composition_filter.h"

#include <gtest/gtest.h>

#include "collection/comp_factory.h"

namespace {

std::unique_ptr<Comp> sample() {
    auto comp = makeComp(ProverKind::Meldun);
    // Accents are single Latin-1 bytes. A hex escape swallows any hex digits that follow it, so
    // the next letter in such a literal must not be a to f.
    comp->forenames = "Jos\xe9";
    comp->surname = "B\xe9zier";
    comp->identifier = "P12";
    comp->comments = "Rung at St Mary's";
    comp->figures = "#7 -5 1 (5)";
    // The negative length lets the range cases show that the sign is kept: 70 would fall outside
    // -100 to -70.
    comp->length = -70;
    // G with stage 7 gives the title "Grandsire Triples", which the title cases search although no
    // method is set.
    comp->principle = 'G';
    comp->stage = 7;
    return comp;
}

TEST(CompositionFilter, EachTestReadsTheStoredFields) {
    const auto comp = sample();
    struct Case {
        const char* name;
        CompositionFilter filter;
        bool chosen;
    };
    CompositionFilter none;
    // Each call starts from a fresh filter, so a case holds only the tests its own lambda sets.
    const auto with = [](auto set) {
        CompositionFilter filter;
        set(filter);
        return filter;
    };
    // "jos\xe9 b" runs across the forenames, the blank and the surname, so the match has to search
    // the joined name rather than each field.
    const Case cases[] = {
        {"no test", none, true},
        {"match in the title", with([](auto& f) { f.match = "grandsire TRIPLES"; }), true},
        {"match in the composer", with([](auto& f) { f.match = "jos\xe9 b"; }), true},
        {"match folds Latin-1 capitals", with([](auto& f) { f.match = "B\xc9ZIER"; }), true},
        {"match in the identifier", with([](auto& f) { f.match = "p1"; }), true},
        {"match in the comments", with([](auto& f) { f.match = "mary"; }), true},
        {"match in the figures", with([](auto& f) { f.match = "(5)"; }), true},
        {"match nowhere", with([](auto& f) { f.match = "stedman"; }), false},
        {"composer", with([](auto& f) { f.composer = "zier"; }), true},
        {"composer is not the title", with([](auto& f) { f.composer = "Grandsire"; }), false},
        {"kind", with([](auto& f) { f.kind = ProverKind::Meldun; }), true},
        {"another kind", with([](auto& f) { f.kind = ProverKind::Korvit; }), false},
        {"stage", with([](auto& f) { f.stage = 7; }), true},
        {"another stage", with([](auto& f) { f.stage = 8; }), false},
        {"length as stored, sign and all", with([](auto& f) {
             // Both ends are inclusive: -70 as the upper end takes the sample, while -69 as the
             // lower end below just misses it.
             f.length = LengthRange{-100, -70};
         }),
         true},
        {"length above", with([](auto& f) {
             f.length = LengthRange{-69, std::nullopt};
         }),
         false},
        {"every test must pass", with([](auto& f) {
             f.stage = 7;
             f.composer = "nobody";
         }),
         false},
        // The verdict needs the proof: the stored fields pass.
        {"verdict", with([](auto& f) { f.verdict = Verdict::True; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.filter.chooses(*comp), c.chosen);
    }
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(with([](auto& f) { f.match = "x"; }).empty());
}

// chooses passes a composition whatever verdict the filter asks for, so a caller that wants the
// verdict tested must call choosesVerdict after proving.
TEST(CompositionFilter, TheVerdictTestTakesTheProvedVerdict) {
    CompositionFilter filter{};
    EXPECT_TRUE(filter.choosesVerdict(Verdict::Error));
    filter.verdict = Verdict::NotRound;
    EXPECT_TRUE(filter.choosesVerdict(Verdict::NotRound));
    EXPECT_FALSE(filter.choosesVerdict(Verdict::False));
}

TEST(CompositionFilter, LengthRangesAreReadWithEitherEndOpen) {
    struct Case {
        const char* text;
        std::optional<LengthRange> range;
    };
    // A lone number sets both ends, and ".." leaves both open. Stray characters, a trailing blank,
    // ends in the wrong order and a number too large for 64 bits give no range at all, not a
    // partial one.
    const Case cases[] = {
        {"5000..5100", LengthRange{5000, 5100}},
        {"5000..", LengthRange{5000, std::nullopt}},
        {"..720", LengthRange{std::nullopt, 720}},
        {"..", LengthRange{}},
        {"-600..-1", LengthRange{-600, -1}},
        {"5040", LengthRange{5040, 5040}},
        {"", std::nullopt},
        {"x..5", std::nullopt},
        {"5..x", std::nullopt},
        {"1...5", std::nullopt},
        {"5040 ", std::nullopt},
        {"100..50", std::nullopt},
        {"99999999999999999999..", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto range = parseLengthRange(c.text);
        ASSERT_EQ(range.has_value(), c.range.has_value());
        // Cases that expect no range end here, as reading through an empty optional is undefined.
        if (!range) continue;
        EXPECT_EQ(range->min, c.range->min);
        EXPECT_EQ(range->max, c.range->max);
    }
}

TEST(CompositionFilter, StoredTitlesNameThePrinciple) {
    struct Case {
        char principle;
        const char* method;
        int stage;
        const char* title;
    };
    // S and G name the title whatever the method says, while C gives "Carter" only when the method
    // is empty. With P and no method the stage name stands alone, without a leading blank.
    const Case cases[] = {
        {'S', "", 7, "Stedman Triples"},
        {'G', "Anything", 7, "Grandsire Triples"},
        {'O', "Plain Bob", 6, "Plain Bob Minor"},
        {'P', "Plain Bob", 6, "Plain Bob Minor"},  // the proof took the letter from the name
        {'P', "", 6, "Minor"},
        {'C', "", 7, "Carter Triples"},
        {'C', "Cambridge Surprise", 6, "Cambridge Surprise Minor"},
        {'T', "", 9, "Titanic Caters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto comp = makeComp(ProverKind::Meldun);
        comp->principle = c.principle;
        comp->method = c.method;
        comp->stage = c.stage;
        EXPECT_EQ(storedTitle(*comp), c.title);
    }
    auto comp = makeComp(ProverKind::Korvit);
    // The blank goes in only between two names, so a surname alone has none before it.
    EXPECT_EQ(composerName(*comp), "");
    comp->surname = "Smith";
    EXPECT_EQ(composerName(*comp), "Smith");
    comp->forenames = "A N";
    EXPECT_EQ(composerName(*comp), "A N Smith");
}

}  // namespace
