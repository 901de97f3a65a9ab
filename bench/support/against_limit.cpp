/*
 * Times provers against a bare loop that rings the same rows, and checks that their proofs are
 * right before reporting any figures. A plan is turned into both figures, which become a
 * composition record for the prover, and rows, which feed the limit loop and the expected results.
 * Registration defers building a case until its benchmark runs; measuring then times both sides,
 * compares the proofs with the rows, and meters the heap in a separate pass. A mismatch replaces
 * the counters with an error.
 */
#include "support/against_limit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>

#include "collection/comp_factory.h"
#include "limit/limit_loop.h"
#include "limit/reference_proof.h"
#include "output/stream.h"
#include "support/heap_meter.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int proverKind(Notation notation) {
    switch (notation) {
        case Notation::Korvit: return static_cast<int>(ProverKind::Korvit);
        case Notation::Meldun: return static_cast<int>(ProverKind::Meldun);
        case Notation::Siril: return static_cast<int>(ProverKind::Siril);
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new notation is left out.
    return -1;
}

std::unique_ptr<Comp> makeComposition(const ProvingCase::Composition& composition) {
    // The record is a p field with the prover's number and an f field with the figures, parted by
    // a single bar and closed by a double one.
    std::string record = "p";
    record += std::to_string(proverKind(composition.notation)) + "|f" + composition.figures + "||";
    return makeComp(record);
}

std::string proofText(Comp& comp) {
    std::ostringstream text;
    Stream out(text);
    comp.output(out, FormText);
    return text.str();
}

}  // namespace

// Returns an empty string when all agrees, otherwise the first difference. The limit loop is
// checked against the reference first, since a wrong yardstick would make the ratio meaningless.
std::string proofMismatch(Comp& comp, Notation notation, const limit::Touch& rows) {
    if (limit::ring(rows) != limit::referenceVerdict(rows))
        return "the limit loop's verdict is wrong";
    const std::string text = proofText(comp);
    if (notation == Notation::Siril) {
        // SIRIL's text must match exactly, comments line included. The extents asked for equal the
        // count of the most repeated row, so a row rung twice needs two.
        const std::string expected = limit::sirilResult(rows, limit::mostOccurrences(rows)) +
                                     (comp.comments.empty() ? "" : comp.comments + "\n");
        return text == expected
                   ? ""
                   : "SIRIL wrote \"" + text + "\" where its rows give \"" + expected + "\"";
    }
    const limit::BuiltInVerdict verdict = limit::builtInVerdict(rows);
    if (comp.length != verdict.length)
        return "the prover's length is " + std::to_string(comp.length) + " where its rows give " +
               std::to_string(verdict.length);
    const bool resultShown = text.find("Rounds occurs after") != std::string::npos ||
                             text.find("Touch does not come round") != std::string::npos;
    // A good touch is recognised by the absence of both failure messages; otherwise the expected
    // result lines must appear somewhere in the text.
    if (verdict.good ? resultShown : text.find(verdict.resultLines) == std::string::npos)
        return "the prover's result differs from \"" + verdict.resultLines + "\"";
    return "";
}

std::string firstMismatch(const ProvingCase& provingCase) {
    for (std::size_t i = 0; i < provingCase.compositions.size(); ++i) {
        const ProvingCase::Composition& composition = provingCase.compositions[i];
        // Built afresh, so the check does not depend on what the timed runs left in their
        // compositions.
        const std::unique_ptr<Comp> comp = makeComposition(composition);
        if (std::string failure = proofMismatch(*comp, composition.notation, composition.rows);
            !failure.empty())
            return "composition " + std::to_string(i + 1) + ": " + failure;
    }
    return "";
}

void ProvingCase::add(const Plan& plan, Notation notation) {
    // The leading :: is needed because the member rows() hides the free function of that name.
    compositions.push_back({notation, figures(plan, notation), ::rows(plan, notation)});
}

