// A match block's test looks ahead on a copy of the proof; its cost must not grow with the
// number of local symbols the proof has defined. Each iteration runs, in turns, a touch of
// 20,000 tests among 10 local symbols and among 10,000, and each without its tests, so
// that defining the symbols does not count. Read the "ratio" counter: the time of a test
// among 10,000 symbols over that among 10, about 1 (a copy of the symbols made it about
// a thousand); "ns_per_test" is the time of a test among 10,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "siril/siril_driver.h"

namespace {

constexpr int kTests = 20000;

// Defines that many local symbols, then runs the tests, each writing one character so
// that no pass repeats the one before it.
std::string touch(int symbols, int tests) {
    std::string script = "6 bells\nt = { /*/ : \"x\\\" }\nprove ";
    for (int i = 0; i < symbols; ++i) script += "(s" + std::to_string(i) + " = +x), ";
    script += std::to_string(tests) + " t\n";
    return script;
}

double secondsToRun(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    const auto start = std::chrono::steady_clock::now();
    run_siril(in, out);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(out.str().size());
    return took.count();
}

void BM_MatchTestAmongLocalSymbols(benchmark::State& state) {
    const std::string few = touch(10, kTests), fewAlone = touch(10, 0);
    const std::string many = touch(10000, kTests), manyAlone = touch(10000, 0);
    double fewTests = 0, manyTests = 0;
    for (auto _ : state) {
        fewTests += secondsToRun(few) - secondsToRun(fewAlone);
        const double manyOnce = secondsToRun(many) - secondsToRun(manyAlone);
        manyTests += manyOnce;
        state.SetIterationTime(manyOnce);
    }
    state.counters["ratio"] = manyTests / fewTests;
    state.counters["ns_per_test"] =
        manyTests * 1e9 / (static_cast<double>(state.iterations()) * kTests);
}
BENCHMARK(BM_MatchTestAmongLocalSymbols)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
