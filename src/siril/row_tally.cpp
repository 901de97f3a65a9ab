#include "siril/row_tally.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <vector>

#include "model/memory_budget.h"
#include "ringing/row_key.h"
#include "ringing/row_rank.h"
#include "siril/siril_error.h"

// What the tables of one tally hold, against its budget.
struct memory_account {
    std::uint64_t held = 0;
    std::uint64_t budget = 0;

    void take(std::uint64_t bytes) {
        if (held + bytes > budget) throw siril_error(rowMemoryMessage(budget));
        held += bytes;
    }
    void give(std::uint64_t bytes) { held -= bytes; }
};

// The distinct rows of one number of bells, each with its count in the top bits of its
// last word, in chunks that are only ever added to, and an index over them: open
// addressing, a slot holding a row's number plus one and four bits of its hash. The index
// grows when it is 0.7 full and is built again from the rows, so the old one is gone
// first: a row of one word takes at most 8 + 4 / 0.35 bytes, of two 16 + 4 / 0.5.
template <std::size_t Words>
class row_tally::table {
public:
    using key_type = std::array<std::uint64_t, Words>;

    explicit table(memory_account& memory) : memory_(&memory) { build_index(kFirstSlots); }
    table(const table&) = delete;
    table& operator=(const table&) = delete;

    void prefetch_slot(std::uint64_t hash) const {
        ringing::prefetch_for_write(&slots_[home(hash)]);
    }

    std::int64_t find(const key_type& key, std::uint64_t hash) const {
        const std::uint32_t tag = tag_of(hash);
        for (std::size_t s = home(hash);; s = next(s)) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) return 0;
            if ((slot & kTagMask) != tag) continue;
            const std::size_t id = (slot & kIdMask) - 1;
            if (same(entry(id), key)) return count_of(id);
        }
    }

    // Adds one to the row's count and answers the new count.
    std::int64_t increment(const key_type& key, std::uint64_t hash) {
        const std::uint32_t tag = tag_of(hash);
        for (std::size_t s = home(hash);; s = next(s)) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) {
                add(key, tag, s);
                return 1;
            }
            if ((slot & kTagMask) != tag) continue;
            const std::size_t id = (slot & kIdMask) - 1;
            if (!same(entry(id), key)) continue;
            return raise_count(id);
        }
    }

    // What a batch recorded, added to a tally's own counts: rows, those among them that
    // had occurred before, and whether the last passed the most times a row may occur.
    // Brought up to date before anything that may stop the proof, so that a stopped batch
    // counts as far as it went.
    struct batch_counts {
        std::int64_t& rows;
        std::int64_t& repeats;
        bool& passed;
    };

    // Adds one to the count of each of a batch of rows of up to 16 bells in turn (a row's
    // key is its packed form under `key_mask`), as increment does, stopping after the
    // first whose count passes `most`. The index's state is held in locals, which the
    // stores of rows and slots cannot change, and a new row is two stores while there is
    // room for it in the last chunk and the index need not grow.
    // Inlined into its one caller, which calls it for every few rows.
    [[gnu::always_inline]] std::size_t increment_each(const std::uint64_t* packed,
                                                      std::size_t count, std::uint64_t key_mask,
                                                      std::int64_t most,
                                                      batch_counts counts) requires(Words == 1) {
        std::uint32_t* slots = nullptr;
        std::size_t wrap = 0;
        int shift = 0;
        std::size_t size = 0;
        std::uint64_t* at = nullptr;
        std::size_t room = 0;
        const auto take_up = [&] {
            slots = slots_.data();
            wrap = slots_.size() - 1;
            shift = home_shift_;
            size = size_;
            const std::size_t within = size % kChunkRows;
            room = within == 0 || size >= grow_at_ ? 0
                                                   : std::min(grow_at_ - size, kChunkRows - within);
            at = room == 0 ? nullptr : chunks_[size / kChunkRows].get() + within;
        };
        take_up();
        std::int64_t repeats = 0;
        std::size_t i = 0;
        std::size_t counted = 0;
        const auto note_progress = [&] {
            size_ = size;
            counts.rows += static_cast<std::int64_t>(i - counted);
            counts.repeats += repeats;
            counted = i;
            repeats = 0;
        };
        while (i < count) {
            const key_type key{packed[i] & key_mask};
            const std::uint64_t hash = ringing::hash_of_key(key);
            const std::uint32_t tag = tag_of(hash);
            std::int64_t n = 1;
            for (std::size_t s = static_cast<std::size_t>(hash >> shift);; s = (s + 1) & wrap) {
                const std::uint32_t slot = slots[s];
                if (slot == 0) {
                    if (room != 0) {
                        *at++ = key[0] | (std::uint64_t{1} << kCountShift);
                        slots[s] = tag | static_cast<std::uint32_t>(++size);
                        --room;
                    } else {
                        note_progress();
                        add(key, tag, s);
                        take_up();
                    }
                    break;
                }
                if ((slot & kTagMask) != tag) continue;
                const std::size_t id = (slot & kIdMask) - 1;
                if (!same(entry(id), key)) continue;
                // A count from the cap on takes memory, which may stop the proof: the batch
                // is counted as far as it went first.
                if ((entry(id)[Words - 1] >> kCountShift) + 1 >= kCountCap) note_progress();
                n = raise_count(id);
                ++repeats;
                break;
            }
            ++i;
            if (n > most) {
                counts.passed = true;
                break;
            }
        }
        note_progress();
        return i;
    }

    std::uint64_t bytes() const {
        return chunks_.size() * kChunkBytes + slots_.size() * sizeof(std::uint32_t) +
               beyond_.size() * kBeyondBytes;
    }

