#include "touch/row_store.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "model/memory_budget.h"
#include "ringing/row_key.h"
#include "ringing/row_rank.h"
#include "touch/row_settings.h"
#include "touch/touch_error.h"

namespace {

constexpr std::size_t kInitialSlots = 1024;
// The most rows a touch may be reserved for and still be indexed by keys: their index
// (twelve bytes a slot, at most half full) stays within a core's second-level cache. A
// longer touch, even of few distinct rows, keeps the compact index and its bytes a row.
constexpr std::uint64_t kMostRowsByKeys = std::uint64_t{1} << 15;
// Few enough that the shortest touches clear little.
constexpr std::size_t kLeastSlotsByKeys = 256;
// Rows rung ahead of the one recorded, so that their index slots are on their way from
// memory by the time each is recorded.
constexpr std::size_t kRingAhead = 16;

constexpr std::uint32_t kIndexMask = (std::uint32_t{1} << 23) - 1;

// One word takes one multiplication: the index and the tags use its high half.
std::uint64_t hashOf(const std::array<std::uint64_t, 1>& key) {
    return key[0] * 0x9E3779B97F4A7C15ull;
}

// More words take the tables' shared hash.
template <std::size_t Words>
std::uint64_t hashOf(const std::array<std::uint64_t, Words>& key) {
    return ringing::hash_of_key(key);
}

// Bits of the hash below the home's, in the slot's bits above the index.
std::uint32_t tagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash) & ~kIndexMask;
}

// Eight bytes, each below 16, packed into 32 bits: byte i becomes nibble i.
std::uint64_t nibbles(std::uint64_t bytes) {
    bytes = (bytes | (bytes >> 4)) & 0x00FF00FF00FF00FFull;
    bytes = (bytes | (bytes >> 8)) & 0x0000FFFF0000FFFFull;
    return (bytes | (bytes >> 16)) & 0x00000000FFFFFFFFull;
}

// A row's home in an index by keys: the top bits of its hash.
std::size_t homeOf(std::uint64_t hash, int shift) {
    return static_cast<std::size_t>(hash >> shift);
}

// The slot that holds the key or, when it is new, the empty one it goes in.
inline std::size_t slotByKeys(const std::uint64_t* held, std::size_t mask, std::size_t slot,
                              std::uint64_t key) {
    while (held[slot] != 0 && held[slot] != key) slot = (slot + 1) & mask;
    return slot;
}

std::uint64_t extentOf(int bells, std::uint64_t atMost) {
    std::uint64_t extent = 1;
    for (int n = 2; n <= bells && extent < atMost; ++n) extent *= static_cast<std::uint64_t>(n);
    return std::min(extent, atMost);
}

}  // namespace

RowStore::RowStore(const RowSettings& settings)
    : settings_(&settings),
      bells_(settings.bells()),
      words_(bells_ <= 16                         ? 1
             : bells_ <= ringing::kMaxRankedBells ? 2
                                                  : 4) {
    // The index is made by reserve(), or at its smallest by the first row recorded.
}

void RowStore::ensureIndex() {
    if (index_.slots.empty()) startIndex(kInitialSlots);
}

void RowStore::startIndex(std::size_t slots) {
    index_.slots.assign(slots, 0);
    index_.used = 0;
    index_.growAt = slots * 7 / 10;
    index_.byKeys = false;
    index_.keys = {};
}

void RowStore::startIndexByKeys(std::size_t slots) {
    index_.keys.assign(slots, 0);
    index_.slots.clear();
    index_.slots.resize(slots);
    index_.used = 0;
    index_.growAt = slots / 2;
    index_.byKeys = true;
    index_.shift = 64 - std::countr_zero(slots);  // slots is a power of two
}

std::size_t RowStore::probeByKeys(std::uint64_t key) const {
    return slotByKeys(index_.keys.data(), index_.keys.size() - 1,
                      homeOf(hashOf(NarrowKey{key}), index_.shift), key);
}

