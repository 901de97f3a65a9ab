// How fast the SIRIL interpreter proves: a plain course of Plain Bob Major repeated, with
// the number of extents raised so that it stays true, run through the whole interpreter
// with the default symbols. Beside it, the baseline of the built-in provers: the same
// permutations applied to a packed row, each row inserted into a hash set. Read the
// "per_row" counters as time per row; the interpreter's target is within 5 times the
// baseline, and the same per row for short and long touches.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "ringing/change.h"
#include "ringing/place_notation.h"
#include "siril/siril_driver.h"

namespace {

constexpr int kRowsPerCourse = 112;  // seven leads of sixteen

benchmark::Counter perRow(double rows) {
    return benchmark::Counter(
        rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string touch(int courses) {
    return "8 bells\n" + std::to_string(courses) +
           " extents\nlead = &-18-18-18-18\nplain = lead, +2\ncourse = 7 plain\nprove " +
           std::to_string(courses) + " course\n";
}

void BM_SirilProof(benchmark::State& state) {
    const int courses = static_cast<int>(state.range(0));
    const std::string script = touch(courses);
    std::string result;
    for (auto _ : state) {
        std::istringstream in(script);
        std::ostringstream out;
        run_siril(in, out);
        result = out.str();
        benchmark::DoNotOptimize(result);
    }
    if (result.find("Touch is true") == std::string::npos) state.SkipWithError(result.c_str());
    state.counters["per_row"] = perRow(static_cast<double>(courses) * kRowsPerCourse);
    state.counters["rows"] = static_cast<double>(courses) * kRowsPerCourse;
}
// Real time: the interpreter rings on a thread of its own.
BENCHMARK(BM_SirilProof)->Arg(100)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The lead as permutations of places, applied to a row packed four bits a bell.
void BM_BaselinePackedRowsInHashSet(benchmark::State& state) {
    const int courses = static_cast<int>(state.range(0));
    std::vector<std::array<std::uint8_t, 8>> lead;
    for (const ringing::change& c : ringing::read_place_notation(8, "&-18-18-18-18,2")) {
        std::array<std::uint8_t, 8> to{0, 1, 2, 3, 4, 5, 6, 7};
        for (const auto swap : c.swaps()) std::swap(to[swap], to[swap + 1]);
        lead.push_back(to);
    }
    for (auto _ : state) {
        std::unordered_set<std::uint64_t> seen;
        std::uint64_t row = 0x76543210;
        for (int course = 0; course < courses; ++course) {
            for (int l = 0; l < 7; ++l) {
                for (const auto& to : lead) {
                    std::uint64_t next = 0;
                    for (int place = 0; place < 8; ++place)
                        next |= ((row >> (4 * to[place])) & 0xF) << (4 * place);
                    row = next;
                    seen.insert(row);
                }
            }
        }
        benchmark::DoNotOptimize(seen.size());
    }
    state.counters["per_row"] = perRow(static_cast<double>(courses) * kRowsPerCourse);
}
BENCHMARK(BM_BaselinePackedRowsInHashSet)
    ->Arg(100)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
