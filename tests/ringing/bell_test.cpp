/*
 * Checks the mapping between bell numbers and their one-character symbols in both directions, and
 * the error for characters outside it.
 */
#include "ringing/bell.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using ringing::bell;

TEST(Bell, SymbolsReadBothCasesAndWriteUpperCase) {
    struct Case {
        char symbol;
        int number;
        char written;
    };
    // Numbers count from 0, so '1' is 0 and '0' is the tenth bell, 9. E and T come next, before A.
    const Case cases[] = {{'1', 0, '1'},  {'9', 8, '9'},  {'0', 9, '0'},  {'E', 10, 'E'},
                          {'e', 10, 'E'}, {'T', 11, 'T'}, {'t', 11, 'T'}, {'A', 12, 'A'},
                          {'a', 12, 'A'}, {'Z', 32, 'Z'}, {'z', 32, 'Z'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        const bell b = bell::from_symbol(c.symbol);
        EXPECT_EQ(b, c.number);
        EXPECT_EQ(b.symbol(), c.written);
        EXPECT_TRUE(bell::is_symbol(c.symbol));
    }
}

TEST(Bell, EverySymbolReadsBackAsItsOwnBell) {
    // Ten digits and the 26 letters without I, O and X make 33.
    ASSERT_EQ(bell::max_bells, 33);
    for (int i = 0; i < bell::max_bells; ++i) {
        EXPECT_EQ(bell::from_symbol(bell(i).symbol()), i);
    }
}

TEST(Bell, BellsBeyondTheSymbolListWriteAsStar) {
    // One past the last symbol, Z, which is number 32.
    EXPECT_EQ(bell(33).symbol(), '*');
    EXPECT_EQ(bell(255).symbol(), '*');
}

TEST(Bell, CharactersThatAreNoBellThrow) {
    for (const char c : {'!', 'I', 'i', 'O', 'o', 'X', 'x', '-', ' ', '*', '\0', '\xe9'}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(bell::is_symbol(c));
        try {
            // ADD_FAILURE is reached only if nothing is thrown; the catch then checks the text as
            // well as the type.
            bell::from_symbol(c);
            ADD_FAILURE() << "no exception";
        } catch (const bell::invalid& e) {
            EXPECT_STREQ(e.what(), "The bell supplied was invalid");
        }
    }
}

TEST(Bell, StreamsAsItsSymbol) {
    std::ostringstream out;
    out << bell(10) << bell(0);
    EXPECT_EQ(out.str(), "E1");
}

}  // namespace
