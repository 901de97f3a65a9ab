#include "ringing/change.h"

#include <algorithm>
#include <ostream>

namespace ringing {

change::invalid::invalid() : std::invalid_argument("The change supplied was invalid") {}

change::invalid::invalid(std::string_view text)
    : std::invalid_argument("The change '" + std::string(text) + "' was invalid") {}

namespace {

bool isCross(std::string_view text) {
    return text.size() == 1 && (text[0] == 'X' || text[0] == 'x' || text[0] == '-');
}

}  // namespace

change::change(int n, const char* text) : change(n, std::string_view(text ? text : "")) {}

change::change(int n, std::string_view text) {
    if (n < 0 || n > bell::max_bells) {
        if (text.empty()) throw invalid();
        throw invalid(text);
    }
    bells_ = static_cast<std::uint8_t>(n);

    auto addSwap = [this](int place) {
        swaps_[count_++] = bell(place);
        if (place < 15) nibble_swaps_ |= std::uint64_t{15} << (4 * place);
    };
    // Pairs every place from `from` to the back; an odd one left over is the implied
    // place at the back.
    auto fillFrom = [&](int from) {
        for (int k = from; k < n - 1; k += 2) addSwap(k);
    };

    if (text.empty()) {
        if (n == 0) return;
        throw invalid();
    }
    if (isCross(text)) {
        fillFrom(0);
        return;
    }

    const int first = bell::from_symbol(text[0]);
    // A first place made in an even place (ringers' numbering) implies lead made too.
    int next = (first > 0 && first % 2 == 1) ? 1 : 0;
    for (const char c : text) {
        const int place = bell::from_symbol(c);
        if (place >= n || place < next) throw invalid(text);
        int k = next;
        for (; k < place - 1; k += 2) addSwap(k);
        // An odd number of bells between two places made cannot all change.
        if (k == place - 1) throw invalid(text);
        next = place + 1;
    }
    fillFrom(next);
}

std::string change::text() const {
    std::string out;
    int place = 0;
    for (const bell swap : swaps()) {
        for (; place < swap; ++place) out += bell(place).symbol();
        place += 2;
    }
    for (; place < bells_; ++place) out += bell(place).symbol();
    return out;
}

bool operator==(const change& a, const change& b) noexcept {
    return a.bells_ == b.bells_ && a.count_ == b.count_ &&
           std::equal(a.swaps_.begin(), a.swaps_.begin() + a.count_, b.swaps_.begin());
}

std::ostream& operator<<(std::ostream& out, const change& c) {
    return out << c.text();
}

}  // namespace ringing
