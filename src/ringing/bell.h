#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace ringing {

// One bell, by its number counted from 0 (the treble is 0). A bell is a single byte so
// that rows can hold their bells inline and compare them with memcmp.
class bell {
public:
    class invalid : public std::invalid_argument {
    public:
        invalid();
    };

    // The symbol at index i writes bell i; I, O and X are left out so that they cannot be
    // misread as 1, 0 or a cross.
    static constexpr std::string_view symbols = "1234567890ETABCDFGHJKLMNPQRSUVWYZ";
    static constexpr int max_bells = static_cast<int>(symbols.size());

    constexpr bell() noexcept = default;
    constexpr explicit bell(int number) noexcept : number_(static_cast<std::uint8_t>(number)) {}

    constexpr operator int() const noexcept { return number_; }

    // Reads a symbol, upper or lower case; anything else throws bell::invalid.
    static bell from_symbol(char c);
    static bool is_symbol(char c) noexcept;

    // The symbol of this bell, or '*' for a bell beyond the symbol list.
    char symbol() const noexcept { return number_ < max_bells ? symbols[number_] : '*'; }

private:
    std::uint8_t number_ = 0;
};

static_assert(sizeof(bell) == 1 && std::is_trivially_copyable_v<bell> &&
              std::has_unique_object_representations_v<bell>);

std::ostream& operator<<(std::ostream& out, bell b);

}  // namespace ringing
