// Speed of the built-in prover: rows per second for ringing with the truth verdict and for
// the whole text-form proof, beside a baseline that applies the same permutations to a
// packed row and inserts each row into a hash set. Read the figures as ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "output/stream.h"
#include "touch/korvit_notation.h"
#include "touch/prover_comp.h"
#include "touch/prover_context.h"
#include "touch/row_store.h"

namespace {

// 5040 changes of Stedman Triples: a five-part of twelve courses that comes round at the
// end of its fifth part. It is not true (Stedman Triples extents are hard to find by
// search); the speed of a proof does not depend on it.
const char* const kTriples5040 = "#7 A[4 9 13 9s 9 4 14 6s 6s 7 7 7 14 14 4 11 11 14s 11] A A A A";

// A block followed by copies of itself, as many as make `parts` in all.
std::string repeated(const char* stage, const char* block, int parts) {
    std::string figures = std::string(stage) + " A[" + block + "]";
    for (int part = 1; part < parts; ++part) figures += " A";
    return figures;
}

const char* const kTriplesPart = "4 9 13 9s 9 4 14 6s 6s 7 7 7 14 14 4 11 11 14s 11";

// 5000 extents of Stedman Doubles, 600,000 changes, recognised as whole extents.
const std::string kDoublesExtents = repeated("#5", "10s 10s", 5000);

// The Triples part rung 500 times: 504,000 changes on the same stage as the 5040.
const std::string kTriplesLong = repeated("#7", kTriplesPart, 500);

struct Rung {
    std::size_t rows = 0;
    int bells = 0;
    std::vector<Row> changes;  // permutation from each row to the next
};

// Rings the figures once and recovers the permutation of every change.
Rung ringOnce(const std::string& figures) {
    ProverContext context;
    KorvitBlock top(context);
    std::istringstream in(figures);
    top.parse(in, true);
    RowStore store(context.rows);
    Row row;
    store.add(row);
    top.ring(store, row, true);
    Rung rung;
    rung.rows = store.rowCount();
    rung.bells = context.rows.bells();
    for (std::size_t i = 1; i < store.rowCount(); ++i) {
        const Row before = store.rowAt(i - 1);
        const Row after = store.rowAt(i);
        // p with after = before.multiply(p): p[i] is the place of after[i] in before.
        std::uint8_t places[Row::kMaxBells];
        for (int k = 0; k < rung.bells; ++k)
            for (int m = 0; m < rung.bells; ++m)
                if (before[m] == after[k]) places[k] = static_cast<std::uint8_t>(m);
        rung.changes.push_back(Row::fromBells(places, rung.bells));
    }
    return rung;
}

void setRows(benchmark::State& state, std::size_t rows) {
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_row"] = benchmark::Counter(
        static_cast<double>(rows) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// (a) Ringing into the row store and taking the verdict (the figures are parsed once).
void ringWithVerdict(benchmark::State& state, const std::string& figures) {
    ProverContext context;
    KorvitBlock top(context);
    std::istringstream in(figures);
    top.parse(in, true);
    std::size_t rows = 0;
    for (auto _ : state) {
        RowStore store(context.rows);
        store.reserve(top.changes() + 32);
        Row row;
        store.add(row);
        top.ring(store, row, true);
        int length = 0;
        int repeated = 0;
        benchmark::DoNotOptimize(store.result(length, repeated));
        rows = store.rowCount();
    }
    setRows(state, rows);
}

// (b) The whole proof of a composition in its text form.
void textProof(benchmark::State& state, const std::string& figures) {
    const std::size_t rows = ringOnce(figures).rows;
    for (auto _ : state) {
        KorvitComp comp;
        comp.figures = figures;
        std::ostringstream text;
        Stream out(text);
        comp.output(out, FormText);
        benchmark::DoNotOptimize(text.str().size());
    }
    setRows(state, rows);
}

// The baseline: the same permutations on a row packed four bits a bell, each row put in a
// hash set.
void baseline(benchmark::State& state, const std::string& figures) {
    const Rung rung = ringOnce(figures);
    for (auto _ : state) {
        std::unordered_set<std::uint64_t> seen;
        std::uint64_t row = 0;
        for (int i = 0; i < rung.bells; ++i) row |= static_cast<std::uint64_t>(i) << (4 * i);
        seen.insert(row);
        for (const Row& change : rung.changes) {
            std::uint64_t next = 0;
            for (int i = 0; i < rung.bells; ++i)
                next |= ((row >> (4 * change[i])) & 15u) << (4 * i);
            row = next;
            seen.insert(row);
        }
        benchmark::DoNotOptimize(seen.size());
    }
    setRows(state, rung.rows);
}

}  // namespace

BENCHMARK_CAPTURE(ringWithVerdict, Triples5040, std::string(kTriples5040))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(textProof, Triples5040, std::string(kTriples5040))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(baseline, Triples5040, std::string(kTriples5040))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ringWithVerdict, TriplesLong, kTriplesLong)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(textProof, TriplesLong, kTriplesLong)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, TriplesLong, kTriplesLong)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ringWithVerdict, DoublesExtents, kDoublesExtents)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(textProof, DoublesExtents, kDoublesExtents)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, DoublesExtents, kDoublesExtents)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
