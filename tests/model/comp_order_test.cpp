/*
 * Checks the two ways compositions are sorted, the collection's order and the index's, on pairs of
 * short records. Both tests walk a table of rows, parse the two records through comp() and ask
 * each composition whether it goes before the other, so equality shows as two refusals. The rows
 * run broadly from the strongest key down to the weaker ones.
 */
#include <gtest/gtest.h>

#include "collection/comp_factory.h"

namespace {

// Sets the global kind to 0 before parsing, so a value left by an earlier test cannot reach the
// comparison.
std::unique_ptr<Comp> comp(const std::string& record) {
    currentProverKind = 0;
    return makeComp(record);
}

struct OrderCase {
    const char* name;
    const char* a;
    const char* b;
    // At most one of the two flags is true, as a strict order demands; both false means that
    // neither goes first.
    bool aFirst;
    bool bFirst;
};

// Numbers compare by value: 2 goes before 10, though as text "10" would come first. The byte 0xE9
// counts as 233 and so follows 'Z' (90); as a signed char it would be -23 and go before it.
TEST(CollectionOrder, DecidingKeys) {
    const OrderCase cases[] = {
        {"numbered before unnumbered", "n5|t1S11|", "t1S5|", true, false},
        {"Stedman before another principle", "t1S12|", "t1G5|", true, false},
        {"Erin and Grandsire are equal whatever the stage", "t1E5|", "t1G12|", false, false},
        {"the same principle compares by stage", "t1G5|", "t1G7|", true, false},
        {"then by number", "n2|t1S7|", "n10|t1S7|", true, false},
        {"then by surname", "t1S7|cAdams|", "t1S7|cBrown|", true, false},
        {"empty surname last", "t1S7|cZed|", "t1S7|", true, false},
        {"then forenames", "t1S7|cA|gB|", "t1S7|cA|gC|", true, false},
        {"then length", "t84S7|cA|", "t120S7|cA|", true, false},
        {"then identifier", "t84S7|iA|", "t84S7|iB|", true, false},
        {"then source", "t84S7|sA|", "t84S7|sB|", true, false},
        {"then comments", "t84S7|xA|", "t84S7|xB|", true, false},
        {"then figures", "t84S7|fA|", "t84S7|fB|", true, false},
        {"shorter prefix first", "t84S7|cSmith|", "t84S7|cSmithson|", true, false},
        {"bytes compare unsigned", "t84S7|cZ|", "t84S7|c\xe9|", true, false},
        {"equal records", "t84S7|cA|", "t84S7|cA|", false, false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = comp(c.a);
        auto b = comp(c.b);
        EXPECT_EQ(a->sortsBefore(*b), c.aFirst);
        EXPECT_EQ(b->sortsBefore(*a), c.bFirst);
    }
}

// Titles compare as finished text: at stage 6 both records of the third row end in Minor, so Bob
// goes before Cambridge.
TEST(IndexOrder, DecidingKeys) {
    const OrderCase cases[] = {
        {"stage first", "t1S7|", "n1|t1S5|", false, true},
        {"then method title", "t1G7|", "t1S7|", true, false},
        {"Other principle titles by method", "t1O6|mCambridge|", "t1O6|mBob|", false, true},
        {"then surname, empty last", "t1S7|cA|", "t1S7|", true, false},
        {"then forenames", "t1S7|cA|gA|", "t1S7|cA|gB|", true, false},
        {"then length", "t84S7|", "t120S7|", true, false},
        {"then number, 0 last", "n3|t84S7|", "t84S7|", true, false},
        {"numbers numerically", "n10|t84S7|", "n9|t84S7|", false, true},
        {"then identifier", "t84S7|iA|", "t84S7|iB|", true, false},
        {"then figures", "t84S7|fA|", "t84S7|fB|", true, false},
        {"equal", "t84S7|", "t84S7|", false, false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = comp(c.a);
        auto b = comp(c.b);
        EXPECT_EQ(a->indexBefore(*b), c.aFirst);
        EXPECT_EQ(b->indexBefore(*a), c.bFirst);
        // The keys the index is sorted by give the same order.
        EXPECT_EQ(IndexKey(*a).before(IndexKey(*b)), c.aFirst);
        EXPECT_EQ(IndexKey(*b).before(IndexKey(*a)), c.bFirst);
    }
}

}  // namespace
