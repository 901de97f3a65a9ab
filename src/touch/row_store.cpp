#include "touch/row_store.h"

#include <algorithm>
#include <string>

#include "touch/row_settings.h"
#include "touch/touch_error.h"

namespace {

constexpr std::size_t kInitialSlots = 1024;

}  // namespace

RowStore::RowStore(const RowSettings& settings)
    : settings_(&settings),
      bells_(settings.bells()),
      bitsPerBell_(bells_ <= 16 ? 4 : 6),
      bellsPerWord_(bells_ <= 16 ? 16 : 10),
      words_(std::max(1, (bells_ + bellsPerWord_ - 1) / bellsPerWord_)),
      slots_(kInitialSlots, 0),
      slotMask_(kInitialSlots - 1) {}

void RowStore::pack(const Row& row, std::uint64_t* key) const {
    for (int w = 0; w < words_; ++w) key[w] = 0;
    for (int i = 0; i < bells_; ++i)
        key[i / bellsPerWord_] |= static_cast<std::uint64_t>(row[i])
                                  << (bitsPerBell_ * (i % bellsPerWord_));
}

Row RowStore::unpack(const std::uint64_t* key) const {
    const std::uint64_t mask = (std::uint64_t{1} << bitsPerBell_) - 1;
    std::uint8_t bells[Row::kMaxBells];
    for (int i = 0; i < bells_; ++i)
        bells[i] = static_cast<std::uint8_t>(
            (key[i / bellsPerWord_] >> (bitsPerBell_ * (i % bellsPerWord_))) & mask);
    return Row::fromBells(bells, bells_);
}

std::uint64_t RowStore::hash(const std::uint64_t* key, int words) {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (int w = 0; w < words; ++w) {
        h ^= key[w];
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

int RowStore::find(const std::uint64_t* key) const {
    const std::uint64_t h = hash(key, words_);
    const std::uint64_t tag = h >> 32;
    for (std::uint64_t at = h & slotMask_;; at = (at + 1) & slotMask_) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) return -1;
        if ((slot >> 32) != tag) continue;
        const int entry = static_cast<int>((slot & 0xFFFFFFFFu) - 1);
        if (std::equal(key, key + words_, &keys_[static_cast<std::size_t>(entry) * words_]))
            return entry;
    }
}

void RowStore::grow() {
    std::vector<std::uint64_t> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, 0);
    slotMask_ = slots_.size() - 1;
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        const std::size_t entry = (slot & 0xFFFFFFFFu) - 1;
        const std::uint64_t h = hash(&keys_[entry * words_], words_);
        std::uint64_t at = h & slotMask_;
        while (slots_[at] != 0) at = (at + 1) & slotMask_;
        slots_[at] = slot;
    }
}

void RowStore::countChanges(std::uint64_t changes) {
    changesCounted_ += changes;
    if (changesCounted_ > kMaxChanges)
        throw TouchError("Touch too long: more than " + std::to_string(kMaxChanges) + " changes");
}

void RowStore::add(const Row& row) {
    std::uint64_t key[4];
    pack(row, key);
    const int index = static_cast<int>(order_.size());
    const std::uint64_t h = hash(key, words_);
    const std::uint64_t tag = h >> 32;
    std::uint64_t at = h & slotMask_;
    int entry = -1;
    for (;; at = (at + 1) & slotMask_) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) break;
        if ((slot >> 32) != tag) continue;
        const int candidate = static_cast<int>((slot & 0xFFFFFFFFu) - 1);
        if (std::equal(key, key + words_, &keys_[static_cast<std::size_t>(candidate) * words_])) {
            entry = candidate;
            break;
        }
    }
    if (entry < 0) {
        entry = static_cast<int>(entries_.size());
        entries_.push_back({index, 0, 1});
        keys_.insert(keys_.end(), key, key + words_);
        slots_[at] = (tag << 32) | static_cast<std::uint64_t>(entry + 1);
        if (entries_.size() * 2 > slots_.size()) grow();
    } else {
        Entry& e = entries_[static_cast<std::size_t>(entry)];
        ++e.count;
        if (e.count == 2) e.second = index;
        // The first row's own first occurrence is not a repeat of anything.
        mostOccurrences_ = std::max(mostOccurrences_, e.count - (e.first == 0 ? 1 : 0));
        if (e.first != 0) {
            if (roundsAt_ == 0) {
                ++falseCount_;
                if (firstFalse_ < 0) firstFalse_ = index;
            }
        } else if (roundsAt_ == 0) {
            roundsAt_ = index;
        } else if (isWholeExtents(index, mostOccurrences_)) {
            extents_ = mostOccurrences_;
            roundsAt_ = index;
        }
    }
    order_.push_back(static_cast<std::uint32_t>(entry));
}

bool RowStore::isWholeExtents(int index, int extentCount) const {
    // The factorial of the stage overflows any integer long before 35 bells; a touch
    // shorter than one extent cannot be a whole number of them, so stop there.
    long long extent = 1;
    for (int n = 2; n <= bells_; ++n) {
        extent *= n;
        if (extent > index) return false;
    }
    return index % extent == 0 && index / extent == extentCount;
}

bool RowStore::result(int& length, int& repeated) const {
    length = roundsAt_;
    repeated = falseCount_;
    if (length == 0) length = 1 - static_cast<int>(order_.size());
    return falseCount_ > 0 ? extents_ != 0 : roundsAt_ != 0;
}

void RowStore::reportFirstFalse(std::ostream& out) const {
    if (firstFalse_ < 0) return;
    const int entry = static_cast<int>(order_[static_cast<std::size_t>(firstFalse_)]);
    const Entry& e = entries_[static_cast<std::size_t>(entry)];
    out << "Rows " << e.first << " and " << e.second << " are both "
        << rowOf(entry).text(*settings_) << '\n';
}

bool RowStore::isFalseRow(const Row& row) const {
    std::uint64_t key[4];
    pack(row, key);
    const int entry = find(key);
    if (entry < 0) return false;
    const Entry& e = entries_[static_cast<std::size_t>(entry)];
    return e.count >= 2 && e.second < roundsAt_;
}

bool RowStore::inRange(long long start, long long count) const {
    if (extents_ != 0 || firstFalse_ < 0) return false;
    const Entry& e = entries_[order_[static_cast<std::size_t>(firstFalse_)]];
    auto inside = [&](long long index) { return start < index && index <= start + count; };
    return inside(e.first) || inside(e.second);
}

int RowStore::countMatches(std::string_view pattern) const {
    if (pattern.find('x') == std::string_view::npos) {
        const auto row = Row::fromSymbols(*settings_, pattern);
        if (!row) return 0;
        std::uint64_t key[4];
        pack(*row, key);
        const int entry = find(key);
        return entry >= 0 && entries_[static_cast<std::size_t>(entry)].first < roundsAt_ ? 1 : 0;
    }
    // Each distinct row is matched once; its occurrences before rounds are then counted.
    std::vector<signed char> matched(entries_.size(), -1);
    int count = 0;
    for (int i = 0; i < roundsAt_ && i < static_cast<int>(order_.size()); ++i) {
        const std::uint32_t entry = order_[static_cast<std::size_t>(i)];
        if (matched[entry] < 0)
            matched[entry] = rowOf(static_cast<int>(entry)).matches(*settings_, pattern) ? 1 : 0;
        count += matched[entry];
    }
    return count;
}
