// The `t` field (length, principle, stage) and the number fields: every form older
// versions wrote reads as before, a principle the bare form cannot hold is quoted, and a
// field that does not parse loses nothing after it.
#include <gtest/gtest.h>

#include "model/comp.h"
#include "support/record_helpers.h"

namespace {

using testing_support::read;
using testing_support::written;

// One record and what reading it must give. The surname is checked too because it usually stands
// behind the length field: if a bad field swallowed its closing bar, the surname would be missing.
struct LengthCase {
    const char* name;
    const char* record;
    int length;
    char principle;
    int stage;
    const char* surname;
    // Differs from the input where the reader takes more forms than the writer uses.
    const char* rewritten;  // the record written back
};

void expectReads(const LengthCase& c) {
    SCOPED_TRACE(c.name);
    auto comp = read(c.record, 1);
    EXPECT_EQ(comp->length, c.length);
    EXPECT_EQ(comp->principle, c.principle);
    EXPECT_EQ(comp->stage, c.stage);
    EXPECT_EQ(comp->surname, c.surname);
    EXPECT_EQ(written(*comp), c.rewritten);
}

// After the length, one character is the principle whatever it is, and the rest is the stage. So
// "60-5" is 60, '-' and 5, not a stage of -5, and in "6026|11|" the first bar is the principle and
// the second closes the field. A quote with no second quote two places on is itself the principle.
TEST(LengthField, FormsOlderVersionsWroteReadAndRewriteAsBefore) {
    // The literals with \xe9 are split before the 7, because a hex escape takes in every hex digit
    // that follows it.
    const LengthCase cases[] = {
        {"a letter", "p1|a9|t5040S11|cA||", 5040, 'S', 11, "A", "p1|a9|t5040S11|cA||"},
        {"negative numbers", "p1|a9|t-70G-3|cA||", -70, 'G', -3, "A", "p1|a9|t-70G-3|cA||"},
        {"a sign as principle", "p1|a9|t60-5|cA||", 60, '-', 5, "A", "p1|a9|t60-5|cA||"},
        {"a bare quote", "p1|a9|t60'5|cA||", 60, '\'', 5, "A", "p1|a9|t60'5|cA||"},
        {"a bare quote before a sign", "p1|a9|t60'-5|cA||", 60, '\'', -5, "A", "p1|a9|t60'-5|cA||"},
        // What older versions made of "t6026|": the bar became the principle.
        {"a bar before the stage", "p1|a9|t6026|11|cA||", 6026, '|', 11, "A",
         "p1|a9|t6026|11|cA||"},
        {"a byte beyond ASCII",
         "p1|a9|t84\xe9"
         "7|cA||",
         84, '\xe9', 7, "A",
         "p1|a9|t84\xe9"
         "7|cA||"},
        {"a blank before the principle", "p1|a9|t84 E7|cA||", 84, 'E', 7, "A", "p1|a9|t84E7|cA||"},
    };
    for (const LengthCase& c : cases) expectReads(c);
}

// Length 60, principle '2' and stage 26 written bare would be "60226" and read as one length. A
// blank or line break would be skipped on the way to the principle. Bars and letters do not need
// quotes, so those are read with them and written without.
TEST(LengthField, APrincipleTheBareFormCannotHoldIsQuoted) {
    const LengthCase cases[] = {
        {"a digit", "p1|a9|t60'2'26|cA||", 60, '2', 26, "A", "p1|a9|t60'2'26|cA||"},
        {"a blank", "p1|a9|t224' '6|cA||", 224, ' ', 6, "A", "p1|a9|t224' '6|cA||"},
        {"a carriage return", "p1|a9|t224'\r'6|cA||", 224, '\r', 6, "A", "p1|a9|t224'\r'6|cA||"},
        {"a line feed", "p1|a9|t224'\n'-6|cA||", 224, '\n', -6, "A", "p1|a9|t224'\n'-6|cA||"},
        {"a quoted bar reads too", "p1|a9|t60'|'6|cA||", 60, '|', 6, "A", "p1|a9|t60|6|cA||"},
        {"a quoted letter reads too", "p1|a9|t60'S'6|cA||", 60, 'S', 6, "A", "p1|a9|t60S6|cA||"},
    };
    for (const LengthCase& c : cases) expectReads(c);
}

// What was read before the trouble is kept and the rest stays at its default. In "224 6" the blank
// is skipped, 6 becomes the principle and the stage stays 11, which is written back as "224'6'11".
// A length too large for an int leaves 0, and S11 behind it is not used.
TEST(LengthField, AFieldThatDoesNotParseLosesNoOtherField) {
    const LengthCase cases[] = {
        // Older versions wrote a digit principle bare: the length swallowed it.
        {"a digit written bare", "p1|a9|t6026|f#6 (5)|cA||", 6026, 'S', 11, "A",
         "p1|a9|t6026S11|cA|f#6 (5)||"},
        {"a blank written bare", "p1|a9|t224 6|f#6|cA||", 224, '6', 11, "A",
         "p1|a9|t224'6'11|cA|f#6||"},
        {"a line end after the stage", "p1|a9|t5040S11\r\n|cA||", 5040, 'S', 11, "A",
         "p1|a9|t5040S11|cA||"},
        {"a line end as principle", "p1|a9|t224\r\n6|cA||", 224, '6', 11, "A",
         "p1|a9|t224'6'11|cA||"},
        {"no number", "p1|a9|tx|cA||", 0, 'S', 11, "A", "p1|a9|t0S11|cA||"},
        {"no stage", "p1|a9|t84E|cA||", 84, 'E', 11, "A", "p1|a9|t84E11|cA||"},
        {"junk after the stage", "p1|a9|t84E7x|cA||", 84, 'E', 7, "A", "p1|a9|t84E7|cA||"},
        {"a length beyond the range", "p1|a9|t99999999999S11|cA||", 0, 'S', 11, "A",
         "p1|a9|t0S11|cA||"},
        {"cut by the end of the record", "p1|a9|cA|t84", 84, 'S', 11, "A", "p1|a9|t84S11|cA||"},
        {"a lone quote at the end", "p1|a9|cA|t84'", 84, '\'', 11, "A", "p1|a9|t84'11|cA||"},
    };
    for (const LengthCase& c : cases) expectReads(c);
}

// Surname and figures both stand behind the damaged field, so they show that reading resumes after
// its closing bar. What the damaged field itself yields is not checked here.
TEST(NumberFields, AFieldThatDoesNotParseLosesNoOtherField) {
    struct Case {
        const char* name;
        const char* record;
        const char* surname;
        const char* figures;
    };
    const Case cases[] = {
        {"an id", "aX|cA|ff||", "A", "f"},
        {"an id beyond the range", "a99999999999|cA|ff||", "A", "f"},
        {"a number", "nX|cA|ff||", "A", "f"},
        {"junk after a number", "a12x|cA|ff||", "A", "f"},
        {"a line end after a number", "n2.5\r\n|cA|ff||", "A", "f"},
        {"a kind prefix", "pX|cA|ff||", "A", "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto comp = read(c.record);
        EXPECT_EQ(comp->surname, c.surname);
        EXPECT_EQ(comp->figures, c.figures);
    }
}

}  // namespace