void RowStore::compactIndex(std::size_t more) {
    // Room for the rows held and those to come at the compact index's fill, and at least
    // as many slots as before, so that it does not grow again at once.
    std::size_t slots = std::max(kInitialSlots, index_.keys.size());
    while ((index_.used + more) > slots * 7 / 10) slots *= 2;
    checkBudget(counts_.capacity(), slots);
    Slots compact(slots, 0);
    for (std::size_t s = 0; s < index_.keys.size(); ++s) {
        const std::uint64_t key = index_.keys[s];
        if (key == 0) continue;
        const std::uint64_t hash = hashOf(NarrowKey{key});
        std::size_t at = ringing::home_slot(hash, slots);
        while (compact[at] != 0) at = at + 1 == slots ? 0 : at + 1;
        compact[at] = tagOf(hash) | (index_.slots[s] + 1);
    }
    index_.slots.swap(compact);
    index_.growAt = slots * 7 / 10;
    index_.byKeys = false;
    index_.keys = {};
}

void RowStore::makeRoomFor(std::size_t rows) {
    if (rows <= counts_.capacity()) return;
    // Grows as a vector would, but never past the budget.
    rows = std::max({rows, counts_.capacity() * 2, std::size_t{1024}});
    checkBudget(rows, index_.slots.size(), index_.byKeys);
    keys_.reserve(rows * static_cast<std::size_t>(words_));
    counts_.reserve(rows);
}

std::uint64_t RowStore::bytesHeld() const {
    return keys_.capacity() * sizeof(std::uint64_t) + counts_.capacity() * sizeof(std::uint16_t) +
           index_.slots.capacity() * sizeof(std::uint32_t) +
           index_.keys.capacity() * sizeof(std::uint64_t);
}

void RowStore::checkBudget(std::uint64_t rows, std::size_t slots, bool byKeys) const {
    const std::uint64_t slotBytes = sizeof(std::uint32_t) + (byKeys ? sizeof(std::uint64_t) : 0);
    const std::uint64_t bytes = rows * (static_cast<std::uint64_t>(words_) * sizeof(std::uint64_t) +
                                        sizeof(std::uint16_t)) +
                                slots * slotBytes;
    const std::uint64_t budget = rowMemoryBudget();
    if (bytes > budget) throw TouchError(rowMemoryMessage(budget));
}

RowStore::NarrowKey RowStore::packNarrow(const Row& row) const {
    // Places beyond the stage hold their own bell, below 16, so all sixteen pack alike.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, row.data(), 8);
    std::memcpy(&high, row.data() + 8, 8);
    return {nibbles(low) | (nibbles(high) << 32)};
}

RowStore::RankKey RowStore::packRank(const Row& row) const {
    return ringing::rank_of_bells(row.data(), bells_);
}

RowStore::WideKey RowStore::packWide(const Row& row) const {
    WideKey key{};
    for (int i = 0; i < bells_; ++i)
        key[static_cast<std::size_t>(i / 10)] |= static_cast<std::uint64_t>(row[i])
                                                 << (6 * (i % 10));
    return key;
}

template <std::size_t Words>
std::array<std::uint64_t, Words> RowStore::keyAt(std::size_t index) const {
    std::array<std::uint64_t, Words> key;
    std::copy_n(keys_.begin() + static_cast<std::ptrdiff_t>(index * Words), Words, key.begin());
    return key;
}

std::uint64_t RowStore::hashAt(std::size_t index) const {
    switch (words_) {
        case 1: return hashOf(keyAt<1>(index));
        case 2: return hashOf(keyAt<2>(index));
        default: return hashOf(keyAt<4>(index));
    }
}

Row RowStore::rowOf(std::size_t index) const {
    std::uint8_t bells[Row::kMaxBells];
    if (words_ == 2) {
        ringing::bells_of_rank(keyAt<2>(index), bells_, bells);
        return Row::fromBells(bells, bells_);
    }
    const std::uint64_t* key = &keys_[index * static_cast<std::size_t>(words_)];
    for (int i = 0; i < bells_; ++i)
        bells[i] = static_cast<std::uint8_t>(words_ == 4 ? (key[i / 10] >> (6 * (i % 10))) & 63u
                                                         : (key[0] >> (4 * i)) & 15u);
    return Row::fromBells(bells, bells_);
}

