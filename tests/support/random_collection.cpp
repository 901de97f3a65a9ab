/*
 * Builds a collection file from a seed by drawing a kind for each record and then its fields from
 * fixed lists of figures, words and program names. One generator serves all the draws in turn, so
 * a change to a list or to the number of draws can change the rest of the collection for a given
 * seed. Fields are closed by '|' with no escaping, so no entry in the lists may contain that
 * character.
 */
#include "support/random_collection.h"

#include <random>
#include <vector>

namespace testing_support {

namespace {

const std::vector<std::string> kKorvit = {
    "#7 <2 4 6 7 10 12 14>\n4 14\n7 12\n12\n7s\n7s 12\n7\n7 14\n14\n4 10\n10 14\n2s\n2s 14\n14\n"
    "10\n4",
    "#7\n1 13 (14)\n7 12 14s",
    "<17 19>\n19\n19\n17\n17\n17 19",
    "#7 ~e\n3s\n3s 4s\n4s 6s\n2s\n2s 6s",
    "#7 <7 14> 14 14 14",
    "#9 ~c\n2 4\n6s 8",
    "#7 43 99 zz",  // warns "Unexpected Token"
    "#7 1 x 3",     // warns too
    "#5 1 2 3",
    "#7 <4 14> A = 4 14\n(14)\n10 A A A A A A A A A A A A A A A A A A A A A",
};

const std::vector<std::string> kMeldun = {
    "#7 -5\n1 4 5 (5)\n2 3 5 (5)\n2 (5)\n2 3 5 (5)\n2 3 (5)\n3 (5)\n1 4 5 (5)\n2 3 5 (5)\n1 3 5 "
    "(5)\n1 5 (5)\n3 (5)\n3 (5)",
    "#6 ~o \"Plain Bob\" 'p:x16x16x16x16x16x12' 'b:.14' 's:.1234' -5\n1s 2s 3s 4s (5)\n1 3 4s 5 "
    "(5)\n1 3 4 (5)",
    "#6 ~o \"Cambridge Surprise\" 'p:x36x14x12x36x14x56x14x36x12x14x36x12' 'b:.14' 's:.1234'\n-5 "
    "<3 4 5>\n4 (5)\n4 (5)\n5 (5)",
    "#7 -5 1 (5) 1 (5) 1 5 (5) 3 5 (5)",
    "#8 ~o 'p:x18x18x18x18' 'b:.14' (7)",
    "#7 -5 (501)",
    "#7 -5 1 2 3 a b",  // warns
};

// One script leaves its bracket open and one carries markup characters with a byte outside ASCII,
// so errors and escaping are met as well as ordinary proofs.
const std::vector<std::string> kSiril = {
    "6 bells;\nprove 5 (&-1-1-1, +2)\n",
    "6 bells\nlead = &-1-1-1\nplain = lead, +2\nbob = lead, +4\nprove 3 (2 bob, plain)\n",
    "7 bells\nhunt = +3.1.7.1.7.1.7.1.7.1.7.1\nplain = hunt, +7.1\nbob = hunt, +3.1\nprove plain, "
    "3 "
    "(bob, 2 plain), bob, plain\n",
    "6 bells\nlead = &-36-14-12-36-14-56, +2\nprove repeat (lead, { /123456/ : break })\n",
    "6 bells\nlead = &-1-1-1\nplain = lead, +2\nbob = lead, +4\nprove 3 (2 plain, bob)\n",
    "6 bells\nprove (&-1-1-1\n",
    "8 bells\nx = \"<\xe9 & >\", +x\nprove 2 x\n",
    // Long enough to finish after the short ones proved on other workers.
    "12 bells\n2 extents\nlead = &x1x1x1x1x1x1, +12\nprove 2000 lead\n",
    "8 bells\neveryrow = \"@\"\nprove 3 (&-1-1-1-1, +2)\n",
};

const std::vector<std::string> kTexts = {"A composition kept as text:\nshown as it stands.\n", "",
                                         "<b>&amp;\xe9</b>"};
const std::vector<std::string> kPrograms = {"show", "count", "missing prover"};
// A hex escape runs on through every hex digit after it. These work because 'r' and 'm' are not
// hex digits; a letter from a to f there would need the string split.
const std::vector<std::string> kWords = {"Example", "A N",   "Smith", "J\xe9r\xf4me", "O'Brien",
                                         "<tag>",   "a & b", "  ",    "Plain Bob",    "x\"y"};

}  // namespace

std::string randomCollection(unsigned seed, int count, bool other) {
    std::mt19937 random(seed);
    // Gives 0 to n - 1, both included. n must not be 0, since n - 1 would wrap round to the
    // largest value.
    const auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[below(from.size())];
    };
    // Gives a tagged field such as "cSmith|", or nothing. The word is drawn only when the field is
    // wanted.
    const auto maybe = [&](char tag, double chance) {
        return std::uniform_real_distribution<double>(0, 1)(random) < chance
                   ? tag + pick(kWords) + "|"
                   : std::string();
    };
    std::string collection;
    for (int i = 0; i < count; ++i) {
        int kind = static_cast<int>(below(5));
        // The kind is replaced, not drawn again. The program name below is then not drawn either,
        // so collections made with and without `other` can differ in more than these records.
        if (kind == 3 && !other) kind = 4;
        std::string record = "p" + std::to_string(kind) + "|a" + std::to_string(i + 1) + "|";
        if (kind == 3) record += "q" + pick(kPrograms) + "|";
        // Makes a field such as "t720S7|", with a stage from 5 to 12. It is drawn independently of
        // the figures, so the two need not agree.
        const int lengths[] = {0, 60, 720, 5040, -600};
        record += "t" + std::to_string(lengths[below(5)]) + "SGOPE"[below(5)] +
                  std::to_string(5 + static_cast<int>(below(8))) + "|";
        record += maybe('c', 0.8) + maybe('g', 0.6) + maybe('i', 0.5) + maybe('s', 0.3);
        // Indexed by kind, so the order must follow the kind numbers. Kinds 3 and 4 share the
        // plain texts.
        const std::vector<std::string>* figures[] = {&kKorvit, &kMeldun, &kSiril, &kTexts, &kTexts};
        record += "f" + pick(*figures[kind]) + "|";
        record += maybe('m', 0.5) + maybe('d', 0.4) + maybe('x', 0.5);
        // The last field has already closed itself with '|', so this second one makes the "||"
        // that ends a record.
        collection += record + "|";
    }
    return collection;
}

}  // namespace testing_support
