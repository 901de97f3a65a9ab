#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/proof_outcome.h"
#include "touch/row.h"
#include "touch/uninitialised_allocator.h"

class RowSettings;

// Every row a touch rings, in order, with the occurrences of each distinct row: decides
// whether the touch comes round, which rows repeat, and whether a touch that repeats rows
// is a whole number of extents. Also answers the music counter and the figure printer.
class RowStore {
public:
    // The most changes one proof may ring (recorded or not), so that no figures, however
    // nested, can ring without end or fill the memory.
    static constexpr std::uint64_t kMaxChanges = 5'000'000;

    // The settings must outlive the store and keep their stage while it is used.
    explicit RowStore(const RowSettings& settings);

    void add(const Row& row);
    // Rings the row through each change character of the settings' table in turn and
    // records every row, counting the changes against kMaxChanges. While the store waits
    // for rounds nothing is recorded; rounds ends the wait unrecorded.
    void ring(Row& row, std::string_view changes);
    // The same for changes all known in the settings' table, as checked in table number
    // `checkedIn` (RowSettings::tableNumber): checked again only if the table is another.
    void ringChecked(Row& row, std::string_view changes, std::uint64_t checkedIn);
    // Rows rung from now on lead into the touch: none counts until rounds comes up.
    void waitForRounds() { waitingForRounds_ = true; }
    // Makes room for this many rows, so that recording does not keep growing; fails with
    // rowMemoryMessage() when they would take more than the memory budget.
    void reserve(std::uint64_t rows);
    // Counts changes about to be rung; fails once the touch grows past kMaxChanges.
    void countChanges(std::uint64_t changes);
    // Fails with "Touch too long: more than 5000000 changes" when a count passes
    // kMaxChanges.
    static void checkChangeCount(std::uint64_t changes);

    // The verdict. length: the index at which the first row recurred, or, when it never
    // did, one minus the number of rows recorded; repeated: rows that repeated an earlier
    // row before rounds.
    bool result(int& length, int& repeated) const;
    // "Rows <first> and <second> are both <row>" and a line feed, for the first false row.
    void reportFirstFalse(std::ostream& out) const;
    // The same line as a string; empty when no row repeated.
    std::string firstFalseLine() const;
    // The row of that line and its two indices; nothing when no row repeated.
    std::optional<RepeatedRow> firstRepeat() const;
    // The row occurs twice, the second time before rounds.
    bool isFalseRow(const Row& row) const;
    // Whether the first false row's first or second occurrence lies in (start, start+count].
    bool inRange(long long start, long long count) const;
    // How many rows rung before rounds match the pattern (bell symbols and 'x' for any).
    int countMatches(std::string_view pattern) const;

    std::size_t rowCount() const { return counts_.size(); }
    // The row recorded at an index, in ringing order.
    Row rowAt(std::size_t index) const { return rowOf(index); }
    const RowSettings& settings() const { return *settings_; }

    // What the rows take: their keys, counts and index.
    std::uint64_t bytesHeld() const;

private:
    // A row is kept as a key of one, two or four words: four bits a bell up to 16 bells,
    // its rank among the rows of the stage up to 34 (ringing/row_rank.h), six bits a bell
    // beyond. keys_ holds every row's key in ringing order and counts_ 16 bits a row: at
    // a row's first index, how often it has occurred (counts from kCountsOverflow on in
    // overflow_) and whether it repeated before rounds (kRepeatedEarly). The index is open
    // addressing over first indices: a slot holds the index plus one in its low kIndexBits
    // and a few bits of the row's hash above, so most probes that miss never look at a
    // key. A row takes at most 8 + 2 + 4 * 3 bytes up to 16 bells (an index reserved a
    // third full), 16 + 2 + 4 / 0.7 up to 34: under 24. Touches reserved small enough
    // take more a row for a faster index (Index below).
    static constexpr int kIndexBits = 23;
    static_assert(kMaxChanges + 2 < (std::uint64_t{1} << kIndexBits), "indices must fit a slot");
    static constexpr std::uint16_t kRepeatedEarly = 0x8000;
    static constexpr std::uint16_t kCountMask = 0x7FFF;
    static constexpr std::uint16_t kCountsOverflow = kCountMask;

    // A touch reserved small enough for its index to stay in the nearer caches is indexed
    // by keys instead (narrow rows only): `keys` holds each slot's row, 0 when empty (no
    // row packs to 0), and `slots` the row's first index, so a probe compares keys in
    // place and never reads another line. A power of two of slots, at most half full.
    // Such an index grows into the compact one when a touch rings more than reserved.
    // A slot by keys holds its first index only once its key is set: those are not cleared.
    using Slots = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;
    struct Index {
        Slots slots;
        std::size_t used = 0;
        std::size_t growAt = 0;  // grows when more are used
        bool byKeys = false;
        int shift = 64;  // a key's home when by keys: the top bits of its hash
        std::vector<std::uint64_t> keys;
    };

