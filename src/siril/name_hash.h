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
    if (length >= 8) {
        std::memcpy(&head, name.data(), 8);
        std::memcpy(&tail, name.data() + length - 8, 8);
    } else {
        std::memcpy(&head, name.data(), length);
    }
    std::uint64_t h = (head ^ length) * 0x9E3779B97F4A7C15ull;
    return (h ^ (h >> 29) ^ tail) * 0xBF58476D1CE4E5B9ull;
}