private:
    static constexpr std::size_t kChunkRows = 4096;
    static constexpr std::size_t kChunkBytes = kChunkRows * Words * sizeof(std::uint64_t);
    // Room for an extent of Minor, and on the sizes a larger index grows through.
    static constexpr std::size_t kFirstSlots = 4096;
    // Up to 16 bells, 15 bells' nibbles (the last bell follows from the others) leave four
    // bits; a rank of up to 33 bells (below 2^123) leaves five.
    static constexpr int kCountShift = Words == 1 ? 60 : 59;
    static constexpr std::uint64_t kCountCap = (std::uint64_t{1} << (64 - kCountShift)) - 1;
    static constexpr std::uint64_t kKeyMask = (std::uint64_t{1} << kCountShift) - 1;
    static constexpr std::uint32_t kIdMask = (std::uint32_t{1} << 28) - 1;
    static constexpr std::uint32_t kTagMask = ~kIdMask;
    static constexpr std::uint64_t kBeyondBytes = 48;  // about what a map entry takes

    // Small indexes grow fourfold, so that few are built again; large ones as far as the
    // bytes a row allows.
    static std::size_t grown(std::size_t slots) {
        if (slots < (std::size_t{1} << 16)) return slots * 4;
        return Words == 1 ? slots * 2 : slots + slots * 2 / 5;
    }

    // From the low half of the hash; the slot comes from the high half.
    static std::uint32_t tag_of(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash) & kTagMask;
    }
    // A narrow index always has a power of two slots, where the high bits of the hash are
    // the slot and a mask wraps the probe: the same slots as for any size, found sooner.
    std::size_t home(std::uint64_t hash) const {
        if constexpr (Words == 1) return static_cast<std::size_t>(hash >> home_shift_);
        return ringing::home_slot(hash, slots_.size());
    }
    std::size_t next(std::size_t s) const {
        if constexpr (Words == 1) return (s + 1) & (slots_.size() - 1);
        return s + 1 == slots_.size() ? 0 : s + 1;
    }

    std::uint64_t* entry(std::size_t id) const {
        return &chunks_[id / kChunkRows][(id % kChunkRows) * Words];
    }
    static bool same(const std::uint64_t* stored, const key_type& key) {
        for (std::size_t w = 0; w + 1 < Words; ++w)
            if (stored[w] != key[w]) return false;
        return (stored[Words - 1] & kKeyMask) == key[Words - 1];
    }
    std::int64_t count_of(std::size_t id) const {
        const std::uint64_t stored = entry(id)[Words - 1] >> kCountShift;
        return stored < kCountCap ? static_cast<std::int64_t>(stored) : beyond_.at(id);
    }
    std::int64_t raise_count(std::size_t id) {
        std::uint64_t& last = entry(id)[Words - 1];
        const std::uint64_t stored = last >> kCountShift;
        if (stored + 1 < kCountCap) {
            last += std::uint64_t{1} << kCountShift;
            return static_cast<std::int64_t>(stored + 1);
        }
        return raise_count_beyond(id);
    }

    // Counts from the cap on are kept beside the rows.
    [[gnu::noinline]] std::int64_t raise_count_beyond(std::size_t id) {
        std::uint64_t& last = entry(id)[Words - 1];
        const std::uint64_t stored = last >> kCountShift;
        if (stored + 1 == kCountCap) {
            memory_->take(kBeyondBytes);
            last |= kCountCap << kCountShift;
            beyond_[id] = static_cast<std::int64_t>(kCountCap);
            return static_cast<std::int64_t>(kCountCap);
        }
        return ++beyond_[id];
    }

    void add(const key_type& key, std::uint32_t tag, std::size_t slot) {
        if (size_ % kChunkRows == 0) [[unlikely]]
            add_chunk();
        std::uint64_t* stored = entry(size_);
        for (std::size_t w = 0; w < Words; ++w) stored[w] = key[w];
        stored[Words - 1] |= std::uint64_t{1} << kCountShift;
        slots_[slot] = tag | static_cast<std::uint32_t>(size_ + 1);
        ++size_;
        if (size_ > grow_at_) [[unlikely]]
            build_index(grown(slots_.size()));
    }

    // Out of the way of the path each row takes. Every row of a chunk is written before it
    // is read, so the chunk is not cleared first.
    [[gnu::noinline]] void add_chunk() {
        memory_->take(kChunkBytes);
        chunks_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kChunkRows * Words));
    }

    [[gnu::noinline]] void build_index(std::size_t slots) {
        if (size_ + 1 >= kIdMask) throw siril_error(rowMemoryMessage(memory_->budget));
        memory_->give(slots_.size() * sizeof(std::uint32_t));
        slots_ = {};
        memory_->take(slots * sizeof(std::uint32_t));
        slots_.assign(slots, 0);
        grow_at_ = slots * 7 / 10;
        if constexpr (Words == 1) home_shift_ = 64 - std::countr_zero(slots);
        for (std::size_t id = 0; id < size_; ++id) {
            key_type key;
            const std::uint64_t* stored = entry(id);
            for (std::size_t w = 0; w < Words; ++w) key[w] = stored[w];
            key[Words - 1] &= kKeyMask;
            const std::uint64_t hash = ringing::hash_of_key(key);
            std::size_t s = home(hash);
            while (slots_[s] != 0) s = next(s);
            slots_[s] = tag_of(hash) | static_cast<std::uint32_t>(id + 1);
        }
    }

    memory_account* memory_;
    std::vector<std::unique_ptr<std::uint64_t[]>> chunks_;
    std::size_t size_ = 0;
    std::vector<std::uint32_t> slots_;
    std::size_t grow_at_ = 0;
    int home_shift_ = 64;  // narrow: 64 less the bits of the number of slots
    std::unordered_map<std::size_t, std::int64_t> beyond_;
};

