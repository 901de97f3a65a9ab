// How fast rows move: a lead of place notation applied change by change, and rows
// multiplied, each beside a baseline that does the same work on a plain byte array.
// Read the "per_change", "per_product" and "per_row" counters as time per operation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ringing/bell.h"
#include "ringing/change.h"
#include "ringing/place_notation.h"
#include "ringing/row.h"

namespace {

using ringing::bell;
using ringing::change;
using ringing::row;

// Plain Bob on n bells: x1n repeated, doubled back, lead end 12.
std::vector<change> plainBobLead(int n) {
    // The & has the block rung forward and then back about its last change. On 8 bells, x18 four
    // times gives 8 changes, 7 more in reverse and the lead end 12: 16 changes, or 2n in general.
    // n must be even, since x swaps every pair.
    std::string notation = "&";
    // Bells count from zero here, so bell(n - 1) is the last one. Its symbol is used because a
    // decimal 12 in place notation would mean places 1 and 2.
    const std::string places = std::string("1") + bell(n - 1).symbol();
    for (int i = 0; i < n / 2; ++i) notation += "x" + places;
    notation += ",12";
    return ringing::read_place_notation(n, notation);
}

// Fixes the iteration count at every size, so the library does not search for one. In the
// multiplying benchmarks an iteration is one pass over all the lead heads, not a lead.
constexpr int kLeadsPerRun = 1'000'000;

// The rate flag multiplies the count by the iterations and divides by the time; kInvert turns that
// into seconds per operation. With 16 changes, 1,000,000 iterations and 0.08 s, it gives 5 ns. The
// argument must be the operations of one iteration, whether changes, products or rows.
benchmark::Counter perChange(std::size_t changesPerIteration) {
    return benchmark::Counter(
        static_cast<double>(changesPerIteration),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ApplyLead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<change> lead = plainBobLead(n);
    // The row is never reset, so each iteration starts from where the last one ended and must wait
    // for its result.
    row r(n);
    for (auto _ : state) {
        for (const change& c : lead) r *= c;
        benchmark::DoNotOptimize(r);
    }
    state.counters["per_change"] = perChange(lead.size());
}

// The same lead as lists of byte positions to swap in a plain array.
void BM_ApplyLeadBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::vector<std::uint8_t>> lead;
    // Each entry is the left position of a pair, counted from zero: the change 12 on 8 bells
    // becomes 2, 4, 6. Unpacking happens before the timed loop, so only the swaps are measured.
    for (const change& c : plainBobLead(n)) {
        lead.emplace_back(c.swaps().begin(), c.swaps().end());
    }
    std::array<std::uint8_t, bell::max_bells> bells{};
    for (int i = 0; i < n; ++i) bells[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>& swaps : lead) {
            for (const std::uint8_t p : swaps) std::swap(bells[p], bells[p + 1u]);
        }
        benchmark::DoNotOptimize(bells);
    }
    state.counters["per_change"] = perChange(lead.size());
}

// The lead heads of a plain course, to multiply together.
std::vector<row> leadHeads(int n) {
    std::vector<row> heads;
    row r(n);
    const std::vector<change> lead = plainBobLead(n);
    // The test comes last because r starts as rounds and would end a plain while loop at once.
    // Rounds is therefore the last head stored.
    do {
        for (const change& c : lead) r *= c;
        heads.push_back(r);
    } while (!r.is_rounds());
    return heads;
}

void BM_MultiplyRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<row> heads = leadHeads(n);
    row r(n);
    for (auto _ : state) {
        // The heads are successive powers of one lead head. On 8 bells the 7 of them multiply to
        // power 28, a multiple of 7, so r is back at rounds after each iteration.
        for (const row& h : heads) r *= h;
        benchmark::DoNotOptimize(r);
    }
    state.counters["per_product"] = perChange(heads.size());
}

void BM_MultiplyRowsBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    using plain_row = std::array<std::uint8_t, bell::max_bells>;
    std::vector<plain_row> heads;
    for (const row& h : leadHeads(n)) {
        plain_row p{};
        for (int i = 0; i < n; ++i)
            p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h[i]);
        heads.push_back(p);
    }
    plain_row r{};
    for (int i = 0; i < n; ++i) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (auto _ : state) {
        for (const plain_row& h : heads) {
            // The copy is needed because r is overwritten while its old entries are still being
            // read. For example, before 1 0 2 and h 0 2 1 give 1 2 0.
            const plain_row before = r;
            for (int i = 0; i < n; ++i) {
                r[static_cast<std::size_t>(i)] = before[h[static_cast<std::size_t>(i)]];
            }
        }
        benchmark::DoNotOptimize(r);
    }
    state.counters["per_product"] = perChange(heads.size());
}

// Every row of a plain course, shuffled, sorted again: copies and comparisons, as a row
// table keyed by row makes them.
std::vector<row> shuffledCourse(int n) {
    // On 8 bells this collects 7 leads of 16 changes, 112 rows. The fixed seed gives both sorting
    // benchmarks the same starting order.
    std::vector<row> rows;
    row r(n);
    const std::vector<change> lead = plainBobLead(n);
    do {
        for (const change& c : lead) {
            r *= c;
            rows.push_back(r);
        }
    } while (!r.is_rounds());
    std::shuffle(rows.begin(), rows.end(), std::mt19937(1));
    return rows;
}

void BM_SortRows(benchmark::State& state) {
    const std::vector<row> shuffled = shuffledCourse(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The copy is timed with the sort: without a fresh one, every iteration after the first
        // would sort rows already in order.
        std::vector<row> rows = shuffled;
        std::sort(rows.begin(), rows.end());
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["per_row"] = perChange(shuffled.size());
}

void BM_SortRowsBaseline(benchmark::State& state) {
    using plain_row = std::array<std::uint8_t, bell::max_bells>;
    const int n = static_cast<int>(state.range(0));
    std::vector<plain_row> shuffled;
    for (const row& r : shuffledCourse(n)) {
        // Positions from n up stay zero in every array, so they never decide a comparison between
        // two rows.
        plain_row p{};
        for (int i = 0; i < n; ++i)
            p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(r[i]);
        shuffled.push_back(p);
    }
    for (auto _ : state) {
        std::vector<plain_row> rows = shuffled;
        std::sort(rows.begin(), rows.end());
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["per_row"] = perChange(shuffled.size());
}

}  // namespace

// Bell counts given here must be even for plainBobLead and at most bell::max_bells, the size of
// the baselines' arrays.
BENCHMARK(BM_SortRows)->Arg(8)->Arg(12)->Arg(32);
BENCHMARK(BM_SortRowsBaseline)->Arg(8)->Arg(12)->Arg(32);
BENCHMARK(BM_ApplyLead)->Arg(8)->Arg(12)->Arg(32)->Iterations(kLeadsPerRun);
BENCHMARK(BM_ApplyLeadBaseline)->Arg(8)->Arg(12)->Arg(32)->Iterations(kLeadsPerRun);
BENCHMARK(BM_MultiplyRows)->Arg(8)->Arg(12)->Arg(32)->Iterations(kLeadsPerRun);
BENCHMARK(BM_MultiplyRowsBaseline)->Arg(8)->Arg(12)->Arg(32)->Iterations(kLeadsPerRun);

BENCHMARK_MAIN();
