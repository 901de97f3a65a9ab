#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "limit/limit_touch.h"

// The collection of the whole-process benchmarks: compositions in turn Korvit, Meldun and
// SIRIL, three in ten of each a peal (5,000 rows or more) and the rest touches of 60 to
// 1,500 rows, in collection-file records with composers, identifiers and comments as a
// ringer's collection has them. The same seed gives the same bytes everywhere; 14,000
// compositions come to about 2.7 MB.
struct GeneratedCollection {
    std::size_t compositions = 0;
    std::size_t peals = 0;
    std::size_t falseOnes = 0;  // false or not coming round
    std::size_t bytes = 0;
    std::vector<limit::Touch> rows;  // what each composition rings, when asked for
};

GeneratedCollection writeCollection(std::ostream& out, std::uint64_t seed, std::size_t count,
                                    bool keepRows);

constexpr std::uint64_t kCollectionSeed = 16;
constexpr std::size_t kCollectionSize = 14'000;
