#include "touch/row_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "touch/row_settings.h"
#include "touch/touch_error.h"

namespace {

constexpr std::size_t kInitialSlots = 1024;

template <std::size_t Words>
std::uint64_t hashOf(const std::array<std::uint64_t, Words>& key) {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (std::uint64_t word : key) {
        h ^= word;
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
    }
    return h;
}

template <std::size_t Words>
bool sameKey(const std::array<std::uint64_t, Words>& a, const std::array<std::uint64_t, Words>& b) {
    for (std::size_t w = 0; w < Words; ++w)
        if (a[w] != b[w]) return false;
    return true;
}

// Eight bytes, each below 16, packed into 32 bits: byte i becomes nibble i.
std::uint64_t nibbles(std::uint64_t bytes) {
    bytes = (bytes | (bytes >> 4)) & 0x00FF00FF00FF00FFull;
    bytes = (bytes | (bytes >> 8)) & 0x0000FFFF0000FFFFull;
    return (bytes | (bytes >> 16)) & 0x00000000FFFFFFFFull;
}

}  // namespace

template <int Words>
void RowStore::PackedIndex<Words>::start() {
    slots.assign(kInitialSlots, Slot{});
    mask = kInitialSlots - 1;
}

template <int Words>
typename RowStore::PackedIndex<Words>::Slot& RowStore::PackedIndex<Words>::slotOf(const Key& key) {
    for (std::size_t at = hashOf(key) & mask;; at = (at + 1) & mask) {
        Slot& slot = slots[at];
        if (slot.entry == 0 || sameKey(slot.key, key)) return slot;
    }
}

template <int Words>
const typename RowStore::PackedIndex<Words>::Slot* RowStore::PackedIndex<Words>::find(
    const Key& key) const {
    for (std::size_t at = hashOf(key) & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (slot.entry == 0) return nullptr;
        if (sameKey(slot.key, key)) return &slot;
    }
}

template <int Words>
void RowStore::PackedIndex<Words>::grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == 0) continue;
        std::size_t at = hashOf(slot.key) & mask;
        while (slots[at].entry != 0) at = (at + 1) & mask;
        slots[at] = slot;
    }
}

RowStore::RowStore(const RowSettings& settings)
    : settings_(&settings), bells_(settings.bells()), wide_(bells_ > 16), words_(wide_ ? 4 : 1) {
    if (wide_)
        wideIndex_.start();
    else
        narrow_.start();
}

RowStore::NarrowKey RowStore::packNarrow(const Row& row) const {
    // Places beyond the stage hold their own bell, below 16, so all sixteen pack alike.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, row.data(), 8);
    std::memcpy(&high, row.data() + 8, 8);
    return {nibbles(low) | (nibbles(high) << 32)};
}

void RowStore::ringChanges(Row& row, RowSettings& settings, std::string_view changes) {
    const int bells = settings.bells();
    const ChangeTable& table = settings.changes();
    if (wide_) {
        for (char c : changes) {
            row.applyInPlace(table.lookup(c), bells);
            if (settings.skipUntilRounds) {
                if (row.isRounds()) settings.skipUntilRounds = false;
            } else {
                const WideKey key = packWide(row);
                record(wideIndex_, key, key.data());
            }
        }
        return;
    }
    // Up to 16 bells the row is rung packed, a bell to four bits, as it is recorded; the
    // places beyond the stage keep their own bells.
    const NarrowKey rounds = packNarrow(Row());
    const std::uint64_t beyond = bells < 16 ? ~((std::uint64_t{1} << (4 * bells)) - 1) : 0;
    NarrowKey key = packNarrow(row);
    for (char c : changes) {
        const std::uint8_t* places = table.lookup(c).data();
        std::uint64_t next = key[0] & beyond;
        for (int i = 0; i < bells; ++i) next |= ((key[0] >> (4 * places[i])) & 15u) << (4 * i);
        key[0] = next;
        if (settings.skipUntilRounds) {
            if (key == rounds) settings.skipUntilRounds = false;
        } else {
            record(narrow_, key, key.data());
        }
    }
    std::uint8_t unpacked[Row::kMaxBells];
    for (int i = 0; i < bells; ++i)
        unpacked[i] = static_cast<std::uint8_t>((key[0] >> (4 * i)) & 15u);
    row = Row::fromBells(unpacked, bells);
}