void RowStore::growIndex() {
    const std::size_t slots = index_.slots.size() * 2;
    checkBudget(counts_.capacity(), slots);
    Slots old(slots, 0);
    old.swap(index_.slots);
    index_.growAt = slots * 7 / 10;
    for (std::uint32_t slot : old) {
        if (slot == 0) continue;
        std::size_t at = ringing::home_slot(hashAt((slot & kIndexMask) - 1), slots);
        while (index_.slots[at] != 0) at = at + 1 == slots ? 0 : at + 1;
        index_.slots[at] = slot;
    }
}

void RowStore::growIndexRecorded(std::size_t recorded) {
    try {
        growIndex();
    } catch (...) {
        // Past the budget: the store keeps the rows recorded so far, and no more.
        keys_.resize(recorded);
        counts_.resize(recorded);
        throw;
    }
}

void RowStore::reserve(std::uint64_t rows) {
    // No touch records more rows than the changes it may ring and its start.
    rows = std::min<std::uint64_t>(rows, kMaxChanges + 2);
    // Nor more distinct rows than the extent holds. A short touch of rows of one word is
    // indexed by keys, at most half full; a longer one at most a third full, so that few probes
    // find a slot taken (8 + 2 + 12 bytes a row); wider ones at most 0.7 full, to stay within the
    // memory a row may take.
    const std::uint64_t distinct = extentOf(bells_, rows);
    if (words_ == 1 && rows <= kMostRowsByKeys) {
        std::size_t slots = kLeastSlotsByKeys;
        while (slots < distinct * 2) slots *= 2;
        checkBudget(rows, slots, true);
        keys_.reserve(static_cast<std::size_t>(rows));
        counts_.reserve(static_cast<std::size_t>(rows));
        if (index_.used == 0 && (!index_.byKeys || slots > index_.slots.size()))
            startIndexByKeys(slots);
        return;
    }
    const std::size_t slots = std::max<std::size_t>(
        kInitialSlots,
        static_cast<std::size_t>(words_ == 1 ? distinct * 3 + 1 : distinct * 10 / 7 + 1));
    checkBudget(rows, slots);
    keys_.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(words_));
    counts_.reserve(static_cast<std::size_t>(rows));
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
    switch (words_) {
        case 1: {
            const NarrowKey key = packNarrow(row);
            record(key, hashOf(key));
            break;
        }
        case 2: {
            const RankKey key = packRank(row);
            record(key, hashOf(key));
            break;
        }
        default: {
            const WideKey key = packWide(row);
            record(key, hashOf(key));
            break;
        }
    }
}

inline void RowStore::noteRepeat(std::size_t first, std::size_t at) {
    std::uint16_t& counted = counts_[first];
    const std::uint32_t stored = counted & kCountMask;
    const std::uint32_t count =
        (stored < kCountsOverflow ? stored : kCountsOverflow + overflow_[first]) + 1;
    if (count < kCountsOverflow) {
        counted = static_cast<std::uint16_t>((counted & kRepeatedEarly) | count);
    } else {
        counted = static_cast<std::uint16_t>((counted & kRepeatedEarly) | kCountsOverflow);
        overflow_[first] = count - kCountsOverflow;
    }
    // The first row's own first occurrence is not a repeat of anything.
    mostOccurrences_ = std::max(mostOccurrences_, static_cast<int>(count) - (first == 0 ? 1 : 0));
    const auto index = static_cast<long long>(at);
    if (first != 0) {
        if (roundsAt_ == 0) {
            ++falseCount_;
            counted |= kRepeatedEarly;
            if (firstFalse_ < 0) {
                firstFalse_ = index;
                firstFalseFirst_ = static_cast<long long>(first);
            }
        }
    } else if (roundsAt_ == 0) {
        roundsAt_ = index;
    } else if (isWholeExtents(index, mostOccurrences_)) {
        extents_ = mostOccurrences_;
        roundsAt_ = index;
    }
}

template <std::size_t Words>
inline void RowStore::appendKey(const std::array<std::uint64_t, Words>& key) {
    if constexpr (Words == 1)
        keys_.push_back(key[0]);
    else
        keys_.insert(keys_.end(), key.begin(), key.end());
}

