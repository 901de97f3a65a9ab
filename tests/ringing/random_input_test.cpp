// Random and mutated input for the readers of place notation, rows and patterns. Every
// input either reads into values that keep their invariants or fails with one of the
// documented exceptions; results are checked against a second, independent reading.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ringing/bell.h"
#include "ringing/change.h"
#include "ringing/music_details.h"
#include "ringing/music_node.h"
#include "ringing/music_set.h"
#include "ringing/place_notation.h"
#include "ringing/row.h"

namespace {

using ringing::bell;
using ringing::change;
using ringing::music_details;
using ringing::music_node;
using ringing::music_set;
using ringing::row;
namespace place_notation = ringing::place_notation;

// GoogleTest builds a new fixture for every test, so each test starts from the same seed and its
// input does not depend on which tests ran before it.
class RandomInput : public ::testing::Test {
protected:
    std::mt19937 rng{20240611};

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    char pick(std::string_view alphabet) {
        return alphabet[static_cast<std::size_t>(
            uniform(0, static_cast<int>(alphabet.size()) - 1))];
    }

    std::string randomText(std::string_view alphabet, int maxLength) {
        std::string text(static_cast<std::size_t>(uniform(0, maxLength)), ' ');
        for (char& c : text) c = pick(alphabet);
        return text;
    }

    // One to three edits: insert, delete, replace or repeat a slice.
    std::string mutate(std::string text, std::string_view alphabet) {
        for (int edits = uniform(1, 3); edits > 0; --edits) {
            // The position may be one past the last character: an insertion then appends, and the
            // other three edits change nothing. An empty text can therefore be edited too.
            const auto at = static_cast<std::size_t>(uniform(0, static_cast<int>(text.size())));
            const char c = pick(alphabet);
            switch (uniform(0, 3)) {
                case 0: text.insert(at, 1, c); break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                case 2:
                    if (at < text.size()) text[at] = c;
                    break;
                default: text.insert(at, text.substr(at, static_cast<std::size_t>(uniform(1, 4))));
            }
        }
        return text;
    }

