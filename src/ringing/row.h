#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "ringing/bell.h"
#include "ringing/change.h"

namespace ringing {

// An arrangement of bells: element i is the bell in place i, counted from the lead. A row
// is always a permutation of its bells, checked once when it is read from text; the
// arithmetic below keeps it so. The bells live inline (up to bell::max_bells), so rows copy,
// compare and change without touching the heap.
class row {
public:
    class invalid : public std::invalid_argument {
    public:
        invalid();
        explicit invalid(std::string_view text);
    };

    static constexpr int max_bells = bell::max_bells;

    // The empty row: no bells, and rounds.
    constexpr row() noexcept = default;

    // Rounds on n bells; n from 0 to max_bells, otherwise row::invalid.
    explicit row(int n);

    // Reads one symbol per bell; throws bell::invalid for a character that is no bell and
    // row::invalid (quoting the text) unless the text is a permutation of its bells.
    explicit row(std::string_view text);
    explicit row(const char* text) : row(std::string_view(text ? text : "")) {}
    explicit row(const std::string& text) : row(std::string_view(text)) {}

    // Replaces the contents only when the text is a valid row.
    row& operator=(std::string_view text);
    row& operator=(const char* text) { return *this = std::string_view(text ? text : ""); }
    row& operator=(const std::string& text) { return *this = std::string_view(text); }

    static row rounds(int n) { return row(n); }

    int bells() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    // Unchecked read of the bell in place i (0 <= i < bells()).
    bell operator[](int i) const noexcept { return bells_[static_cast<std::size_t>(i)]; }
    // Checked read: std::out_of_range for a place outside the row.
    bell at(int i) const;

    const bell* begin() const noexcept { return bells_.data(); }
    const bell* end() const noexcept { return bells_.data() + size_; }

    bool is_rounds() const noexcept;

    // Up to 16 bells: the row packed four bits a bell, bell i in nibble i, and back. The
    // nibbles must hold a row, as packed() gives and swaps of pairs keep it.
    std::uint64_t packed() const noexcept {
        std::uint64_t nibbles = 0;
        for (int i = 0; i < size_; ++i)
            nibbles |=
                static_cast<std::uint64_t>(static_cast<int>(bells_[static_cast<std::size_t>(i)]))
                << (4 * i);
        return nibbles;
    }
    static row from_packed(std::uint64_t nibbles, int n) noexcept {
        row r;
        for (int i = 0; i < n; ++i)
            r.bells_[static_cast<std::size_t>(i)] =
                bell(static_cast<int>((nibbles >> (4 * i)) & 15u));
        r.size_ = static_cast<std::uint8_t>(n);
        return r;
    }

    std::string text() const;

    // this = this * other; the shorter row acts as if extended by rounds.
    row& operator*=(const row& other) noexcept {
        const std::array<bell, max_bells> mine = bells_;
        const int length = other.size_;
        // Places beyond other's length keep our own bells, which are already in place. As
        // other is a permutation, each of its bells lies below its length, so only a
        // longer other can name a bell that we do not have.
        if (length <= size_) {
            for (int i = 0; i < length; ++i) {
                bells_[static_cast<std::size_t>(i)] =
                    mine[static_cast<std::size_t>(other.bells_[static_cast<std::size_t>(i)])];
            }
        } else {
            for (int i = 0; i < length; ++i) {
                const bell b = other.bells_[static_cast<std::size_t>(i)];
                bells_[static_cast<std::size_t>(i)] =
                    b < size_ ? mine[static_cast<std::size_t>(b)] : b;
            }
            size_ = other.size_;
        }
        return *this;
    }

    // Applies a change in place, first extending the row by its next bells up to the
    // change's number of bells.
    row& operator*=(const change& c) noexcept {
        while (size_ < c.bells()) {
            bells_[size_] = bell(size_);
            ++size_;
        }
        // Every swap of a change lies below its number of bells less one, and the row now
        // has at least that many bells, so no swap needs a check.
        for (const bell swap : c.swaps()) {
            const auto place = static_cast<std::size_t>(swap);
            std::swap(bells_[place], bells_[place + 1]);
        }
        return *this;
    }

    friend row operator*(row a, const row& b) noexcept { return a *= b; }
    friend row operator*(row r, const change& c) noexcept { return r *= c; }

    friend bool operator==(const row& a, const row& b) noexcept {
        return a.size_ == b.size_ && std::memcmp(a.bells_.data(), b.bells_.data(), a.size_) == 0;
    }

    // Place by place from the lead by bell number; a row that is a prefix of another
    // comes first.
    friend std::strong_ordering operator<=>(const row& a, const row& b) noexcept {
        const int common =
            std::memcmp(a.bells_.data(), b.bells_.data(), a.size_ < b.size_ ? a.size_ : b.size_);
        if (common != 0)
            return common < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
        return a.size_ <=> b.size_;
    }

private:
    // Places beyond size_ stay zero, so copying the whole array never reads garbage.
    std::array<bell, max_bells> bells_{};
    std::uint8_t size_ = 0;
};

std::ostream& operator<<(std::ostream& out, const row& r);

}  // namespace ringing

template <>
struct std::hash<ringing::row> {
    std::size_t operator()(const ringing::row& r) const noexcept;
};
