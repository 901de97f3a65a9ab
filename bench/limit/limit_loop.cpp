#include "limit/limit_loop.h"

#include <cstdlib>
#include <new>

#if defined(__SSSE3__) && defined(__x86_64__)
#include <tmmintrin.h>
#define VELMORA_LIMIT_SSSE3 1
#endif

namespace limit {

namespace {

// A power of two, so that the table stays at most half full: few probes a row.
std::size_t slotsFor(std::size_t rows) {
    std::size_t slots = 16;
    while (slots < rows * 2) slots *= 2;
    return slots;
}

// Open addressing with linear probing over packed rows; 0 marks an empty slot, and no row
// packs to 0 (the places beyond the stage hold their own bells, and 16 bells cannot all
// be bell 0).
class Table {
public:
    explicit Table(std::size_t rows)
        : mask_(slotsFor(rows) - 1),
          keys_(static_cast<std::uint64_t*>(std::calloc(mask_ + 1, sizeof(std::uint64_t)))) {
        if (keys_ == nullptr) throw std::bad_alloc();
        while ((std::size_t{1} << (64 - shift_)) < mask_ + 1) --shift_;
    }
    ~Table() { std::free(keys_); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // False when the row was there already.
    bool insert(std::uint64_t key) {
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
        while (true) {
            const std::uint64_t held = keys_[slot];
            if (held == 0) {
                keys_[slot] = key;
                return true;
            }
            if (held == key) return false;
            slot = (slot + 1) & mask_;
        }
    }

private:
    std::size_t mask_;
    int shift_ = 64;
    std::uint64_t* keys_;
};

[[gnu::noinline, gnu::cold]] void noteRepeat(Verdict& verdict, std::uint64_t key,
                                             std::uint64_t start, std::uint64_t index) {
    if (key == start) {
        if (verdict.roundsAt == 0) verdict.roundsAt = index;
    } else if (verdict.roundsAt == 0) {
        if (verdict.repeats == 0) verdict.firstRepeat = index;
        ++verdict.repeats;
    }
}

#ifdef VELMORA_LIMIT_SSSE3

struct Ringer {
    using Row = __m128i;
    const Places* changes;

    explicit Ringer(const Touch& touch) : changes(touch.alphabet().data()) {}
    static Row load(const Places& places) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(places.data()));
    }
    static Row start() { return load(rounds()); }
    Row applyChange(Row row, std::uint8_t change) const {
        return _mm_shuffle_epi8(row, load(changes[change]));
    }
    // Bytes 2i and 2i+1 become the low and high nibble of byte i.
    static std::uint64_t pack(Row row) {
        const __m128i pairs = _mm_maddubs_epi16(row, _mm_set1_epi16(0x1001));
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(pairs, pairs)));
    }
};

#else

struct Ringer {
    using Row = Places;
    const Places* changes;

    explicit Ringer(const Touch& touch) : changes(touch.alphabet().data()) {}
    static Row start() { return rounds(); }
    Row applyChange(const Row& row, std::uint8_t change) const {
        return limit::applyChange(row, changes[change]);
    }
    static std::uint64_t pack(const Row& row) { return limit::pack(row); }
};

#endif

}  // namespace

Verdict ring(const Touch& touch) {
    const Ringer ringer(touch);
    Table table(touch.rows());
    Verdict verdict;
    auto row = Ringer::start();
    const std::uint64_t start = Ringer::pack(row);
    table.insert(start);
    std::uint64_t index = 0;
    std::uint64_t key = start;
    for (const std::uint8_t change : touch.sequence()) {
        row = ringer.applyChange(row, change);
        ++index;
        key = Ringer::pack(row);
        if (!table.insert(key)) noteRepeat(verdict, key, start, index);
    }
    verdict.rows = index + 1;
    verdict.endRow = key;
    return verdict;
}

const char* shuffleKind() {
#ifdef VELMORA_LIMIT_SSSE3
    return "SSSE3 byte shuffle";
#else
    return "portable byte loop";
#endif
}

std::size_t tableBytes(std::size_t rows) {
    return slotsFor(rows) * sizeof(std::uint64_t);
}

}  // namespace limit
