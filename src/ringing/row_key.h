#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The open-addressing tables that keep a proof's rows (the built-in provers' row store and
// SIRIL's tally) hash a row's packed key of one or more words and place it by the same
// rules, so that both spread rows alike.
namespace ringing {

template <std::size_t Words>
std::uint64_t hash_of_key(const std::array<std::uint64_t, Words>& key) {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (std::uint64_t word : key) {
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h;
}

// Any size of table, not only powers of two: the high half of the hash scaled to it.
inline std::size_t home_slot(std::uint64_t hash, std::size_t slots) {
    return static_cast<std::size_t>(((hash >> 32) * slots) >> 32);
}

// Asks for a slot about to be written, so that it is on its way from memory by then.
inline void prefetch_for_write(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

}  // namespace ringing
