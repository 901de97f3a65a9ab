// Exporting a collection of 1,000 compositions to PDF and XHTML, beside proving the same
// compositions in the text form (the baseline): exporting should cost at most 1.5 times
// proving. Compare the compositions-per-second figures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "collection/comp_factory.h"
#include "output/collection_export.h"
#include "output/eps_stream.h"
#include "output/pdf_writer.h"
#include "output/stream.h"

namespace {

constexpr int kCompositions = 1000;

// The bundled collection's records, which each kind proves as it does today, and a
// composition with a page of figures; copied with different composers and lengths until
// there are 1,000, so the index and the bookmarks have real groups to build.
CompList benchCollection() {
    const auto examples =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" / "collection.cmp";
    std::ifstream in(examples, std::ios::binary);
    std::string records{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string figures = "  2314567  1 2 3\n  --------------\n";
    for (int row = 0; row < 40; ++row)
        figures +=
            "  " + std::to_string(1234567 + row * 97) + "  s  -  " + (row % 3 ? "|A" : "") + '\n';
    records += "p4|a9|t5040S7|cRinger|gA|f" + figures + "|iP1|xRung at the first attempt.||";

    std::istringstream source(records);
    CompList originals;
    while (source.peek() != std::char_traits<char>::eof()) {
        std::unique_ptr<Comp> comp = makeComp(source);
        // An Other composition runs the user's prover script: not this program's cost.
        if (comp->prover() != static_cast<int>(ProverKind::Other))
            originals.push_back(std::move(comp));
    }

    CompList comps;
    while (comps.size() < kCompositions) {
        for (const auto& original : originals) {
            if (comps.size() == kCompositions) break;
            currentProverKind = original->prover();
            std::unique_ptr<Comp> copy = makeComp(original.get());
            const auto n = static_cast<int>(comps.size());
            copy->surname = "Composer" + std::to_string(n % 37);
            copy->length = 5000 + n;
            comps.push_back(std::move(copy));
        }
    }
    return comps;
}

const CompList& collection() {
    static const CompList comps = benchCollection();
    return comps;
}

void BM_ProveTextBaseline(benchmark::State& state) {
    const auto& comps = collection();
    for (auto _ : state) {
        std::ostringstream out;
        Stream stream(out);
        for (const auto& comp : comps) comp->output(stream, FormText);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * kCompositions);
    state.SetLabel("compositions");
}
BENCHMARK(BM_ProveTextBaseline)->Unit(benchmark::kMillisecond);

void BM_ExportPdf(benchmark::State& state) {
    const auto& comps = collection();
    for (auto _ : state) {
        std::ostringstream out;
        writeCollectionPdf(out, comps);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * kCompositions);
    state.SetLabel("compositions");
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

void BM_ExportXhtml(benchmark::State& state) {
    const auto& comps = collection();
    for (auto _ : state) {
        std::ostringstream out;
        writeCollectionXhtml(out, comps, "bench.cmp");
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * kCompositions);
    state.SetLabel("compositions");
}
BENCHMARK(BM_ExportXhtml)->Unit(benchmark::kMillisecond);

// The pictures in memory: the files themselves cost what the file system costs.
void BM_ExportEpsPictures(benchmark::State& state) {
    const auto& comps = collection();
    for (auto _ : state) {
        std::size_t bytes = 0;
        int number = 0;
        for (const auto& comp : comps) {
            std::ostringstream out;
            {
                EpsStream picture(out, ++number);
                comp->output(picture, FormText);
            }
            bytes += out.str().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kCompositions);
    state.SetLabel("compositions");
}
BENCHMARK(BM_ExportEpsPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
