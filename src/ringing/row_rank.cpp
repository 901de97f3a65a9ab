#include "ringing/row_rank.h"

#include <bit>

namespace ringing {

namespace {

constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;

// rank * factor + digit, for a factor and digit below 2^26: the 64-bit products of the
// 32-bit halves cannot overflow.
row_rank multiply_add(row_rank rank, std::uint64_t factor, std::uint64_t digit) {
    const std::uint64_t low = (rank[0] & kLow32) * factor + digit;
    const std::uint64_t middle = (rank[0] >> 32) * factor + (low >> 32);
    const std::uint64_t high = (rank[1] & kLow32) * factor + (middle >> 32);
    const std::uint64_t top = (rank[1] >> 32) * factor + (high >> 32);
    return {(middle << 32) | (low & kLow32), (top << 32) | (high & kLow32)};
}

// rank / divisor, leaving the remainder, for a divisor below 2^26.
std::uint64_t divide(row_rank& rank, std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    std::uint64_t parts[4] = {rank[1] >> 32, rank[1] & kLow32, rank[0] >> 32, rank[0] & kLow32};
    for (std::uint64_t& part : parts) {
        const std::uint64_t value = (remainder << 32) | part;
        part = value / divisor;
        remainder = value % divisor;
    }
    rank = {(parts[2] << 32) | parts[3], (parts[0] << 32) | parts[1]};
    return remainder;
}

}  // namespace

row_rank rank_of_bells(const std::uint8_t* bells, int count) {
    // The factorial number system: each bell's digit is the number of bells not yet placed
    // that are smaller, the radix the number of bells not yet placed. The last bell's digit
    // is always 0.
    row_rank rank{0, 0};
    std::uint64_t placed = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const std::uint64_t below = (std::uint64_t{1} << bells[i]) - 1;
        const auto digit = static_cast<std::uint64_t>(bells[i] - std::popcount(placed & below));
        placed |= std::uint64_t{1} << bells[i];
        rank = multiply_add(rank, static_cast<std::uint64_t>(count - i), digit);
    }
    return rank;
}

void bells_of_rank(row_rank rank, int count, std::uint8_t* bells) {
    if (count <= 0) return;
    std::uint8_t digits[64] = {};
    for (int i = count - 2; i >= 0; --i)
        digits[i] = static_cast<std::uint8_t>(divide(rank, static_cast<std::uint64_t>(count - i)));
    std::uint64_t left = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    for (int i = 0; i < count; ++i) {
        // The digit'th smallest bell still left.
        std::uint64_t candidates = left;
        for (int skip = digits[i]; skip > 0; --skip) candidates &= candidates - 1;
        const int bell = std::countr_zero(candidates);
        bells[i] = static_cast<std::uint8_t>(bell);
        left &= ~(std::uint64_t{1} << bell);
    }
}

row_rank factorial_rank(int n) {
    row_rank value{1, 0};
    for (int k = 2; k <= n; ++k) value = multiply_add(value, static_cast<std::uint64_t>(k), 0);
    return value;
}

row_rank add_ranks(row_rank a, row_rank b) {
    const std::uint64_t low = a[0] + b[0];
    return {low, a[1] + b[1] + (low < a[0] ? 1 : 0)};
}

}  // namespace ringing