template <std::size_t Words>
inline void RowStore::record(const std::array<std::uint64_t, Words>& key, std::uint64_t hash) {
    ensureIndex();
    const std::size_t at = counts_.size();
    makeRoomFor(at + 1);
    if constexpr (Words == 1) {
        if (index_.byKeys && index_.used + 1 > index_.growAt) compactIndex(1);
        if (index_.byKeys) {
            const std::size_t s = probeByKeys(key[0]);
            appendKey(key);
            if (index_.keys[s] == 0) {
                index_.keys[s] = key[0];
                index_.slots[s] = static_cast<std::uint32_t>(at);
                counts_.push_back(1);
                ++index_.used;
            } else {
                counts_.push_back(0);
                noteRepeat(index_.slots[s], at);
            }
            return;
        }
    }
    const std::uint32_t tag = tagOf(hash);
    const std::size_t slots = index_.slots.size();
    for (std::size_t s = ringing::home_slot(hash, slots);; s = s + 1 == slots ? 0 : s + 1) {
        std::uint32_t& slot = index_.slots[s];
        if (slot == 0) {
            slot = tag | static_cast<std::uint32_t>(at + 1);
            appendKey(key);
            counts_.push_back(1);
            if (++index_.used > index_.growAt) growIndex();
            return;
        }
        if ((slot & ~kIndexMask) != tag) continue;
        const std::size_t first = (slot & kIndexMask) - 1;
        if (keyAt<Words>(first) != key) continue;
        appendKey(key);
        counts_.push_back(0);
        noteRepeat(first, at);
        return;
    }
}

void RowStore::makeSwapMasks() {
    // The table is complete once a touch rings: its characters are taken once, so a
    // change costs one mask operation.
    swapsOnly_ = true;
    for (const char c : settings_->changes().characters()) {
        const Row* places = settings_->changes().find(c);
        SwapMask mask{0, 0, true};
        for (int i = 0; i < bells_; ++i) {
            if ((*places)[i] == i) continue;
            if (i + 1 < bells_ && (*places)[i] == i + 1 && (*places)[i + 1] == i) {
                mask.low |= std::uint64_t{15} << (4 * i);
                ++i;
                continue;
            }
            mask.swapsOnly = false;
            break;
        }
        mask.kept = ~(mask.low | (mask.low << 4));
        swapMasks_[static_cast<unsigned char>(c)] = mask;
        swapsOnly_ = swapsOnly_ && mask.swapsOnly;
    }
    swapMasksMade_ = true;
}

std::uint64_t RowStore::applyPermutation(std::uint64_t key, char c) const {
    // The places beyond the stage keep their bells.
    const std::uint8_t* places = settings_->changes().lookup(c).data();
    const std::uint64_t beyond = bells_ < 16 ? ~((std::uint64_t{1} << (4 * bells_)) - 1) : 0;
    std::uint64_t next = key & beyond;
    for (int i = 0; i < bells_; ++i) next |= ((key >> (4 * places[i])) & 15u) << (4 * i);
    return next;
}

void RowStore::ringChecked(Row& row, std::string_view changes, std::uint64_t checkedIn) {
    if (words_ != 1 || checkedIn != settings_->tableNumber()) {
        ring(row, changes);
        return;
    }
    countChanges(changes.size());
    ringNarrow(row, changes, true);
}

void RowStore::ring(Row& row, std::string_view changes) {
    countChanges(changes.size());
    if (words_ == 1) {
        ringNarrow(row, changes, false);
        return;
    }
    const ChangeTable& table = settings_->changes();
    for (char c : changes) {
        row.applyInPlace(table.lookup(c), bells_);
        if (waitingForRounds_) {
            if (row.isRounds()) waitingForRounds_ = false;
        } else if (words_ == 2) {
            const RankKey key = packRank(row);
            record(key, hashOf(key));
        } else {
            const WideKey key = packWide(row);
            record(key, hashOf(key));
        }
    }
}

