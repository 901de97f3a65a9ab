#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "model/proof_outcome.h"
#include "touch/row.h"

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
    // Rows rung from now on lead into the touch: none counts until rounds comes up.
    void waitForRounds() { waitingForRounds_ = true; }
    // Makes room for about this many rows, so that recording does not keep growing.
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
    // The row of that line and its two indices; nothing when no row repeated.
    std::optional<RepeatedRow> firstRepeat() const;
    // The row occurs twice, the second time before rounds.
    bool isFalseRow(const Row& row) const;
    // Whether the first false row's first or second occurrence lies in (start, start+count].
    bool inRange(long long start, long long count) const;
    // How many rows rung before rounds match the pattern (bell symbols and 'x' for any).
    int countMatches(std::string_view pattern) const;

    std::size_t rowCount() const { return order_.size(); }
    // The row recorded at an index, in ringing order.
    Row rowAt(std::size_t index) const { return rowOf(static_cast<int>(order_[index])); }
    const RowSettings& settings() const { return *settings_; }

private:
    struct Entry {
        int first;   // index of its first occurrence
        int second;  // index of its second occurrence, 0 until it has one
        int count;
    };

    // Rows are kept packed: four bits a bell up to 16 bells (one word), six bits beyond
    // (four words). The index is open addressing over the entries; a slot holds the entry
    // plus one in its low bits and a few bits of the row's hash above, so most probes
    // that miss never look at a key.
    struct PackedIndex {
        std::vector<std::uint32_t> slots;
        std::size_t mask = 0;
        std::size_t used = 0;
    };
    static constexpr int kEntryBits = 23;
    static_assert(kMaxChanges + 1 < (std::uint64_t{1} << kEntryBits), "entries must fit a slot");

    using NarrowKey = std::array<std::uint64_t, 1>;
    using WideKey = std::array<std::uint64_t, 4>;

    NarrowKey packNarrow(const Row& row) const;
    WideKey packWide(const Row& row) const;
    template <std::size_t Words>
    std::uint32_t* slotOf(const std::array<std::uint64_t, Words>& key);
    template <std::size_t Words>
    int findEntry(const std::array<std::uint64_t, Words>& key) const;
    template <std::size_t Words>
    void record(const std::array<std::uint64_t, Words>& key);
    void startIndex(std::size_t slots);
    void growIndex();
    // The entry of a row, or -1.
    int find(const Row& row) const;
    bool isWholeExtents(int index, int extentCount) const;
    Row rowOf(int entry) const;

    const RowSettings* settings_;
    int bells_;
    bool wide_;  // more than 16 bells
    int words_;  // words a packed row takes in keys_
    PackedIndex index_;
    std::vector<std::uint64_t> keys_;  // words_ per entry, for turning entries back to rows
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;  // entry of every recorded row, in ringing order
    std::uint64_t changesCounted_ = 0;
    bool waitingForRounds_ = false;

    int firstFalse_ = -1;  // index of the first row that repeated another before rounds
    int roundsAt_ = 0;     // index at which the first row recurred (the touch length)
    int mostOccurrences_ = 0;
    int extents_ = 0;
    int falseCount_ = 0;
};
