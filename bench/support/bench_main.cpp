/*
 * Drives a benchmark program from start to finish: the limit loop must pass its self-check before
 * Google Benchmark reads its flags, and the benchmarks then run inside runOnDeepStack. For console
 * output, a reporter built on the library's own prints the usual lines and also gathers the
 * per-row counters of runs named FAMILY/SIZE. Its Finalize compares the largest size of a family
 * with the smallest. Other formats go through the library's default reporter, so they get no
 * growth table.
 */
#include "support/bench_main.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "limit/limit_loop.h"
#include "limit/self_check.h"
#include "threads/deep_stack_thread.h"

namespace {

struct Measured {
    double rows;
    double proverPerRow;
    double limitPerRow;
};

// A size in a benchmark's name: digits, perhaps with K or M after them.
bool isSize(std::string_view text) {
    // One suffix letter at most is dropped: "500K" becomes "500" and passes, while "K" alone
    // becomes empty and fails.
    if (!text.empty() && (text.back() == 'K' || text.back() == 'M')) text.remove_suffix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The console output, then the growth of each family's cost per row.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto perRow = run.counters.find("ns_per_row");
            const auto limitPerRow = run.counters.find("limit_ns_per_row");
            const auto rows = run.counters.find("rows");
            // Repetitions also produce mean and median runs, which would enter a size again, so
            // only plain iteration runs count; a run lacking one of the counters has nothing to
            // compare.
            if (run.run_type != Run::RT_Iteration || perRow == run.counters.end() ||
                limitPerRow == run.counters.end() || rows == run.counters.end())
                continue;
            // Without what Google Benchmark appends: "/min_time:3.000", "/manual_time".
            std::string name = run.benchmark_name();
            // Strips from the right until a part that belongs to the name:
            // "Meldun/PlainBobMaximus/5M/min_time:3.000/manual_time" loses two parts and stops at
            // "5M".
            for (auto slash = name.rfind('/'); slash != std::string::npos;
                 slash = name.rfind('/')) {
                const std::string_view last = std::string_view(name).substr(slash + 1);
                if (last.find(':') == std::string_view::npos && last != "manual_time" &&
                    last != "real_time")
                    break;
                name.resize(slash);
            }
            // "Korvit/StedmanTriples/5040" is filed under "Korvit/StedmanTriples", while
            // "Korvit/ShortTouches" is skipped because its last part is not a size.
            const auto slash = name.rfind('/');
            if (slash == std::string::npos || !isSize(name.substr(slash + 1))) continue;
            families_[name.substr(0, slash)].push_back(
                {rows->second.value, perRow->second.value, limitPerRow->second.value});
        }
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        bool headed = false;
        for (auto& [family, sizes] : families_) {
            // A single size shows no growth, as when a filter leaves out the others.
            if (sizes.size() < 2) continue;
            const Measured* smallest = &sizes.front();
            const Measured* largest = &sizes.front();
            // Compares the rows actually rung, so neither the order of the runs nor the spelling
            // of the size matters.
            for (const Measured& m : sizes) {
                if (m.rows < smallest->rows) smallest = &m;
                if (m.rows > largest->rows) largest = &m;
            }
            if (!headed) {
                std::printf(
                    "\nCost per row, largest size over smallest (the provers' growth should not "
                    "exceed the limit's):\n");
                headed = true;
            }
            // If the provers go from 10 to 15 ns a row and the limit from 8 to 10, this gives
            // x1.50 and x1.25, and the last figure is 1.20: above 1, the provers' cost grew
            // faster.
            const double prover = largest->proverPerRow / smallest->proverPerRow;
            const double limit = largest->limitPerRow / smallest->limitPerRow;
            std::printf(
                "  %-28s %9.0f to %9.0f rows: provers x%.2f, limit x%.2f, %.2f of the limit's "
                "growth\n",
                family.c_str(), smallest->rows, largest->rows, prover, limit, prover / limit);
        }
        std::fflush(stdout);
    }

private:
    // Keyed by the name up to its last slash; being a map, it prints the families in alphabetical
    // order, not in the order they ran.
    std::map<std::string, std::vector<Measured>> families_;
};

bool consoleFormat(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--benchmark_format=") && arg != "--benchmark_format=console")
            return false;
    }
    return true;
}

}  // namespace

int runAgainstLimit(int argc, char** argv) {
    if (const std::string failures = limit::selfCheck(); !failures.empty()) {
        std::cerr << "The limit loop fails its own check:\n" << failures;
        return 1;
    }
    // Has to come before Initialize, which removes the flags it recognizes from argv.
    const bool console = consoleFormat(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("limit loop", limit::shuffleKind());
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    // On a deep stack, as velmora prove and export prove (threads/deep_stack_thread.h):
    // a SIRIL composition runs where it is, without a hand-over.
    runOnDeepStack([console] {
        // A reporter passed in takes the place of the one the format flag selects, so it is passed
        // for console output alone.
        if (console) {
            GrowthReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                          : benchmark::ConsoleReporter::OO_None);
            benchmark::RunSpecifiedBenchmarks(&reporter);
        } else {
            benchmark::RunSpecifiedBenchmarks();
        }
    });
    benchmark::Shutdown();
    return 0;
}
