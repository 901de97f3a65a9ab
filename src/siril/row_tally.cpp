#include "siril/row_tally.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Open addressing with linear probing; an entry with count 0 is free. Rows are only ever
// added, never removed.
template <typename Key, typename Hash>
class count_table {
public:
    std::int64_t find(const Key& key) const {
        if (entries_.empty()) return 0;
        for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
            const entry& e = entries_[i];
            if (e.count == 0) return 0;
            if (e.key == key) return e.count;
        }
    }

    // Adds one to the key's count and answers the new count.
    std::int64_t increment(const Key& key) {
        if ((used_ + 1) * 4 > entries_.size() * 3) grow();
        for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
            entry& e = entries_[i];
            if (e.count == 0) {
                e.key = key;
                e.count = 1;
                ++used_;
                return 1;
            }
            if (e.key == key) return ++e.count;
        }
    }

private:
    struct entry {
        Key key{};
        std::int64_t count = 0;
    };

    std::size_t slot(const Key& key) const { return Hash{}(key)&mask_; }

    void grow() {
        std::vector<entry> old = std::move(entries_);
        entries_.assign(old.empty() ? 1024 : old.size() * 2, entry{});
        mask_ = entries_.size() - 1;
        for (const entry& e : old) {
            if (e.count == 0) continue;
            std::size_t i = slot(e.key);
            while (entries_[i].count != 0) i = (i + 1) & mask_;
            entries_[i] = e;
        }
    }

    std::vector<entry> entries_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

struct packed_hash {
    std::size_t operator()(std::uint64_t key) const noexcept {
        key ^= key >> 29;
        key *= 0xbf58476d1ce4e5b9ULL;
        key ^= key >> 32;
        return static_cast<std::size_t>(key);
    }
};

struct row_hash {
    std::size_t operator()(const ringing::row& r) const noexcept {
        return std::hash<ringing::row>{}(r);
    }
};

// Rows of up to 15 bells fit one word: four bits a bell and the length on top.
constexpr int kPackedBells = 15;

std::uint64_t pack(const ringing::row& r) {
    std::uint64_t key = static_cast<std::uint64_t>(r.bells()) << 60;
    for (int i = 0; i < r.bells(); ++i)
        key |= static_cast<std::uint64_t>(static_cast<int>(r[i])) << (4 * i);
    return key;
}

}  // namespace

struct row_tally::table {
    count_table<std::uint64_t, packed_hash> packed;
    count_table<ringing::row, row_hash> full;

    std::int64_t find(const ringing::row& r) const {
        return r.bells() <= kPackedBells ? packed.find(pack(r)) : full.find(r);
    }
    std::int64_t increment(const ringing::row& r) {
        return r.bells() <= kPackedBells ? packed.increment(pack(r)) : full.increment(r);
    }
};

row_tally::row_tally(int max_occurs) : max_occurs_(max_occurs), table_(std::make_unique<table>()) {}
row_tally::~row_tally() = default;
row_tally::row_tally(row_tally&&) noexcept = default;
row_tally& row_tally::operator=(row_tally&&) noexcept = default;

row_tally row_tally::overlay() const {
    row_tally copy(max_occurs_);
    copy.rows_ = rows_;
    copy.duplicates_ = duplicates_;
    copy.is_true_ = is_true_;
    copy.base_ = this;
    return copy;
}

std::int64_t row_tally::occurrences(const ringing::row& r) const {
    std::int64_t n = 0;
    for (const row_tally* t = this; t; t = t->base_) n += t->table_->find(r);
    return n;
}

bool row_tally::add_row(const ringing::row& r) {
    std::int64_t n = table_->increment(r);
    if (base_) n += base_->occurrences(r);
    ++rows_;
    if (n > 1) ++duplicates_;
    if (n > max_occurs_) is_true_ = false;
    return is_true_;
}
