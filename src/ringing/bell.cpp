/*
 * Converts between bells and their written symbols. Reading goes through a 256-entry table indexed
 * by byte, which both the check and the throwing conversion share; writing uses the bell's own
 * symbol.
 */
#include "ringing/bell.h"

#include <array>
#include <ostream>

namespace ringing {

namespace {

constexpr std::int8_t kNotABell = -1;

// Symbol lookup by byte, both cases; built at compile time so reading a row costs one
// load per character.
constexpr std::array<std::int8_t, 256> makeSymbolTable() {
    std::array<std::int8_t, 256> table{};
    // Zero is a real bell, so unused entries need the -1 marker.
    table.fill(kNotABell);
    for (int i = 0; i < bell::max_bells; ++i) {
        const char c = bell::symbols[static_cast<std::size_t>(i)];
        table[static_cast<unsigned char>(c)] = static_cast<std::int8_t>(i);
        if (c >= 'A' && c <= 'Z') {
            // Lower case shares the number: 'E' is at index 10, so 'e' also reads as 10.
            table[static_cast<unsigned char>(c - 'A' + 'a')] = static_cast<std::int8_t>(i);
        }
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kSymbolTable = makeSymbolTable();

}  // namespace

bell::invalid::invalid() : std::invalid_argument("The bell supplied was invalid") {}

bell bell::from_symbol(char c) {
    const std::int8_t number = kSymbolTable[static_cast<unsigned char>(c)];
    if (number == kNotABell) throw invalid();
    return bell(number);
}

bool bell::is_symbol(char c) noexcept {
    return kSymbolTable[static_cast<unsigned char>(c)] != kNotABell;
}

// A number beyond the symbols prints as '*' and does not throw.
std::ostream& operator<<(std::ostream& out, bell b) {
    return out << b.symbol();
}

}  // namespace ringing
