#include "ringing/row.h"

#include <bitset>
#include <ostream>

namespace ringing {

row::invalid::invalid() : std::invalid_argument("The row supplied was invalid") {}

row::invalid::invalid(std::string_view text)
    : std::invalid_argument("The row '" + std::string(text) + "' was invalid") {}

row::row(int n) {
    if (n < 0 || n > max_bells) throw invalid();
    for (int i = 0; i < n; ++i) bells_[static_cast<std::size_t>(i)] = bell(i);
    size_ = static_cast<std::uint8_t>(n);
}

row::row(std::string_view text) {
    // Every character must be a bell before the arrangement is judged, so that a stray
    // symbol is reported as such even in a text that is also too long.
    for (const char c : text) bell::from_symbol(c);
    if (text.size() > static_cast<std::size_t>(max_bells)) throw invalid(text);

    std::bitset<max_bells> seen;
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < length; ++i) {
        const bell b = bell::from_symbol(text[static_cast<std::size_t>(i)]);
        if (b >= length || seen[static_cast<std::size_t>(b)]) throw invalid(text);
        seen[static_cast<std::size_t>(b)] = true;
        bells_[static_cast<std::size_t>(i)] = b;
    }
    size_ = static_cast<std::uint8_t>(length);
}

row& row::operator=(std::string_view text) {
    return *this = row(text);
}

bell row::at(int i) const {
    if (i < 0 || i >= size_) throw std::out_of_range("row::at: place out of range");
    return (*this)[i];
}

bool row::is_rounds() const noexcept {
    for (int i = 0; i < size_; ++i) {
        if (bells_[static_cast<std::size_t>(i)] != i) return false;
    }
    return true;
}

std::string row::text() const {
    std::string out(static_cast<std::size_t>(size_), ' ');
    for (int i = 0; i < size_; ++i) {
        out[static_cast<std::size_t>(i)] = bells_[static_cast<std::size_t>(i)].symbol();
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const row& r) {
    return out << r.text();
}

}  // namespace ringing

std::size_t std::hash<ringing::row>::operator()(const ringing::row& r) const noexcept {
    // FNV-1a over the bells; rows are short, so this is cheap and spreads well.
    std::size_t h = 14695981039346656037ull;
    for (const ringing::bell b : r) {
        h ^= static_cast<std::size_t>(static_cast<int>(b));
        h *= 1099511628211ull;
    }
    return h ^ static_cast<std::size_t>(r.bells());
}
