#pragma once

#include <array>
#include <cstdint>

namespace ringing {

// A permutation of the bells 0 to n-1 (n up to kMaxRankedBells) as its rank among all n!
// of them, in 128 bits: two words, where packing the bells takes six bits each. The
// provers keep rows of more than 16 bells this way, at 16 bytes a row.
using row_rank = std::array<std::uint64_t, 2>;

// 34! is below 2^128; 35! is not.
inline constexpr int kMaxRankedBells = 34;

// The rank of the bells (each below count, every one once).
row_rank rank_of_bells(const std::uint8_t* bells, int count);
// The bells of a rank, as rank_of_bells made it.
void bells_of_rank(row_rank rank, int count, std::uint8_t* bells);

// n! as a rank, for n up to kMaxRankedBells.
row_rank factorial_rank(int n);
// a + b; both below 2^128 together.
row_rank add_ranks(row_rank a, row_rank b);

}  // namespace ringing
