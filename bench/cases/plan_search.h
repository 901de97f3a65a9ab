#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "cases/plan.h"

// A small generator of pseudo-random numbers that gives the same numbers on every
// platform and standard library, so that every case and collection is the same wherever
// it is built.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // 0 to n - 1.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }

private:
    std::uint64_t state_;
};

// A course with a call at about this share of its units, one call in five a single.
std::string randomCourse(const Method& method, Random& random, double callRate);

// A long touch whose rows are mostly distinct on the higher stages: four blocks of random
// courses rung in a random order, as many blocks as keep within `maxRows` rows.
Plan randomWalk(const Method& method, std::uint64_t seed, std::size_t maxRows);

// A multi-part: a block of random courses rung until it comes round, between minRows and
// maxRows rows in all, coming round only at its end, and true when asked. None when no
// such block turns up in the attempts given.
std::optional<Plan> multipart(const Method& method, Random& random, std::size_t minRows,
                              std::size_t maxRows, bool mustBeTrue, int attempts);
