#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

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
    // Counts changes about to be rung; fails once the touch grows past kMaxChanges.
    void countChanges(std::uint64_t changes);

    // The verdict. length: the index at which the first row recurred, or, when it never
    // did, one minus the number of rows recorded; repeated: rows that repeated an earlier
    // row before rounds.
    bool result(int& length, int& repeated) const;
    // "Rows <first> and <second> are both <row>" and a line feed, for the first false row.
    void reportFirstFalse(std::ostream& out) const;
    // The row occurs twice, the second time before rounds.
    bool isFalseRow(const Row& row) const;
    // Whether the first false row's first or second occurrence lies in (start, start+count].
    bool inRange(long long start, long long count) const;
    // How many rows rung before rounds match the pattern (bell symbols and 'x' for any).
    int countMatches(std::string_view pattern) const;

    std::size_t rowCount() const { return order_.size(); }
    const RowSettings& settings() const { return *settings_; }

private:
    struct Entry {
        int first;   // index of its first occurrence
        int second;  // index of its second occurrence, 0 until it has one
        int count;
    };

    // Rows are kept packed: four bits a bell up to 16 bells, six bits beyond.
    void pack(const Row& row, std::uint64_t* key) const;
    Row unpack(const std::uint64_t* key) const;
    static std::uint64_t hash(const std::uint64_t* key, int words);
    // The entry of the key, or -1.
    int find(const std::uint64_t* key) const;
    void grow();
    bool isWholeExtents(int index, int extentCount) const;
    Row rowOf(int entry) const { return unpack(&keys_[static_cast<std::size_t>(entry) * words_]); }

    const RowSettings* settings_;
    int bells_;
    int bitsPerBell_;
    int bellsPerWord_;
    int words_;
    std::vector<std::uint64_t> keys_;  // words_ per entry
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;  // entry of every recorded row, in ringing order
    std::vector<std::uint64_t> slots_;  // open addressing: hash tag << 32 | entry + 1
    std::uint64_t slotMask_ = 0;
    std::uint64_t changesCounted_ = 0;

    int firstFalse_ = -1;  // index of the first row that repeated another before rounds
    int roundsAt_ = 0;     // index at which the first row recurred (the touch length)
    int mostOccurrences_ = 0;
    int extents_ = 0;
    int falseCount_ = 0;
};
