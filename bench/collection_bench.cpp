// Loading, sorting and saving a large collection, beside reading and writing the same
// bytes raw; and the cost of the movement commands, which must not depend on the size of
// the collection or the current position.
#include <benchmark/benchmark.h>

#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "collection/collection_doc.h"
#include "collection/document_host.h"

namespace {

class QuietHost : public DocumentHost {
public:
    void setModified(bool m) override { modified_ = m; }
    bool isModified() const override { return modified_; }
    void updateAllViews() override {}
    std::string documentTitle() const override { return "Comp"; }
    std::vector<std::string> askOpenFiles(const std::string&, const std::string&, bool) override {
        return {};
    }
    std::optional<std::string> askSaveFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<int> runCompositionDialog(Comp&) override { return std::nullopt; }
    void showMessage(const std::string&) override {}
    void setBusy(bool) override {}
    ClipboardResult putOnClipboard(const std::string&) override { return ClipboardResult::Done; }
    void showCommandSummary() override {}

private:
    bool modified_ = false;
};

constexpr int kCompositions = 100000;

const std::string& collectionBytes() {
    static const std::string bytes = [] {
        std::mt19937 random(42);
        const char principles[] = "SEGCTO";
        std::string text;
        for (int i = 0; i < kCompositions; ++i) {
            // Appended piece by piece: one long expression of temporaries makes GCC's -O3
            // warn of an overlapping copy that cannot happen.
            text += 'p';
            text += std::to_string(random() % 5);
            text += "|a";
            text += std::to_string(i + 1);
            text += "|t";
            text += std::to_string(random() % 10000);
            text += principles[random() % 6];
            text += std::to_string(5 + random() % 8);
            text += "|cSurname";
            text += std::to_string(random() % 500);
            text += "|gA B|f";
            text.append(40 + random() % 80, 'x');
            text += "|n";
            text += std::to_string(random() % 3);
            text += "|mMethod|sSource||";
        }
        return text;
    }();
    return bytes;
}

void BM_LoadSortSave(benchmark::State& state) {
    QuietHost host;
    for (auto _ : state) {
        CVelmoraDoc doc(host);
        std::istringstream in(collectionBytes());
        doc.load(in);
        doc.sort();
        std::ostringstream out;
        doc.save(out);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * kCompositions);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(collectionBytes().size()));
}
BENCHMARK(BM_LoadSortSave)->Unit(benchmark::kMillisecond);

// The same bytes read through a stream and written back, with nothing in between.
void BM_RawReadWriteBaseline(benchmark::State& state) {
    for (auto _ : state) {
        std::istringstream in(collectionBytes());
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::ostringstream out;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * kCompositions);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(collectionBytes().size()));
}
BENCHMARK(BM_RawReadWriteBaseline)->Unit(benchmark::kMillisecond);

// Moving down and up again by the given distance from the middle of the collection, the
// current position or the current composition itself: the time per move should grow with
// the distance only, not with the collection's size.
void goTo(CVelmoraDoc& doc, long long target) {
    doc.goTo(target);
}
void moveCurrentTo(CVelmoraDoc& doc, long long target) {
    doc.moveCurrentTo(target);
}

template <void (*move)(CVelmoraDoc&, long long)>
void BM_MoveByDistance(benchmark::State& state) {
    QuietHost host;
    CVelmoraDoc doc(host);
    std::istringstream in(collectionBytes());
    doc.load(in);
    const long long distance = state.range(0);
    doc.goTo(kCompositions / 2);
    for (auto _ : state) {
        move(doc, static_cast<long long>(doc.currentPosition()) + distance);
        move(doc, static_cast<long long>(doc.currentPosition()) - distance);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK_TEMPLATE(BM_MoveByDistance, goTo)->Arg(1)->Arg(10);
BENCHMARK_TEMPLATE(BM_MoveByDistance, moveCurrentTo)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