    // Shuffles the bell numbers 0 to n - 1 and spells them as symbols for the row to read. With n
    // = 0 the text is empty; n may be at most 33, the number of symbols.
    row randomRow(int n) {
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        std::string text;
        for (const int b : order) text += bell(b).symbol();
        return row(text);
    }
};

// The invariants of a change read for n bells, and that its text reads back to it.
void expectSoundChange(const change& c, int n) {
    ASSERT_EQ(c.bells(), n);
    // A swap is named by the lower place of its pair, counted from 0. Starting at -2 admits a
    // first swap of 0; after that a gap of 2 keeps pairs from sharing a place, and the limit n - 2
    // keeps the upper place on the row.
    int previous = -2;
    for (const bell swap : c.swaps()) {
        ASSERT_GE(swap - previous, 2);
        ASSERT_LE(swap, n - 2);
        previous = swap;
    }
    const std::string text = c.text();
    // A change in which every bell moves has no places to write, so its text is empty and X stands
    // for it when it is read back.
    EXPECT_EQ(change(n, text.empty() ? "X" : text), c) << text;
}

// Reads place notation and checks the result, or that the failure is a documented one.
void readAndCheck(int n, const std::string& text) {
    SCOPED_TRACE("'" + text + "' on " + std::to_string(n));
    std::vector<change> changes;
    try {
        ringing::read_place_notation(n, text.begin(), text.end(), std::back_inserter(changes));
    } catch (const place_notation::invalid& e) {
        EXPECT_STREQ(e.what(), "The place notation supplied was invalid");
        return;
    } catch (const bell::invalid& e) {
        EXPECT_STREQ(e.what(), "The bell supplied was invalid");
        return;
    } catch (const change::invalid& e) {
        const std::string message = e.what();
        const std::string prefix = "The change '", suffix = "' was invalid";
        ASSERT_TRUE(message.starts_with(prefix) && message.ends_with(suffix)) << message;
        const std::string places =
            message.substr(prefix.size(), message.size() - prefix.size() - suffix.size());
        EXPECT_FALSE(places.empty());
        // The message must quote the places just as they stood in the input, with case and order
        // unchanged.
        EXPECT_NE(text.find(places), std::string::npos) << message;
        return;
    }
    row r(n);
    for (const change& c : changes) {
        expectSoundChange(c, n);
        r *= c;
    }
    EXPECT_EQ(row(r.text()), r);
}

constexpr std::string_view kNotationAlphabet = "1234567890ETABxX-xX-..,,&+  \t!Iet";

TEST_F(RandomInput, RandomPlaceNotation) {
    for (int i = 0; i < 10000; ++i) readAndCheck(uniform(1, 33), randomText(kNotationAlphabet, 16));
}

TEST_F(RandomInput, MutatedPlaceNotation) {
    const std::string seeds[] = {"&-1-1-1,2",
                                 "&x38x14x1258x36x14x58x16x78,+12",
                                 "x.14.x.14",
                                 "&5.1.5.1.5,125",
                                 "+3.1.5.1.5.1.5.1.5.1",
                                 "&x1Tx1Tx1Tx1Tx1Tx1T,12",
                                 "x 14 x 14"};
    // Takes the seeds in turn. The number of bells is drawn separately, so a seed that names T,
    // the twelfth, often meets a stage too small for it.
    for (int i = 0; i < 10000; ++i) {
        const std::string& seed = seeds[static_cast<std::size_t>(i) % std::size(seeds)];
        readAndCheck(uniform(1, 33), mutate(seed, kNotationAlphabet));
    }
}

TEST_F(RandomInput, ChangesReadBackFromThePlacesTheyMake) {
    for (int i = 0; i < 6000; ++i) {
        const int n = uniform(1, 33);
        // Random swaps, each at least two above the one before.
        std::vector<int> swaps;
        for (int place = uniform(0, 1); place < n - 1; place += uniform(2, 4)) {
            if (uniform(0, 2) != 0) swaps.push_back(place);
        }
        std::string places;
        auto swap = swaps.begin();
        // Writes the places that no pair covers. A swap moves place on by one here and once more
        // in the loop header: on 6 bells, swaps 0 and 3 skip places 0, 1, 3 and 4 and leave the
        // text 36.
        for (int place = 0; place < n; ++place) {
            if (swap != swaps.end() && *swap == place) {
                ++place;
                ++swap;
            } else {
                places += bell(place).symbol();
            }
        }
        SCOPED_TRACE(places + " on " + std::to_string(n));
        const change c(n, places.empty() ? "X" : places);
        EXPECT_EQ(std::vector<int>(c.swaps().begin(), c.swaps().end()), swaps);
        EXPECT_EQ(c.text(), places);
    }
}

TEST_F(RandomInput, RowsKeepTheirAlgebra) {
    for (int i = 0; i < 6000; ++i) {
        // The lengths are drawn separately, so the laws are also tested on rows of unlike length,
        // where the product extends the shorter one by rounds.
        const row a = randomRow(uniform(0, 33)), b = randomRow(uniform(0, 33)),
                  c = randomRow(uniform(0, 33));
        EXPECT_EQ(row(a.text()), a);
        EXPECT_EQ((a * b) * c, a * (b * c));
        EXPECT_EQ(a * row(a.bells()), a);
        EXPECT_EQ(row(a.bells()) * a, a);

        // Where a has bell b at place p, the inverse has p at place b. For a = 231, or 1, 2, 0 by
        // number, the inverse is 2, 0, 1, written 312, and 231 * 312 gives 123.
        std::vector<int> inverse(static_cast<std::size_t>(a.bells()));
        for (int place = 0; place < a.bells(); ++place)
            inverse[static_cast<std::size_t>(a[place])] = place;
        std::string inverseText;
        for (const int b2 : inverse) inverseText += bell(b2).symbol();
        EXPECT_TRUE((a * row(inverseText)).is_rounds());

        const std::vector<int> av(a.begin(), a.end()), bv(b.begin(), b.end());
        EXPECT_EQ(a < b, std::lexicographical_compare(av.begin(), av.end(), bv.begin(), bv.end()));
        EXPECT_EQ(a == b, av == bv);
    }
}

// The pattern rules read directly: counts the expansions of pattern s that end on the path
// of row r, without building a tree. It must agree with the tree.
int expansions(const std::string& s, int bells, const row& r, std::size_t p, int d) {
    if (p >= s.size()) return 1;
    if (d > bells) return 0;
    // Takes one bell at place d and goes on from next in the pattern. Key 0 admits any bell, so a
    // named bell is passed as its number plus one. A row with no place d ends the path with
    // nothing.
    auto descend = [&](int key, std::size_t next) {
        if (d >= r.bells() || (key != 0 && key != r[d] + 1)) return 0;
        return expansions(s, bells, r, next, d + 1);
    };
    const bool starFollows = s.find('*', p + 1) != std::string::npos;
    switch (s[p]) {
        case '?': return descend(0, p + 1);
        case '[': {
            const std::size_t close = s.find(']', p);
            int total = 0;
            // Each symbol in the brackets is a branch of its own, so [55] counts bell 5 twice and
            // [] counts nothing. The closing bracket is there because matchAndCheck passes on
            // valid patterns only.
            for (std::size_t q = p + 1; q < close; ++q) {
                total += descend(bell::from_symbol(s[q]) + 1, close + 1);
            }
            return total;
        }
        case '*': {
            if (p + 1 == s.size()) return 1;
            auto starStep = [&] {
                // Without a later star, this one takes a bell per step and ends where the rest
                // just fits. For *5678 on 8 bells, with 4 positions counted, that is at d = 3, as
                // 8 - 3 = 4 + 1, and 5678 takes places 4 to 7.
                const bool ends =
                    bells - d == music_details::count_positions(s.substr(p)) + 1 && !starFollows;
                return descend(0, ends ? p + 1 : p);
            };
            if (!starFollows) return starStep();
            // When another star follows, this one may also stand for no bell, and both ways are
            // added up. It is kept while the pattern has at least d characters left: for *1*2* at
            // p = 0 up to d = 5, while at d = 6 it takes its last bell.
            const int none = expansions(s, bells, r, p + 1, d);
            return none + (static_cast<int>(s.size() - p) >= d ? starStep() : descend(0, p + 1));
        }
        default: return descend(bell::from_symbol(s[p]) + 1, p + 1);
    }
}

// What a pattern of at most one star means, for a row on the set's number of bells: fixed
// elements from the lead, and a star in the middle standing for every bell between them
// (at least one), a star at the end for whatever is left.
bool meaning(const std::string& s, int bells, const row& r) {
    std::vector<std::string> elements;  // "" for the star, else the bells allowed
    for (std::size_t p = 0; p < s.size(); ++p) {
        if (s[p] == '*') {
            elements.emplace_back();
        } else if (s[p] == '[') {
            const std::size_t close = s.find(']', p);
            std::string allowed;
            for (std::size_t q = p + 1; q < close; ++q) allowed += bell::from_symbol(s[q]).symbol();
            // An empty list must not look like the star's empty string. No bell has the symbol !,
            // so this element matches nothing.
            elements.push_back(allowed.empty() ? "!" : allowed);
            p = close;
        } else if (s[p] == '?') {
            elements.emplace_back(std::string(bell::symbols));
        } else {
            elements.emplace_back(1, bell::from_symbol(s[p]).symbol());
        }
    }
    const auto star = std::find(elements.begin(), elements.end(), "");
    const int fixed = static_cast<int>(elements.size()) - (star == elements.end() ? 0 : 1);
    int gap = 0;
    // Only a star with something after it has a fixed length: 12*56 on 8 bells has a gap of 8 - 4
    // = 4, and on 4 bells none, so nothing matches. A star at the end keeps gap 0 and leaves the
    // remaining places unchecked.
    if (star != elements.end() && star + 1 != elements.end()) {
        gap = bells - fixed;
        if (gap < 1) return false;
    }
    if (fixed + gap > r.bells()) return false;
    int place = 0;
    for (auto e = elements.begin(); e != elements.end(); ++e) {
        if (e == star) {
            place += gap;
            continue;
        }
        if (e->find(r[place].symbol()) == std::string::npos) return false;
        ++place;
    }
    return true;
}

// The pattern grammar read element by element: a bell symbol from the list in either case,
// '?', '*', or '[' then bell symbols then ']'.
bool validByGrammar(const std::string& s) {
    auto isSymbol = [](char c) {
        return c != '\0' &&
               bell::symbols.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) !=
                   std::string::npos;
    };
    for (std::size_t p = 0; p < s.size(); ++p) {
        if (s[p] == '[') {
            const std::size_t close = s.find(']', p);
            if (close == std::string::npos) return false;
            // Between brackets only symbols may stand, so ?, * or a second [ is refused there,
            // while [] passes. A ] with no [ before it fails the last test below.
            for (std::size_t q = p + 1; q < close; ++q) {
                if (!isSymbol(s[q])) return false;
            }
            p = close;
        } else if (s[p] != '?' && s[p] != '*' && !isSymbol(s[p])) {
            return false;
        }
    }
    return true;
}

