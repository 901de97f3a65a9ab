/*
 * Turns place notation into permutations of 16 places and strings them into a touch. A touch keeps
 * its distinct changes in an alphabet and the ringing order as one-byte indexes into it; whatever
 * is appended passes through intern(), which keeps the two in step. Rows follow from rounds() by
 * applying the indexed changes in order, and pack() turns a row into one 64-bit number that
 * unpack() reverses.
 */
#include "limit/limit_touch.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace limit {

namespace {

constexpr std::string_view kSymbols = "1234567890ETABCD";

int placeOfSymbol(char c) {
    const auto found =
        kSymbols.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

bool isCross(char c) {
    return c == 'x' || c == 'X' || c == '-';
}

void swapPairs(Places& change, int from, int to) {
    for (int k = from; k + 1 < to; k += 2) std::swap(change[k], change[k + 1]);
}

// The change that makes these places (in rising order) and swaps every other pair. Where
// an odd number of bells lies between two places, the one just above the lower place
// makes a place too, as ringers leave it unwritten.
Places changeOfPlaces(const std::vector<int>& places, int bells) {
    Places change = rounds();
    int last = -1;
    for (const int place : places) {
        // An even distance leaves an odd number of bells between, which cannot all pair up, so the
        // lowest stays and pairing starts one higher. For place 3 alone on 6 bells, 3 - (-1) is 4,
        // so last becomes 0, places 1 and 2 swap, and after the loop 4 and 5 swap.
        if ((place - last) % 2 == 0) ++last;
        swapPairs(change, last + 1, place);
        last = place;
    }
    swapPairs(change, last + 1, bells);
    return change;
}

std::invalid_argument badNotation(std::string_view notation) {
    return std::invalid_argument("bad place notation: " + std::string(notation));
}

}  // namespace

Places rounds() {
    Places row{};
    for (int i = 0; i < kMaxBells; ++i)
        row[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return row;
}

Places applyChange(const Places& row, const Places& change) {
    Places next{};
    for (std::size_t i = 0; i < next.size(); ++i) next[i] = row[change[i]];
    return next;
}

std::string rowText(const Places& row, int bells) {
    std::string text;
    for (int i = 0; i < bells; ++i) text += kSymbols[row[static_cast<std::size_t>(i)]];
    return text;
}

// Each bell must be 0 to 15, or its bits would spill into the next place's. Rounds packs to
// 0xFEDCBA9876543210.
std::uint64_t pack(const Places& row) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < row.size(); ++i) packed |= std::uint64_t{row[i]} << (4 * i);
    return packed;
}

Places unpack(std::uint64_t packed) {
    Places row{};
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<std::uint8_t>((packed >> (4 * i)) & 15u);
    return row;
}

Touch::Touch(int bells) : bells_(bells) {
    if (bells < 2 || bells > kMaxBells)
        throw std::invalid_argument("the limit loop rings 2 to 16 bells");
}

Touch& Touch::ring(const Places& change) {
    sequence_.push_back(intern(change));
    return *this;
}

Touch& Touch::ring(std::string_view notation) {
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < notation.size() && std::isspace(static_cast<unsigned char>(notation[at]))) ++at;
    };
    while (true) {
        skipBlanks();
        if (at == notation.size()) break;
        const bool symmetric = notation[at] == '&';
        if (notation[at] == '&' || notation[at] == '+') ++at;
        std::vector<Places> block;
        // The block is gathered whole before any of it is rung: bad notation throws with this
        // block unrung, though earlier blocks of the same string stay in the touch.
        while (at < notation.size() && notation[at] != ',') {
            const char c = notation[at];
            if (c == '.' || std::isspace(static_cast<unsigned char>(c))) {
                ++at;
            } else if (isCross(c)) {
                block.push_back(changeOfPlaces({}, bells_));
                ++at;
            } else {
                std::vector<int> places;
                while (at < notation.size() && !isCross(notation[at]) &&
                       placeOfSymbol(notation[at]) >= 0) {
                    const int place = placeOfSymbol(notation[at++]);
                    if (place >= bells_ || (!places.empty() && place <= places.back()))
                        throw badNotation(notation);
                    places.push_back(place);
                }
                // No place was read, so the character fits nowhere; without the throw, at would
                // stay put and the loop would not end.
                if (places.empty()) throw badNotation(notation);
                block.push_back(changeOfPlaces(places, bells_));
            }
        }
        if (symmetric && !block.empty())
            block.insert(block.end(), block.rbegin() + 1, block.rend());
        for (const Places& change : block) ring(change);
        if (at < notation.size()) ++at;  // the ','
    }
    return *this;
}

Touch& Touch::ring(const Touch& block, std::size_t times) {
    if (block.bells_ != bells_) throw std::invalid_argument("a block on another number of bells");
    std::array<std::uint8_t, 256> index{};
    // The two alphabets may number the same change differently, so index[i] gives this touch's
    // number for the block's change i. Later copies repeat the translated first one.
    for (std::size_t i = 0; i < block.alphabet_.size(); ++i) index[i] = intern(block.alphabet_[i]);
    const std::size_t first = sequence_.size();
    const std::size_t length = block.sequence_.size();
    sequence_.reserve(first + length * times);
    for (const std::uint8_t i : block.sequence_) sequence_.push_back(index[i]);
    for (std::size_t t = 1; t < times; ++t)
        for (std::size_t k = 0; k < length; ++k) sequence_.push_back(sequence_[first + k]);
    return *this;
}

void Touch::truncate(std::size_t changes) {
    // The alphabet stays as it is and may then hold changes no longer rung.
    if (changes < sequence_.size()) sequence_.resize(changes);
}

Places Touch::endRow() const {
    Places row = rounds();
    for (const std::uint8_t i : sequence_) row = applyChange(row, alphabet_[i]);
    return row;
}

std::uint8_t Touch::intern(const Places& change) {
    const auto found = std::find(alphabet_.begin(), alphabet_.end(), change);
    if (found != alphabet_.end()) return static_cast<std::uint8_t>(found - alphabet_.begin());
    // Indexes 0 to 255 fill the byte, so a 257th different change throws before anything is added.
    if (alphabet_.size() == 256) throw std::length_error("more than 256 different changes");
    alphabet_.push_back(change);
    return static_cast<std::uint8_t>(alphabet_.size() - 1);
}

// Applies the permutation again and again until rounds appears: rounds itself gives 1, a single
// swap 2. The input must use each place once, or rounds would never come back and the loop would
// not end.
int order(const Places& permutation) {
    Places row = permutation;
    int n = 1;
    while (row != rounds()) {
        row = applyChange(row, permutation);
        ++n;
    }
    return n;
}

}  // namespace limit
