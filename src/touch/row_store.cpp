#include "touch/row_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "touch/row_settings.h"
#include "touch/touch_error.h"

namespace {

constexpr std::size_t kInitialSlots = 1024;
constexpr std::uint64_t kReserveAtMost = 1 << 18;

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

// Eight bytes, each below 16, packed into 32 bits: byte i becomes nibble i.
std::uint64_t nibbles(std::uint64_t bytes) {
    bytes = (bytes | (bytes >> 4)) & 0x00FF00FF00FF00FFull;
    bytes = (bytes | (bytes >> 8)) & 0x0000FFFF0000FFFFull;
    return (bytes | (bytes >> 16)) & 0x00000000FFFFFFFFull;
}

constexpr std::uint32_t kEntryMask = (std::uint32_t{1} << 23) - 1;

std::uint32_t tagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 55) << 23;
}

}  // namespace

void RowStore::startIndex(std::size_t slots) {
    index_.slots.assign(slots, 0);
    index_.mask = slots - 1;
    index_.used = 0;
}

template <std::size_t Words>
std::uint32_t* RowStore::slotOf(const std::array<std::uint64_t, Words>& key) {
    const std::uint64_t hash = hashOf(key);
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t at = hash & index_.mask;; at = (at + 1) & index_.mask) {
        std::uint32_t& slot = index_.slots[at];
        if (slot == 0) return &slot;
        if ((slot & ~kEntryMask) != tag) continue;
        const std::uint64_t* stored = &keys_[((slot & kEntryMask) - 1) * Words];
        bool same = true;
        for (std::size_t w = 0; w < Words; ++w) same = same && stored[w] == key[w];
        if (same) return &slot;
    }
}

template <std::size_t Words>
int RowStore::findEntry(const std::array<std::uint64_t, Words>& key) const {
    const std::uint64_t hash = hashOf(key);
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t at = hash & index_.mask;; at = (at + 1) & index_.mask) {
        const std::uint32_t slot = index_.slots[at];
        if (slot == 0) return -1;
        if ((slot & ~kEntryMask) != tag) continue;
        const int entry = static_cast<int>(slot & kEntryMask) - 1;
        const std::uint64_t* stored = &keys_[static_cast<std::size_t>(entry) * Words];
        bool same = true;
        for (std::size_t w = 0; w < Words; ++w) same = same && stored[w] == key[w];
        if (same) return entry;
    }
}

void RowStore::growIndex() {
    std::vector<std::uint32_t> old(index_.slots.size() * 2, 0);
    old.swap(index_.slots);
    index_.mask = index_.slots.size() - 1;
    for (std::uint32_t slot : old) {
        if (slot == 0) continue;
        const std::size_t entry = (slot & kEntryMask) - 1;
        const std::uint64_t* key = &keys_[entry * static_cast<std::size_t>(words_)];
        std::uint64_t hash = 0;
        if (wide_) {
            WideKey wideKey{};
            std::copy(key, key + 4, wideKey.begin());
            hash = hashOf(wideKey);
        } else {
            hash = hashOf(NarrowKey{key[0]});
        }
        std::size_t at = hash & index_.mask;
        while (index_.slots[at] != 0) at = (at + 1) & index_.mask;
        index_.slots[at] = slot;
    }
}

RowStore::RowStore(const RowSettings& settings)
    : settings_(&settings), bells_(settings.bells()), wide_(bells_ > 16), words_(wide_ ? 4 : 1) {
    startIndex(kInitialSlots);
}

RowStore::NarrowKey RowStore::packNarrow(const Row& row) const {
    // Places beyond the stage hold their own bell, below 16, so all sixteen pack alike.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, row.data(), 8);
    std::memcpy(&high, row.data() + 8, 8);
    return {nibbles(low) | (nibbles(high) << 32)};
}

void RowStore::ring(Row& row, std::string_view changes) {
    countChanges(changes.size());
    const int bells = bells_;
    const ChangeTable& table = settings_->changes();
    if (wide_) {
        for (char c : changes) {
            row.applyInPlace(table.lookup(c), bells);
            if (waitingForRounds_) {
                if (row.isRounds()) waitingForRounds_ = false;
            } else {
                record(packWide(row));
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
        if (waitingForRounds_) {
            if (key == rounds) waitingForRounds_ = false;
        } else {
            record(key);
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

void RowStore::reserve(std::uint64_t rows) {
    // A generous guess for long touches; beyond it the store grows as it records.
    rows = std::min<std::uint64_t>(rows, kReserveAtMost) + 1;
    // No more distinct rows than the extent holds.
    std::uint64_t distinct = 1;
    for (int n = 2; n <= bells_ && distinct < rows; ++n) distinct *= static_cast<std::uint64_t>(n);
    distinct = std::min(distinct, rows);
    order_.reserve(static_cast<std::size_t>(rows));
    entries_.reserve(static_cast<std::size_t>(distinct));
    keys_.reserve(static_cast<std::size_t>(distinct) * static_cast<std::size_t>(words_));
    std::size_t slots = index_.slots.size();
    while (slots * 7 < distinct * 10) slots *= 2;
    if (index_.used == 0 && slots > index_.slots.size()) startIndex(slots);
}

void RowStore::countChanges(std::uint64_t changes) {
    changesCounted_ += changes;
    checkChangeCount(changesCounted_);
}

void RowStore::checkChangeCount(std::uint64_t changes) {
    if (changes > kMaxChanges)
        throw TouchError("Touch too long: more than " + std::to_string(kMaxChanges) + " changes");
}

void RowStore::add(const Row& row) {
    if (wide_)
        record(packWide(row));
    else
        record(packNarrow(row));
}

template <std::size_t Words>
inline void RowStore::record(const std::array<std::uint64_t, Words>& key) {
    const int at = static_cast<int>(order_.size());
    std::uint32_t* slot = slotOf(key);
    if (*slot == 0) {
        const auto entry = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back({at, 0, 1});
        keys_.insert(keys_.end(), key.begin(), key.end());
        *slot = tagOf(hashOf(key)) | (entry + 1);
        order_.push_back(entry);
        if (++index_.used * 10 > index_.slots.size() * 7) growIndex();
        return;
    }
    const std::uint32_t entry = (*slot & kEntryMask) - 1;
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
    return wide_ ? findEntry(packWide(row)) : findEntry(packNarrow(row));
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
    if (const auto repeat = firstRepeat())
        out << "Rows " << repeat->first << " and " << repeat->second << " are both " << repeat->row
            << '\n';
}

std::optional<RepeatedRow> RowStore::firstRepeat() const {
    if (firstFalse_ < 0) return std::nullopt;
    const int entry = static_cast<int>(order_[static_cast<std::size_t>(firstFalse_)]);
    const Entry& e = entries_[static_cast<std::size_t>(entry)];
    return RepeatedRow{rowOf(entry).text(*settings_), e.first, e.second};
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