namespace {

// The key of a row of up to 16 bells: its first bells' nibbles, the last left out.
std::array<std::uint64_t, 1> narrow_key(std::uint64_t packed, int bells) {
    return {bells >= 2 ? packed & ((std::uint64_t{1} << (4 * (bells - 1))) - 1) : 0};
}

std::array<std::uint64_t, 2> wide_key(const ringing::row& r) {
    std::uint8_t bells[ringing::row::max_bells];
    for (int i = 0; i < r.bells(); ++i)
        bells[i] = static_cast<std::uint8_t>(static_cast<int>(r[i]));
    return ringing::rank_of_bells(bells, r.bells());
}

}  // namespace

row_tally::row_tally(int max_occurs, std::uint64_t budget)
    : max_occurs_(max_occurs), account_(std::make_unique<memory_account>()) {
    account_->budget = budget != 0 ? budget : rowMemoryBudget();
}

row_tally::~row_tally() = default;
row_tally::row_tally(row_tally&&) noexcept = default;
row_tally& row_tally::operator=(row_tally&&) noexcept = default;

row_tally row_tally::overlay() const {
    row_tally copy(max_occurs_, account_->budget);
    copy.rows_ = rows_;
    copy.duplicates_ = duplicates_;
    copy.is_true_ = is_true_;
    copy.base_ = this;
    return copy;
}

