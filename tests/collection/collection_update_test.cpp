#include "collection/collection_update.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using testing_support::withNuls;

// A Korvit touch of 252 changes of Stedman Triples, and a SIRIL one of 60 rows.
const std::string kTrue = "f#7 <7 14> 14 14 14|";
const std::string kSiril = "f6 bells;\nprove 5 (&-1-1-1, +2)\n|";

TEST(CollectionUpdate, OnlyTheLengthFieldOfAChangedRecordChanges) {
    struct Case {
        const char* name;
        std::string file;
        std::string updated;
        std::size_t records;
    };
    const Case cases[] = {
        {"current format", "p0|a1|t0S11|cSmith|" + kTrue + "|",
         "p0|a1|t252S7|cSmith|" + kTrue + "|", 1},
        {"fields in another order", "p0|a1|" + kTrue + "xNote|t0S11|cSmith||",
         "p0|a1|" + kTrue + "xNote|t252S7|cSmith||", 1},
        {"white space before tags", "p0| a1|\n t0S11|  " + kTrue + "|",
         "p0| a1|\n t252S7|  " + kTrue + "|", 1},
        {"the later of two t fields is the one read", "p0|a1|t1S5|" + kTrue + "t0S11||",
         "p0|a1|t1S5|" + kTrue + "t252S7||", 1},
        {"a record without a t field gains one", "p0|a1|" + kTrue + "|",
         "p0|a1|" + kTrue + "t252S7||", 1},
        {"NUL separators stay", withNuls("p0\0a1\0t0S11\0f#7 <7 14> 14 14 14\0\0"),
         withNuls("p0\0a1\0t252S7\0f#7 <7 14> 14 14 14\0\0"), 1},
        {"a record without a kind prefix keeps the kind before it",
         "p0|a1|t252S7|" + kTrue + "|a2|t5S5|" + kTrue + "|",
         "p0|a1|t252S7|" + kTrue + "|a2|t252S7|" + kTrue + "|", 1},
        {"SIRIL takes the rows as its length, keeping principle and stage",
         "p2|a1|t0O6|mPlain Bob|" + kSiril + "|", "p2|a1|t60O6|mPlain Bob|" + kSiril + "|", 1},
        {"unknown tags and a cut-off last record stay",
         "p0|a1|zodd|t0S11|" + kTrue + "|p0|a2|t0S11|cCut",
         "p0|a1|zodd|t252S7|" + kTrue + "|p0|a2|t0S11|cCut", 1},
        {"a record that already holds the proof's values is left alone",
         "p0|a1|t252S7|" + kTrue + "|", "p0|a1|t252S7|" + kTrue + "|", 0},
        {"errors, Other and Text keep theirs",
         "p0|a1|t84S7|f#40 1||p3|a2|qshow|t5S5|fx||p4|a3|t6S6|fy||",
         "p0|a1|t84S7|f#40 1||p3|a2|qshow|t5S5|fx||p4|a3|t6S6|fy||", 0},
        {"empty", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CollectionUpdate update = updateCollection(c.file, 2);
        EXPECT_EQ(update.bytes, c.updated);
        EXPECT_EQ(update.updated, c.records);
        EXPECT_TRUE(update.kept.empty());
    }
}

// Where the field that reading takes is not where the fields seem to be (a number field
// reads one character after its number, here the blank before the second t), the record
// is written whole in the current format instead.
TEST(CollectionUpdate, ARecordWhoseFieldCannotBeReplacedIsWrittenWhole) {
    const CollectionUpdate update = updateCollection("p0|t0S11|a1 t9S9|" + kTrue + "|", 1);
    EXPECT_EQ(update.bytes, "p0|a1|t252S7|f#7 <7 14> 14 14 14||");
    EXPECT_EQ(update.updated, 1u);
}

// A Meldun method whose name begins with a digit gives a principle that no t field can
// hold: rather than a record that reads back wrong, the composition keeps its values.
// A principle that is a digit is stored between quotes, so the record reads back.
TEST(CollectionUpdate, APrincipleThatIsADigitIsStoredQuoted) {
    const std::string file =
        "p1|a1|t0S11|f#6 ~o \"2nd Bob\" 'p:x16x16x16x16x16x12' (5)||p0|a2|t0S11|" + kTrue + "|";
    const CollectionUpdate update = updateCollection(file, 2);
    EXPECT_TRUE(update.kept.empty());
    EXPECT_EQ(update.bytes,
              "p1|a1|t60'2'6|f#6 ~o \"2nd Bob\" 'p:x16x16x16x16x16x12' (5)||"
              "p0|a2|t252S7|" +
                  kTrue + "|");
}

}  // namespace
