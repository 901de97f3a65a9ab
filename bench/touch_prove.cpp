// Speed of the built-in provers: rows per second for ringing with the truth verdict and for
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
#include "touch/meldun_notation.h"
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

// 5040 changes of Grandsire Triples: a five-part of twelve courses of six leads that comes
// round at the end of its fifth part. Not true either.
const char* const kGrandsire5040 =
    "#7 -6 A[1 (6) 3 (6) 3 4 6 (6) 1 (6) 3 4s 6 (6) 5s 6 (6) 2s 4 5 6 (6) (6) 2 4 5s (6) "
    "2 3 (6) 6 (6) 3 (6)] A A A A";

// A true extent of Plain Bob Minor, given in place notation, rung 700 times: 504,000
// changes recognised as whole extents.
const std::string kPlainBobExtents =
    repeated("#6 ~o \"Plain Bob\" 'p:x16x16x16x16x16x12' 'b:.14' 's:.1234'",
             "1s 2s 3s 4s 6 8 9s 10 11 13 14 16 18 19 20s 21 22 25 27s 28 29 30s 31 33s 34s 38s "
             "39 40 41s 43 45s 46 48 49 50s 52s 53s 56s 57 58 60s (60)",
             700);

// The top block and the composition of each notation.
struct Korvit {
    using Top = KorvitBlock;
    using Composition = KorvitComp;
};
struct Meldun {
    using Top = MeldunBlock;
    using Composition = MeldunComp;
};

struct Rung {
    std::size_t rows = 0;
    int bells = 0;
    std::vector<Row> changes;  // permutation from each row to the next
};

// Rings the figures once and recovers the permutation of every change.
template <class Notation>
Rung ringOnce(const std::string& figures) {
    ProverContext context;
    typename Notation::Top top(context);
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
template <class Notation>
void ringWithVerdict(benchmark::State& state, const std::string& figures) {
    ProverContext context;
    typename Notation::Top top(context);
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
template <class Notation>
void textProof(benchmark::State& state, const std::string& figures) {
    const std::size_t rows = ringOnce<Notation>(figures).rows;
    for (auto _ : state) {
        typename Notation::Composition comp;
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
template <class Notation>
void baseline(benchmark::State& state, const std::string& figures) {
    const Rung rung = ringOnce<Notation>(figures);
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

namespace {

// Each touch: (a), (b) and the baseline, named "<measure>/<touch>".
template <class Notation>
bool addTouch(const char* name, const std::string& figures, benchmark::TimeUnit unit) {
    const std::string suffix = std::string("/") + name;
    benchmark::RegisterBenchmark(
        ("ringWithVerdict" + suffix).c_str(),
        [figures](benchmark::State& state) { ringWithVerdict<Notation>(state, figures); })
        ->Unit(unit);
    benchmark::RegisterBenchmark(("textProof" + suffix).c_str(), [figures](
                                                                     benchmark::State& state) {
        textProof<Notation>(state, figures);
    })->Unit(unit);
    benchmark::RegisterBenchmark(("baseline" + suffix).c_str(), [figures](benchmark::State& state) {
        baseline<Notation>(state, figures);
    })->Unit(unit);
    return true;
}

const bool kRegistered =
    addTouch<Korvit>("Triples5040", kTriples5040, benchmark::kMicrosecond) &&
    addTouch<Korvit>("TriplesLong", kTriplesLong, benchmark::kMillisecond) &&
    addTouch<Korvit>("DoublesExtents", kDoublesExtents, benchmark::kMillisecond) &&
    addTouch<Meldun>("Grandsire5040", kGrandsire5040, benchmark::kMicrosecond) &&
    addTouch<Meldun>("PlainBobExtents", kPlainBobExtents, benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