void RowStore::ringNarrow(Row& row, std::string_view changes, bool known) {
    // Up to 16 bells the row is rung packed, a bell to four bits, as it is recorded.
    if (!known) settings_->changes().checkKnown(changes);
    if (!swapMasksMade_) makeSwapMasks();
    const std::uint64_t rounds = packNarrow(Row())[0];
    std::uint64_t key = packNarrow(row)[0];
    std::size_t next = 0;
    for (; waitingForRounds_ && next < changes.size(); ++next) {
        key = applyNarrow(key, changes[next]);
        if (key == rounds) waitingForRounds_ = false;
    }
    if (next < changes.size()) key = recordNarrow(key, changes.substr(next));
    std::uint8_t unpacked[Row::kMaxBells];
    for (int i = 0; i < bells_; ++i)
        unpacked[i] = static_cast<std::uint8_t>((key >> (4 * i)) & 15u);
    row = Row::fromBells(unpacked, bells_);
}

namespace {

// An index small enough to stay in the nearer caches needs no fetching ahead.
constexpr std::size_t kNearIndexSlots = std::size_t{1} << 16;

}  // namespace

std::uint64_t RowStore::recordNarrow(std::uint64_t key, std::string_view changes) {
    // The same recording as record(), for a whole run of changes at once: room for them
    // all made first, and the index, its fill and the place reached kept in plain locals
    // (through members or references each row would wait on the one before).
    // Every change is known before any is rung (ringNarrow), so no row is left half
    // recorded.
    ensureIndex();
    const std::size_t at = counts_.size();
    const std::size_t count = changes.size();
    makeRoomFor(at + count);
    // A touch that rings more than its index by keys was reserved for moves on to the
    // compact index, before any row of the run is recorded.
    if (index_.byKeys && index_.used + count > index_.growAt) compactIndex(count);
    keys_.resize(at + count);
    counts_.resize(at + count);
    auto swap = [this](std::uint64_t rung, char c) { return swapNarrow(rung, c); };
    auto any = [this](std::uint64_t rung, char c) { return applyNarrow(rung, c); };
    if (index_.byKeys)
        return swapsOnly_ ? recordByKeys(key, changes, swap) : recordByKeys(key, changes, any);
    // An index reserved for the touch is never filled by it: no need to look after
    // every row. Most tables' changes only swap pairs: no need to look at each change's kind.
    const bool mayGrow = index_.used + count > index_.growAt;
    if (swapsOnly_)
        return mayGrow ? recordNarrowBy<true>(key, changes, swap)
                       : recordNarrowBy<false>(key, changes, swap);
    return mayGrow ? recordNarrowBy<true>(key, changes, any)
                   : recordNarrowBy<false>(key, changes, any);
}

inline void RowStore::countRepeat(std::uint16_t* counts, std::size_t first, std::size_t at,
                                  int& most, int& falseRows) {
    const std::uint32_t occurrences = (counts[first] & kCountMask) + 1u;
    if (first != 0 && occurrences < kCountsOverflow) {
        // A repeat of any row but the first, as noteRepeat() has it; before rounds it is a
        // false row.
        std::uint16_t early = counts[first] & kRepeatedEarly;
        if (roundsAt_ == 0) {
            early = kRepeatedEarly;
            ++falseRows;
            if (firstFalse_ < 0) {
                firstFalse_ = static_cast<long long>(at);
                firstFalseFirst_ = static_cast<long long>(first);
            }
        }
        counts[first] = static_cast<std::uint16_t>(early | occurrences);
        most = std::max(most, static_cast<int>(occurrences));
        return;
    }
    mostOccurrences_ = most;
    falseCount_ = falseRows;
    noteRepeat(first, at);
    most = mostOccurrences_;
    falseRows = falseCount_;
}