RowStore::WideKey RowStore::packWide(const Row& row) const {
    WideKey key{};
    for (int i = 0; i < bells_; ++i)
        key[static_cast<std::size_t>(i / 10)] |= static_cast<std::uint64_t>(row[i])
                                                 << (6 * (i % 10));
    return key;
}

Row RowStore::rowOf(int entry) const {
    const std::uint64_t* key =
        &keys_[static_cast<std::size_t>(entry) * static_cast<std::size_t>(words_)];
    std::uint8_t bells[Row::kMaxBells];
    for (int i = 0; i < bells_; ++i)
        bells[i] = static_cast<std::uint8_t>(wide_ ? (key[i / 10] >> (6 * (i % 10))) & 63u
                                                   : (key[0] >> (4 * i)) & 15u);
    return Row::fromBells(bells, bells_);
}

template <int Words>
void RowStore::PackedIndex<Words>::reserve(std::size_t rows) {
    std::size_t wanted = std::max(slots.size(), kInitialSlots);
    while (wanted < 2 * rows) wanted *= 2;
    if (wanted == slots.size()) return;
    if (used == 0) {
        slots.assign(wanted, Slot{});
        mask = wanted - 1;
        return;
    }
    while (slots.size() < wanted) grow();
}

void RowStore::reserve(std::uint64_t rows) {
    rows = std::min(rows, kMaxChanges) + 1;
    // No more distinct rows than the extent holds.
    std::uint64_t distinct = 1;
    for (int n = 2; n <= bells_ && distinct < rows; ++n) distinct *= static_cast<std::uint64_t>(n);
    distinct = std::min(distinct, rows);
    order_.reserve(static_cast<std::size_t>(rows));
    entries_.reserve(static_cast<std::size_t>(distinct));
    keys_.reserve(static_cast<std::size_t>(distinct) * static_cast<std::size_t>(words_));
    if (wide_)
        wideIndex_.reserve(static_cast<std::size_t>(distinct));
    else
        narrow_.reserve(static_cast<std::size_t>(distinct));
}

void RowStore::countChanges(std::uint64_t changes) {
    changesCounted_ += changes;
    if (changesCounted_ > kMaxChanges)
        throw TouchError("Touch too long: more than " + std::to_string(kMaxChanges) + " changes");
}

void RowStore::add(const Row& row) {
    if (wide_) {
        const WideKey key = packWide(row);
        record(wideIndex_, key, key.data());
    } else {
        const NarrowKey key = packNarrow(row);
        record(narrow_, key, key.data());
    }
}

template <int Words>
inline void RowStore::record(PackedIndex<Words>& index, const typename PackedIndex<Words>::Key& key,
                             const std::uint64_t* words) {
    const int at = static_cast<int>(order_.size());
    auto& slot = index.slotOf(key);
    if (slot.entry == 0) {
        const auto entry = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back({at, 0, 1});
        if constexpr (Words == 1)
            keys_.push_back(words[0]);
        else
            keys_.insert(keys_.end(), words, words + Words);
        slot.key = key;
        slot.entry = entry + 1;
        order_.push_back(entry);
        if (++index.used * 2 > index.slots.size()) index.grow();
        return;
    }
    const std::uint32_t entry = slot.entry - 1;
    Entry& e = entries_[entry];
    ++e.count;
    if (e.count == 2) e.second = at;
    // The first row's own first occurrence is not a repeat of anything.
    mostOccurrences_ = std::max(mostOccurrences_, e.count - (e.first == 0 ? 1 : 0));
    if (e.first != 0) {
        if (roundsAt_ == 0) {
            ++falseCount_;
            if (firstFalse_ < 0) firstFalse_ = at;
        }
    } else if (roundsAt_ == 0) {
        roundsAt_ = at;
    } else if (isWholeExtents(at, mostOccurrences_)) {
        extents_ = mostOccurrences_;
        roundsAt_ = at;
    }
    order_.push_back(entry);
}

int RowStore::find(const Row& row) const {
    if (wide_) {
        const auto* slot = wideIndex_.find(packWide(row));
        return slot == nullptr ? -1 : static_cast<int>(slot->entry) - 1;
    }
    const auto* slot = narrow_.find(packNarrow(row));
    return slot == nullptr ? -1 : static_cast<int>(slot->entry) - 1;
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
    const int entry = find(row);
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
        const int entry = find(*row);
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