std::size_t ProvingCase::rows() const {
    std::size_t total = 0;
    for (const Composition& composition : compositions) total += composition.rows.rows();
    return total;
}

void measureAgainstLimit(benchmark::State& state, const ProvingCase& provingCase) {
    // Made once outside the timed part and reused by every iteration, so building them is not
    // counted.
    std::vector<std::unique_ptr<Comp>> comps;
    for (const auto& composition : provingCase.compositions)
        comps.push_back(makeComposition(composition));

    auto prove = [&] {
        const Clock::time_point start = Clock::now();
        std::ostringstream text;
        Stream out(text);
        for (const auto& comp : comps) comp->output(out, FormText);
        benchmark::ClobberMemory();
        // The time is taken before text and out are destroyed, so freeing the output is left out
        // while writing it is counted.
        return secondsSince(start);
    };
    auto ringAtLimit = [&] {
        const Clock::time_point start = Clock::now();
        for (const auto& composition : provingCase.compositions) {
            limit::Verdict verdict = limit::ring(composition.rows);
            benchmark::DoNotOptimize(verdict);
        }
        return secondsSince(start);
    };

    // In turns, so that neither always runs with the other's data in the caches.
    double proving = 0;
    double limiting = 0;
    bool limitFirst = false;
    for (auto _ : state) {
        double proof = 0;
        if (limitFirst) {
            limiting += ringAtLimit();
            proof = prove();
        } else {
            proof = prove();
            limiting += ringAtLimit();
        }
        limitFirst = !limitFirst;
        proving += proof;
        // Only the proof's time is reported to the library, so the limit's share does not count
        // towards the minimum running time.
        state.SetIterationTime(proof);
    }

    if (const std::string failure = firstMismatch(provingCase); !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::int64_t peak = 0;
    for (const auto& comp : comps) {
        // A new meter for each composition makes peak the largest single proof, not a sum.
        HeapMeter meter;
        proofText(*comp);
        peak = std::max(peak, meter.peakBytes());
    }

    const auto iterations = static_cast<double>(state.iterations());
    const auto rows = static_cast<double>(provingCase.rows());
    state.counters["ratio"] = proving / limiting;
    state.counters["rows"] = rows;
    // For instance, 0.504 s over 1,000 iterations of 5,040 rows is 100 ns per row.
    state.counters["ns_per_row"] = proving / iterations / rows * 1e9;
    state.counters["limit_ns_per_row"] = limiting / iterations / rows * 1e9;
    // Bytes per row make sense only for one composition: with several, peak belongs to one of them
    // while rows counts them all.
    if (comps.size() == 1) {
        state.counters["bytes_per_row"] = static_cast<double>(peak) / rows;
        state.counters["limit_bytes_per_row"] =
            static_cast<double>(limit::tableBytes(provingCase.rows())) / rows;
    } else {
        state.counters["us_per_comp"] =
            proving / iterations / static_cast<double>(comps.size()) * 1e6;
    }
}

// The rows argument picks only the unit and the minimum time, and is not compared with the case
// built: 5,040 reports in microseconds, 500,000 in milliseconds, and 5,000,000 also runs for at
// least 3 seconds.
void registerAgainstLimit(const std::string& name, std::size_t rows,
                          std::function<ProvingCase()> make) {
    // Shared because the library may call the function several times while settling the iteration
    // count. The first call builds the case and later ones reuse it; a benchmark filtered out
    // never builds one.
    auto made = std::make_shared<std::optional<ProvingCase>>();
    auto* registered =
        benchmark::RegisterBenchmark(name.c_str(), [made, make](benchmark::State& state) {
            if (!*made) *made = make();
            measureAgainstLimit(state, **made);
        });
    registered->UseManualTime()->Unit(rows < 100'000 ? benchmark::kMicrosecond
                                                     : benchmark::kMillisecond);
    if (rows >= 1'000'000) registered->MinTime(3.0);
}