std::uint64_t row_tally::bytes_held() const {
    return account_->held;
}

row_tally::table<1>& row_tally::make_narrow(int bells) {
    auto& made = narrow_[static_cast<std::size_t>(bells)];
    made = std::make_unique<table<1>>(*account_);
    return *made;
}

bool row_tally::is_large(int bells) const {
    const auto& made = narrow_[static_cast<std::size_t>(bells)];
    return made && made->bytes() > (std::uint64_t{8} << 20);
}

row_tally::table<2>& row_tally::wide(int bells) {
    auto& made = wide_[static_cast<std::size_t>(bells)];
    if (!made) made = std::make_unique<table<2>>(*account_);
    return *made;
}

std::int64_t row_tally::occurrences_packed(std::uint64_t packed, int bells) const {
    const auto key = narrow_key(packed, bells);
    const std::uint64_t hash = ringing::hash_of_key(key);
    std::int64_t n = 0;
    for (const row_tally* t = this; t; t = t->base_)
        if (const auto& made = t->narrow_[static_cast<std::size_t>(bells)])
            n += made->find(key, hash);
    return n;
}

std::int64_t row_tally::occurrences(const ringing::row& r) const {
    const int bells = r.bells();
    if (bells <= 16) return occurrences_packed(r.packed(), bells);
    const auto key = wide_key(r);
    const std::uint64_t hash = ringing::hash_of_key(key);
    std::int64_t n = 0;
    for (const row_tally* t = this; t; t = t->base_)
        if (const auto& made = t->wide_[static_cast<std::size_t>(bells)])
            n += made->find(key, hash);
    return n;
}

bool row_tally::note(std::int64_t n) {
    ++rows_;
    if (n > 1) ++duplicates_;
    if (n > max_occurs_) is_true_ = false;
    return is_true_;
}

void row_tally::prefetch_packed(std::uint64_t packed, int bells) const {
    if (const auto& made = narrow_[static_cast<std::size_t>(bells)])
        made->prefetch_slot(ringing::hash_of_key(narrow_key(packed, bells)));
}

bool row_tally::add_packed(std::uint64_t packed, int bells) {
    const auto key = narrow_key(packed, bells);
    std::int64_t n = narrow(bells).increment(key, ringing::hash_of_key(key));
    if (base_) n += base_->occurrences_packed(packed, bells);
    return note(n);
}

std::size_t row_tally::add_packed_rows(const std::uint64_t* packed, std::size_t count, int bells) {
    constexpr std::size_t kBatch = 32;
    if (base_ != nullptr || count > kBatch) {
        for (std::size_t i = 0; i < count; ++i)
            if (!add_packed(packed[i], bells)) return i + 1;
        return count;
    }
    // A touch already false stops after each row, as note answers.
    if (!is_true_) {
        if (count == 0) return 0;
        add_packed(packed[0], bells);
        return 1;
    }
    bool passed = false;
    const std::size_t recorded =
        narrow(bells).increment_each(packed, count, narrow_key(~std::uint64_t{0}, bells)[0],
                                     max_occurs_, {rows_, duplicates_, passed});
    if (passed) is_true_ = false;
    return recorded;
}

bool row_tally::add_row(const ringing::row& r) {
    const int bells = r.bells();
    if (bells <= 16) return add_packed(r.packed(), bells);
    const auto key = wide_key(r);
    std::int64_t n = wide(bells).increment(key, ringing::hash_of_key(key));
    if (base_) n += base_->occurrences(r);
    return note(n);
}
