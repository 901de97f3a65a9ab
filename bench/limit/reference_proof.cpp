/*
 * Proves a touch the plain way: rowsOf() writes out every row as a packed number, and each proof
 * walks that list with a hash map from row to where or how often it occurred. Index 0 is the start
 * row throughout, so an index is also the number of changes rung. The proofs differ in how they
 * treat the start row and when they stop counting repeats.
 */
#include "limit/reference_proof.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace limit {

namespace {

// Every row in ringing order, the start row first.
std::vector<std::uint64_t> rowsOf(const Touch& touch) {
    std::vector<std::uint64_t> rows;
    rows.reserve(touch.rows());
    Places row = rounds();
    rows.push_back(pack(row));
    for (const std::uint8_t change : touch.sequence()) {
        row = applyChange(row, touch.alphabet()[change]);
        rows.push_back(pack(row));
    }
    return rows;
}

// 64 bits are ample for the 16 bells a touch can have; they hold factorials up to 20!.
std::uint64_t factorial(int n) {
    std::uint64_t f = 1;
    for (int i = 2; i <= n; ++i) f *= static_cast<std::uint64_t>(i);
    return f;
}

}  // namespace

Verdict referenceVerdict(const Touch& touch) {
    const std::vector<std::uint64_t> rows = rowsOf(touch);
    std::unordered_map<std::uint64_t, std::uint64_t> seen;
    Verdict verdict;
    for (std::uint64_t index = 0; index < rows.size(); ++index) {
        const auto [at, added] = seen.emplace(rows[index], index);
        if (added) continue;
        // emplace() keeps the first index of a row, so 0 here means that the start row has come up
        // again. Other repeats count only until then.
        if (at->second == 0) {
            if (verdict.roundsAt == 0) verdict.roundsAt = index;
        } else if (verdict.roundsAt == 0) {
            if (verdict.repeats == 0) verdict.firstRepeat = index;
            ++verdict.repeats;
        }
    }
    verdict.rows = rows.size();
    verdict.endRow = rows.back();
    return verdict;
}

BuiltInVerdict builtInVerdict(const Touch& touch) {
    struct Entry {
        std::uint64_t first;
        std::uint64_t second = 0;
        std::uint64_t count = 1;
    };
    const std::vector<std::uint64_t> rows = rowsOf(touch);
    const std::uint64_t extentRows = factorial(touch.bells());
    std::unordered_map<std::uint64_t, Entry> entries;
    std::uint64_t roundsAt = 0;
    std::uint64_t most = 0;
    std::uint64_t extents = 0;
    std::uint64_t falseCount = 0;
    std::int64_t firstFalse = -1;
    for (std::uint64_t n = 0; n < rows.size(); ++n) {
        const auto [at, added] = entries.emplace(rows[n], Entry{n});
        if (added) continue;
        Entry& entry = at->second;
        if (++entry.count == 2) entry.second = n;
        // The start row's occurrence at index 0 is not counted, as it belongs to no extent.
        most = std::max(most, entry.count - (entry.first == 0 ? 1 : 0));
        if (entry.first != 0) {
            if (roundsAt == 0) {
                ++falseCount;
                if (firstFalse < 0) firstFalse = static_cast<std::int64_t>(n);
            }
        } else if (roundsAt == 0) {
            roundsAt = n;
        } else if (n % extentRows == 0 && n / extentRows == most) {
            // Rounds again after k whole extents, with no row rung more than k times, means each
            // row came exactly k times. On 6 bells at n = 1440, most must be 2; the length then
            // moves from the earlier rounds to 1440.
            extents = most;
            roundsAt = n;
        }
    }
    BuiltInVerdict verdict;
    // A touch of 48 changes that never comes round has 49 rows and gets length -48, so any length
    // below 1 means no rounds.
    verdict.length = roundsAt != 0 ? static_cast<int>(roundsAt) : 1 - static_cast<int>(rows.size());
    verdict.repeated = static_cast<int>(falseCount);
    // Repeats before the first rounds are forgiven only when whole extents were completed.
    verdict.good = falseCount != 0 ? extents != 0 : roundsAt != 0;
    if (!verdict.good) {
        if (falseCount != 0) {
            const std::uint64_t row = rows[static_cast<std::size_t>(firstFalse)];
            const Entry& entry = entries.at(row);
            verdict.resultLines += std::to_string(falseCount) + " repeated rows\n";
            verdict.resultLines += "Rows " + std::to_string(entry.first) + " and " +
                                   std::to_string(entry.second) + " are both  " +
                                   rowText(unpack(row), touch.bells()) + "\n";
        }
        verdict.resultLines +=
            verdict.length < 1
                ? std::string("Touch does not come round\n")
                : "Rounds occurs after " + std::to_string(verdict.length) + " changes \n";
    }
    return verdict;
}

int mostOccurrences(const Touch& touch) {
    const std::vector<std::uint64_t> rows = rowsOf(touch);
    std::unordered_map<std::uint64_t, int> counts;
    int most = 1;
    // Starts at index 1, so the start row counts only when it recurs; a touch without changes
    // gives 1.
    for (std::size_t i = 1; i < rows.size(); ++i) most = std::max(most, ++counts[rows[i]]);
    return most;
}

std::string sirilResult(const Touch& touch, int extents) {
    const std::vector<std::uint64_t> rows = rowsOf(touch);
    std::unordered_map<std::uint64_t, int> counts;
    auto ending = [&](std::size_t index) {
        return std::to_string(index) + " rows ending in " +
               rowText(unpack(rows[index]), touch.bells()) + "\n";
    };
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // The row that goes over the limit is itself in the reported count: with one extent in
        // force, a 12th row that recurs as the 48th gives 48 rows.
        if (++counts[rows[i]] > extents)
            return ending(i) + "Touch not completed due to false row\n";
    }
    const std::size_t last = rows.size() - 1;
    return ending(last) + (rows[last] == rows[0] ? "Touch is true\n" : "Is this OK?\n");
}

}  // namespace limit