    // The rows of up to 16 bells: one word, rung by masks (row_store.cpp).
    using NarrowKey = std::array<std::uint64_t, 1>;
    using RankKey = std::array<std::uint64_t, 2>;
    using WideKey = std::array<std::uint64_t, 4>;

    NarrowKey packNarrow(const Row& row) const;
    RankKey packRank(const Row& row) const;
    WideKey packWide(const Row& row) const;
    template <std::size_t Words>
    std::array<std::uint64_t, Words> keyAt(std::size_t index) const;
    template <std::size_t Words>
    void appendKey(const std::array<std::uint64_t, Words>& key);
    template <std::size_t Words>
    void record(const std::array<std::uint64_t, Words>& key, std::uint64_t hash);
    template <std::size_t Words>
    long long findFirst(const std::array<std::uint64_t, Words>& key) const;
    void noteRepeat(std::size_t first, std::size_t at);
    void startIndex(std::size_t slots);
    void startIndexByKeys(std::size_t slots);
    // Moves an index by keys into the compact layout, with room for `more` rows.
    void compactIndex(std::size_t more);
    // The slot of the key in an index by keys, or the empty slot where it goes.
    std::size_t probeByKeys(std::uint64_t key) const;
    // A repeat of the row first recorded at `first`, recorded at `at`, with the store's
    // most occurrences and false rows held by the caller.
    void countRepeat(std::uint16_t* counts, std::size_t first, std::size_t at, int& most,
                     int& falseRows);
    template <typename Apply>
    std::uint64_t recordByKeys(std::uint64_t key, std::string_view changes, Apply apply);
    void ensureIndex();
    void growIndex();
    // The same while a run of rows is being recorded, the first `recorded` of them kept.
    [[gnu::cold, gnu::noinline]] void growIndexRecorded(std::size_t recorded);
    std::uint64_t hashAt(std::size_t index) const;
    // The first index of a row, or -1.
    long long find(const Row& row) const;
    bool isWholeExtents(long long index, int extentCount) const;
    Row rowOf(std::size_t index) const;
    void ringNarrow(Row& row, std::string_view changes, bool known);
    // Rings and records every change from the packed row; the row it ends at.
    std::uint64_t recordNarrow(std::uint64_t key, std::string_view changes);
    // The same with `apply` ringing each change; without a look at the index's fill after
    // each new row where the run cannot fill it.
    template <bool MayGrow, typename Apply>
    std::uint64_t recordNarrowBy(std::uint64_t key, std::string_view changes, Apply apply);
    // Each character's change as a mask of the pairs it swaps, where it is only that.
    // Only the characters of the table get one: every change is checked known before it
    // is rung, so the others are never read and the store need not clear them all.
    struct SwapMask {
        std::uint64_t low;   // 0xF in the nibble of the lower place of each swapped pair
        std::uint64_t kept;  // 0xF in the nibble of each place that stays
        bool swapsOnly;
    };
    void makeSwapMasks();
    std::uint64_t applyNarrow(std::uint64_t key, char c) const {
        const SwapMask& mask = swapMasks_[static_cast<unsigned char>(c)];
        return mask.swapsOnly ? swapPairs(key, mask) : applyPermutation(key, c);
    }
    // A change of a table whose changes all swap pairs: no test of its kind.
    std::uint64_t swapNarrow(std::uint64_t key, char c) const {
        return swapPairs(key, swapMasks_[static_cast<unsigned char>(c)]);
    }
    static std::uint64_t swapPairs(std::uint64_t key, const SwapMask& mask) {
        return (key & mask.kept) | ((key & mask.low) << 4) | ((key >> 4) & mask.low);
    }
    // Any other change, bell by bell; fails for a character that names no change.
    std::uint64_t applyPermutation(std::uint64_t key, char c) const;
    void checkBudget(std::uint64_t rows, std::size_t slots, bool byKeys = false) const;
    // Room for this many rows in all, within the budget.
    void makeRoomFor(std::size_t rows);

    const RowSettings* settings_;
    int bells_;
    int words_;  // words a key takes: 1, 2 or 4
    Index index_;
    // A run of rows is made room for at once and every row written as it is recorded.
    std::vector<std::uint64_t, UninitialisedAllocator<std::uint64_t>> keys_;
    std::vector<std::uint16_t, UninitialisedAllocator<std::uint16_t>> counts_;
    std::unordered_map<std::size_t, std::uint32_t> overflow_;  // counts beyond kCountsOverflow
    std::uint64_t changesCounted_ = 0;
    bool waitingForRounds_ = false;
    std::array<SwapMask, 256> swapMasks_;
    bool swapMasksMade_ = false;
    bool swapsOnly_ = false;  // every change of the table swaps pairs only, as most do

    long long firstFalse_ = -1;       // index of the first row that repeated another before rounds
    long long firstFalseFirst_ = -1;  // and the index of the row it repeated
    long long roundsAt_ = 0;          // index at which the first row recurred (the touch length)
    int mostOccurrences_ = 0;
    int extents_ = 0;
    int falseCount_ = 0;
};
