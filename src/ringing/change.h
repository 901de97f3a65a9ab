#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ringing/bell.h"

namespace ringing {

// A change on a number of bells: the pairs of adjacent places that exchange, each given by
// its lower place, in ascending order. Every other place is a place made. The swaps live
// inline, so a change is a small value that copies without allocating.
class change {
public:
    class invalid : public std::invalid_argument {
    public:
        invalid();
        explicit invalid(std::string_view text);
    };

    // Enough for the most swaps a change on the largest stage can have.
    static constexpr int max_swaps = bell::max_bells / 2;

    // The empty change: no bells, no swaps.
    constexpr change() noexcept = default;

    // Reads the place notation of one change on n bells, such as "14", "x" or "-". Places
    // may be left out where they are implied (at the lead, and at the back when an odd
    // number of places is left). Throws change::invalid or bell::invalid; n must lie
    // between 0 and bell::max_bells, as no row can hold more.
    change(int n, std::string_view text);
    change(int n, const char* text);

    int bells() const noexcept { return bells_; }
    std::span<const bell> swaps() const noexcept {
        return {swaps_.data(), static_cast<std::size_t>(count_)};
    }
    // The swaps as a mask over a row packed four bits a bell: 0xF in the nibble of the
    // lower place of each pair. Complete for changes on up to 16 bells.
    std::uint64_t nibble_swaps() const noexcept { return nibble_swaps_; }

    // The places made, as symbols; the cross change on an even number of bells gives "".
    std::string text() const;

    friend bool operator==(const change& a, const change& b) noexcept;

private:
    std::uint8_t bells_ = 0;
    std::uint8_t count_ = 0;
    std::array<bell, max_swaps> swaps_{};
    std::uint64_t nibble_swaps_ = 0;
};

std::ostream& operator<<(std::ostream& out, const change& c);

}  // namespace ringing