void matchAndCheck(const std::string& pattern, int bells, const std::vector<row>& rows) {
    SCOPED_TRACE("'" + pattern + "' on " + std::to_string(bells));
    const bool isValid = validByGrammar(pattern);
    // The assertion leaves the function on a disagreement, so expansions and meaning are given
    // only patterns that the grammar accepts.
    ASSERT_EQ(music_details::check(pattern), isValid);
    if (!isValid) {
        EXPECT_THROW(music_details(pattern, 1), music_details::invalid_regex);
        return;
    }
    music_set set(bells);
    try {
        set.add(music_details(pattern, 1));
    } catch (const music_node::memory_error&) {
        // An add that gives up must leave nothing behind, neither an entry in the set nor a branch
        // or end in its tree.
        EXPECT_EQ(set.size(), 0u);
        EXPECT_TRUE(set.root().children().empty() && set.root().ends().empty());
        return;
    }
    const bool oneStarAtMost = std::count(pattern.begin(), pattern.end(), '*') <= 1;
    for (const row& r : rows) {
        // Each row is processed as a range of one and its count is compared with that row alone,
        // so process_rows has to start its counts afresh on every call.
        set.process_rows(&r, &r + 1);
        const int count = set[0].count(music_details::both_strokes);
        EXPECT_EQ(count, expansions(pattern, bells, r, 0, 0)) << r;
        if (oneStarAtMost && r.bells() == bells) {
            EXPECT_EQ(count > 0, meaning(pattern, bells, r)) << r;
        }
    }
}

constexpr std::string_view kPatternAlphabet = "123456781234??**[[]]]eExI!";

TEST_F(RandomInput, RandomPatterns) {
    for (int i = 0; i < 6000; ++i) {
        const int bells = uniform(1, 12);
        std::vector<row> rows{row(bells), randomRow(bells), randomRow(bells),
                              randomRow(uniform(0, 12))};
        matchAndCheck(randomText(kPatternAlphabet, 10), bells, rows);
    }
}

TEST_F(RandomInput, MutatedPatterns) {
    const std::string seeds[] = {"*5678", "1234*",  "*[56][56]*", "[34]?5",
                                 "12*56", "*6578*", "*1*2*",      "?2*"};
    for (int i = 0; i < 6000; ++i) {
        // The seeds name bells up to 8, so on a smaller stage some of them ask for a bell that
        // none of the rows has.
        const int bells = uniform(4, 10);
        std::vector<row> rows{row(bells), randomRow(bells), randomRow(bells)};
        const std::string& seed = seeds[static_cast<std::size_t>(i) % std::size(seeds)];
        matchAndCheck(mutate(seed, kPatternAlphabet), bells, rows);
    }
}

}  // namespace