template <typename Apply>
std::uint64_t RowStore::recordByKeys(std::uint64_t key, std::string_view changes, Apply apply) {
    // As recordNarrowBy() over an index by keys, which the run cannot fill: a probe
    // compares the rows in the slots themselves.
    std::size_t at = counts_.size() - changes.size();
    std::uint64_t* const keys = keys_.data();
    std::uint16_t* const counts = counts_.data();
    std::uint64_t* const held = index_.keys.data();
    std::uint32_t* const firsts = index_.slots.data();
    const std::size_t mask = index_.keys.size() - 1;
    const int shift = index_.shift;
    std::size_t used = index_.used;
    int most = mostOccurrences_;
    int falseRows = falseCount_;
    for (const char change : changes) {
        key = apply(key, change);
        keys[at] = key;
        const std::size_t s = slotByKeys(held, mask, homeOf(hashOf(NarrowKey{key}), shift), key);
        if (held[s] == 0) {
            held[s] = key;
            firsts[s] = static_cast<std::uint32_t>(at);
            counts[at] = 1;
            ++used;
        } else {
            counts[at] = 0;
            countRepeat(counts, firsts[s], at, most, falseRows);
        }
        ++at;
    }
    index_.used = used;
    mostOccurrences_ = most;
    falseCount_ = falseRows;
    return key;
}

template <bool MayGrow, typename Apply>
std::uint64_t RowStore::recordNarrowBy(std::uint64_t key, std::string_view changes, Apply apply) {
    std::size_t at = counts_.size() - changes.size();
    const std::size_t count = changes.size();
    std::uint64_t* const keys = keys_.data();
    std::uint16_t* const counts = counts_.data();
    std::uint32_t* slots = index_.slots.data();
    std::size_t size = index_.slots.size();
    std::size_t used = index_.used;
    std::size_t growAt = index_.growAt;
    int most = mostOccurrences_;
    int falseRows = falseCount_;
    std::size_t next = 0;
    // Records the row at `at`.
    auto place = [&](std::uint64_t rung, std::uint64_t hash) {
        const std::uint32_t tag = tagOf(hash);
        keys[at] = rung;
        std::size_t s = ringing::home_slot(hash, size);
        std::uint32_t slot = slots[s];
        while (slot != 0 &&
               ((slot & ~kIndexMask) != tag || keys[(slot & kIndexMask) - 1] != rung)) {
            s = s + 1 == size ? 0 : s + 1;
            slot = slots[s];
        }
        if (slot != 0) {
            counts[at] = 0;
            countRepeat(counts, (slot & kIndexMask) - 1, at, most, falseRows);
            return;
        }
        slots[s] = tag | static_cast<std::uint32_t>(at + 1);
        counts[at] = 1;
        ++used;
        if constexpr (MayGrow) {
            if (used > growAt) {
                index_.used = used;
                growIndexRecorded(at + 1);
                slots = index_.slots.data();
                size = index_.slots.size();
                growAt = index_.growAt;
            }
        }
    };
    if (!MayGrow && size <= kNearIndexSlots) {
        // The index stays as it is and near: row by row.
        for (; next < count; ++next, ++at) {
            key = apply(key, changes[next]);
            place(key, hashOf(NarrowKey{key}));
        }
    }
    while (next < count) {
        if (size <= kNearIndexSlots) {
            // Row by row while the index is near; it may grow out of reach on the way.
            for (; next < count && size <= kNearIndexSlots; ++next, ++at) {
                key = apply(key, changes[next]);
                place(key, hashOf(NarrowKey{key}));
            }
            continue;
        }
        // Rung a few rows ahead: their slots are fetched while the rows before them are
        // recorded.
        std::uint64_t ahead[kRingAhead];
        std::uint64_t hashes[kRingAhead];
        const std::size_t run = std::min(kRingAhead, count - next);
        for (std::size_t j = 0; j < run; ++j) {
            key = apply(key, changes[next + j]);
            ahead[j] = key;
            hashes[j] = hashOf(NarrowKey{key});
            ringing::prefetch_for_write(&slots[ringing::home_slot(hashes[j], size)]);
        }
        for (std::size_t j = 0; j < run; ++j, ++at) place(ahead[j], hashes[j]);
        next += run;
    }
    index_.used = used;
    mostOccurrences_ = most;
    falseCount_ = falseRows;
    return key;
}

