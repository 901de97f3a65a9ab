// Whole processes of the velmora program, timed from outside as a user runs them: start-
// up, reading, proving and writing included.
//
//   Process/Start                         velmora --version: the least a process costs
//   Process/Figures/GrandsireTriples/5040 velmora figures --notation meldun FILE on
//                                         bench_touch_prove's Grandsire Triples 5,040;
//                                         "ratio" is to the limit ringing its rows
//   Collection/Prove                      velmora prove COLLECTION (to /dev/null), on a
//                                         worker for each core; "ratio" is to the limit
//                                         ringing every composition's rows on one core
//   Collection/Prove/OneJob               the same with --jobs 1
//   Collection/Export/FORMAT              velmora export COLLECTION --format FORMAT into a
//                                         temporary folder, each run beside a prove of the
//                                         same collection: "ratio_to_prove"
//
// The collection is the 14,000 compositions of generate_collection (seed 16, about
// 2.7 MB), written into a temporary folder first. Options before the benchmark ones:
//   --velmora=PATH       the program to time (default: the one built beside this)
//   --collection=FILE    another collection to prove and export (no limit ratio then)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cases/collection_generator.h"
#include "cases/plan.h"
#include "limit/limit_loop.h"
#include "support/bench_main.h"
#include "support/proving_cases.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Setup {
    std::string velmora = VELMORA_BINARY;
    fs::path folder;
    fs::path collection;
    bool generated = true;
    std::size_t compositions = 0;
    std::vector<limit::Touch> rows;  // of the generated collection
};

Setup& setup() {
    static Setup s;
    return s;
}

struct Finished {
    double seconds = 0;
    double cpuSeconds = 0;  // the child's, user and system
    int status = -1;
};

// Runs the program with standard input empty and standard output into `output`;
// standard error goes to a file of the folder, shown when the run fails.
Finished run(const std::vector<std::string>& args, const std::string& output) {
    const std::string errors = (setup().folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Finished finished;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
            finished.status = WEXITSTATUS(status);
        finished.cpuSeconds =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    finished.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return finished;
}

std::string failure(const std::vector<std::string>& args, const Finished& finished) {
    std::ifstream in(setup().folder / "stderr.txt");
    const std::string errors{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string command;
    for (const std::string& arg : args) command += " " + arg;
    return "exit status " + std::to_string(finished.status) + " from" + command + ": " + errors;
}

double limitSeconds(const std::vector<limit::Touch>& touches) {
    const Clock::time_point start = Clock::now();
    for (const limit::Touch& touch : touches) {
        limit::Verdict verdict = limit::ring(touch);
        benchmark::DoNotOptimize(verdict);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> proveCommand() {
    return {setup().velmora, "prove", setup().collection.string()};
}

std::vector<std::string> proveOnOneJob() {
    std::vector<std::string> args = proveCommand();
    args.insert(args.end(), {"--jobs", "1"});
    return args;
}

// Times the command (the reported time is the wall clock's; "cpu_ms" is the process's
// own); with touches, the limit rings them after each run and "ratio" is the command's
// time over the limit's.
double timeCommand(benchmark::State& state, const std::vector<std::string>& args,
                   const std::vector<limit::Touch>& touches) {
    double total = 0;
    double cpu = 0;
    double limiting = 0;
    for (auto _ : state) {
        const Finished finished = run(args, "/dev/null");
        if (finished.status != 0) {
            state.SkipWithError(failure(args, finished).c_str());
            return 0;
        }
        state.SetIterationTime(finished.seconds);
        total += finished.seconds;
        cpu += finished.cpuSeconds;
        if (!touches.empty()) limiting += limitSeconds(touches);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / iterations * 1e3;
    if (!touches.empty()) state.counters["ratio"] = total / limiting;
    return total / iterations;
}

void BM_Start(benchmark::State& state) {
    timeCommand(state, {setup().velmora, "--version"}, {});
}

void BM_FiguresGrandsire(benchmark::State& state) {
    const Plan peal = grandsireTriples5040();
    const fs::path file = setup().folder / "grandsire.g07";
    std::ofstream(file) << figures(peal, Notation::Meldun);
    const std::vector<std::string> args = {setup().velmora, "figures", "--notation", "meldun",
                                           file.string()};
    timeCommand(state, args, {rows(peal, Notation::Meldun)});
    const fs::path shown = setup().folder / "grandsire.txt";
    if (run(args, shown.string()).status == 0) {
        std::ifstream in(shown);
        std::string heading;
        std::getline(in, heading);
        if (!heading.starts_with("5040 Grandsire Triples"))
            state.SkipWithError(("the proof begins " + heading).c_str());
    }
}

void BM_Prove(benchmark::State& state, bool oneJob) {
    const double seconds =
        timeCommand(state, oneJob ? proveOnOneJob() : proveCommand(), setup().rows);
    state.counters["compositions"] = static_cast<double>(setup().compositions);
    state.counters["us_per_comp"] = seconds / static_cast<double>(setup().compositions) * 1e6;
}

// Each run beside a prove of the same collection, in turns.
void BM_Export(benchmark::State& state, const std::string& format) {
    const std::string output = (setup().folder / ("export." + format)).string();
    const std::vector<std::string> args = {setup().velmora, "export", setup().collection.string(),
                                           "--format",      format,   "--output",
                                           output};
    double exporting = 0;
    double proving = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Finished exported = run(args, "/dev/null");
        const Finished proved = run(proveCommand(), "/dev/null");
        if (exported.status != 0 || proved.status != 0) {
            state.SkipWithError(failure(exported.status != 0 ? args : proveCommand(),
                                        exported.status != 0 ? exported : proved)
                                    .c_str());
            return;
        }
        state.SetIterationTime(exported.seconds);
        exporting += exported.seconds;
        proving += proved.seconds;
        cpu += exported.cpuSeconds;
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio_to_prove"] = exporting / proving;
}

// Takes this program's own options out of the arguments.
void readOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--velmora=")) {
            setup().velmora = arg.substr(10);
        } else if (arg.starts_with("--collection=")) {
            setup().collection = arg.substr(13);
            setup().generated = false;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
    readOptions(argc, argv);
    std::string folder = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::cerr << "bench_process: cannot make a temporary folder\n";
        return 2;
    }
    setup().folder = folder;
    if (setup().generated) {
        setup().collection = setup().folder / "collection.cmp";
        std::ofstream out(setup().collection, std::ios::binary);
        const GeneratedCollection made =
            writeCollection(out, kCollectionSeed, kCollectionSize, true);
        setup().compositions = made.compositions;
        setup().rows = made.rows;
    } else {
        std::ifstream in(setup().collection, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        for (std::size_t at = bytes.find("||"); at != std::string::npos;
             at = bytes.find("||", at + 2))
            ++setup().compositions;
    }

    benchmark::RegisterBenchmark("Process/Start", BM_Start)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Process/Figures/GrandsireTriples/5040", BM_FiguresGrandsire)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const bool oneJob : {false, true})
        benchmark::RegisterBenchmark(oneJob ? "Collection/Prove/OneJob" : "Collection/Prove",
                                     [oneJob](benchmark::State& state) { BM_Prove(state, oneJob); })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    for (const std::string format : {"text", "xml", "xhtml", "pdf", "eps"})
        benchmark::RegisterBenchmark(
            ("Collection/Export/" + format).c_str(),
            [format](benchmark::State& state) { BM_Export(state, format); })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    const int status = runAgainstLimit(argc, argv);
    fs::remove_all(setup().folder);
    return status;
}
