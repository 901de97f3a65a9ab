#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// A quick hash of a symbol's name, for the small caches that find a symbol again by its
// name: names are short, so their length and first and last eight characters spread them
// well enough. A cache still compares the whole name on a hit.
inline std::uint64_t name_hash(const std::string& name) {
    const std::size_t length = name.size();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    const char* text = name.data();
    // Loads of a fixed size only, which compile to plain moves; shorter names are read in
    // two overlapping halves or, below four characters, by their first, middle and last.
    if (length >= 8) {
        std::memcpy(&head, text, 8);
        std::memcpy(&tail, text + length - 8, 8);
    } else if (length >= 4) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, text, 4);
        std::memcpy(&last, text + length - 4, 4);
        head = (std::uint64_t{first} << 32) | last;
    } else if (length > 0) {
        head = (std::uint64_t{static_cast<unsigned char>(text[0])} << 16) |
               (std::uint64_t{static_cast<unsigned char>(text[length / 2])} << 8) |
               static_cast<unsigned char>(text[length - 1]);
    }
    std::uint64_t h = (head ^ length) * 0x9E3779B97F4A7C15ull;
    return (h ^ (h >> 29) ^ tail) * 0xBF58476D1CE4E5B9ull;
}