template <std::size_t Words>
long long RowStore::findFirst(const std::array<std::uint64_t, Words>& key) const {
    if constexpr (Words == 1) {
        if (index_.byKeys) {
            const std::size_t s = probeByKeys(key[0]);
            return index_.keys[s] == 0 ? -1 : static_cast<long long>(index_.slots[s]);
        }
    }
    const std::uint64_t hash = hashOf(key);
    const std::uint32_t tag = tagOf(hash);
    const std::size_t slots = index_.slots.size();
    if (slots == 0) return -1;
    for (std::size_t s = ringing::home_slot(hash, slots);; s = s + 1 == slots ? 0 : s + 1) {
        const std::uint32_t slot = index_.slots[s];
        if (slot == 0) return -1;
        if ((slot & ~kIndexMask) != tag) continue;
        const std::size_t first = (slot & kIndexMask) - 1;
        if (keyAt<Words>(first) == key) return static_cast<long long>(first);
    }
}

long long RowStore::find(const Row& row) const {
    switch (words_) {
        case 1: return findFirst(packNarrow(row));
        case 2: return findFirst(packRank(row));
        default: return findFirst(packWide(row));
    }
}

bool RowStore::isWholeExtents(long long index, int extentCount) const {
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
    length = static_cast<int>(roundsAt_);
    repeated = falseCount_;
    if (length == 0) length = 1 - static_cast<int>(counts_.size());
    return falseCount_ > 0 ? extents_ != 0 : roundsAt_ != 0;
}

void RowStore::reportFirstFalse(std::ostream& out) const {
    out << firstFalseLine();
}

std::string RowStore::firstFalseLine() const {
    const auto repeat = firstRepeat();
    if (!repeat) return {};
    return "Rows " + std::to_string(repeat->first) + " and " + std::to_string(repeat->second) +
           " are both " + repeat->row + '\n';
}

std::optional<RepeatedRow> RowStore::firstRepeat() const {
    // A row's first repeat is its second occurrence, so the first false row's is too.
    if (firstFalse_ < 0) return std::nullopt;
    return RepeatedRow{rowOf(static_cast<std::size_t>(firstFalseFirst_)).text(*settings_),
                       firstFalseFirst_, firstFalse_};
}

bool RowStore::isFalseRow(const Row& row) const {
    const long long first = find(row);
    if (first < 0) return false;
    // Until whole extents move rounds on, a row is false when it repeated before rounds
    // first came back, which recording marks.
    if (extents_ == 0)
        return roundsAt_ != 0 && (counts_[static_cast<std::size_t>(first)] & kRepeatedEarly) != 0;
    const Row own = rowOf(static_cast<std::size_t>(first));
    for (long long i = first + 1; i < roundsAt_; ++i)
        if (rowOf(static_cast<std::size_t>(i)) == own) return true;
    return false;
}

bool RowStore::inRange(long long start, long long count) const {
    if (extents_ != 0 || firstFalse_ < 0) return false;
    auto inside = [&](long long index) { return start < index && index <= start + count; };
    return inside(firstFalseFirst_) || inside(firstFalse_);
}

int RowStore::countMatches(std::string_view pattern) const {
    if (pattern.find('x') == std::string_view::npos) {
        const auto row = Row::fromSymbols(*settings_, pattern);
        if (!row) return 0;
        const long long first = find(*row);
        return first >= 0 && first < roundsAt_ ? 1 : 0;
    }
    if (pattern.size() != static_cast<std::size_t>(bells_)) return 0;
    const auto end = static_cast<std::size_t>(
        std::min<long long>(roundsAt_, static_cast<long long>(counts_.size())));
    int count = 0;
    if (words_ != 1) {
        for (std::size_t i = 0; i < end; ++i)
            if (rowOf(i).matches(*settings_, pattern)) ++count;
        return count;
    }
    // Up to 16 bells a pattern is a mask and a value over the packed rows.
    std::uint64_t mask = 0;
    std::uint64_t value = 0;
    for (int i = 0; i < bells_; ++i) {
        const char wanted = pattern[static_cast<std::size_t>(i)];
        if (wanted == 'x') continue;
        int bell = 0;
        while (bell < bells_ && settings_->symbol(static_cast<std::uint8_t>(bell)) != wanted)
            ++bell;
        if (bell == bells_) return 0;  // no bell of the stage shows that symbol
        mask |= std::uint64_t{15} << (4 * i);
        value |= static_cast<std::uint64_t>(bell) << (4 * i);
    }
    for (std::size_t i = 0; i < end; ++i)
        if ((keys_[i] & mask) == value) ++count;
    return count;
}
