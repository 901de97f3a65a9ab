// The desktop window at scale: the same window over the generated collection of 14,000
// compositions and over its first 16, measured in turns in one run, so that each figure
// is a ratio (read the ratios, not the times). Qt runs on its offscreen platform.
//
//   Pane/Open                Open until the window has painted its list and the first
//                            composition: ms_14000, ms_16 and their ratio
//   Pane/Move                Composition Down or Up (Alt+Down, Alt+Up) and the list's
//                            repaint: us_14000, us_16, ratio
//   Pane/Repaint             the list painted again with nothing changed: us_14000, us_16
//   Pane/Filter              a filter set and the list painted: ms_14000, ms_16
//   Pane/BackgroundVerdicts  from Open until every Korvit, Meldun and SIRIL composition of
//                            the 14,000 has its verdict, the window's events handled all the
//                            while: seconds, longest_stall_ms (the longest the event loop
//                            went without running a 5 ms timer), verdicts
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "cases/collection_generator.h"
#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "collection/comp_factory.h"
#include "ui/background_verdicts.h"
#include "ui/collection_model.h"
#include "ui/collection_pane.h"
#include "ui/comp_frame.h"
#include "ui/filter_bar.h"
#include "ui/velmora_view.h"

namespace {

struct Setup {
    QTemporaryDir folder;
    QString large;  // the generated collection
    QString small;  // its first 16 compositions
    std::unique_ptr<QSettings> settings;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

std::string firstCompositions(const std::string& bytes, int count) {
    std::istringstream in(bytes);
    std::ostringstream out;
    for (int i = 0; i < count; ++i) makeComp(in)->write(out);
    return out.str();
}

QString writeFile(const QString& name, const std::string& bytes) {
    const QString path = setup().folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

// A shown main window over one of the collections, its background proofs finished. Fewer
// than 16 rows fit in it, so both windows paint as many rows.
struct Window {
    explicit Window(const QString& path) : frame(*setup().settings) {
        frame.resize(1100, 400);
        frame.show();
        open(path);
        frame.verdicts().stopAndWait();
        QCoreApplication::processEvents();
    }
    void open(const QString& path) {
        frame.setModified(false);
        if (!frame.openFile(path)) qFatal("cannot open %s", qPrintable(path));
        frame.repaint();
    }
    void paintList() { frame.listView()->viewport()->repaint(); }
    CCompFrame frame;
};

double secondsOf(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}

// Times step on the large and on the small window in turn, then runs after untimed, and
// sets the counters to each one's time per step in the unit given.
void inTurns(benchmark::State& state, Window& large, Window& small,
             const std::function<void(Window&)>& step, const std::function<void()>& after,
             const char* unit, double scale) {
    double largeSeconds = 0;
    double smallSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        step(large);
        const double largeStep = secondsOf(clock);
        clock.restart();
        step(small);
        const double smallStep = secondsOf(clock);
        largeSeconds += largeStep;
        smallSeconds += smallStep;
        state.SetIterationTime(largeStep + smallStep);
        if (after) after();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[std::string(unit) + "_14000"] = largeSeconds / n * scale;
    state.counters[std::string(unit) + "_16"] = smallSeconds / n * scale;
    state.counters["ratio"] = largeSeconds / smallSeconds;
}

void BM_Open(benchmark::State& state) {
    Window large(setup().large);
    Window small(setup().small);
    inTurns(
        state, large, small, [](Window& window) { window.open(window.frame.currentFile()); },
        // The proofs that Open starts are not part of showing the list.
        [&] {
            large.frame.verdicts().stopAndWait();
            small.frame.verdicts().stopAndWait();
        },
        "ms", 1e3);
}

void BM_Move(benchmark::State& state) {
    Window large(setup().large);
    Window small(setup().small);
    // The same composition moves in both, down and back up again.
    for (Window* window : {&large, &small}) window->frame.doc().goTo(8);
    bool down = true;
    inTurns(
        state, large, small,
        [&down](Window& window) {
            window.frame.runCommand(down ? command::CompositionDown : command::CompositionUp);
            window.paintList();
        },
        [&down] { down = !down; }, "us", 1e6);
}

void BM_Repaint(benchmark::State& state) {
    Window large(setup().large);
    Window small(setup().small);
    inTurns(
        state, large, small, [](Window& window) { window.paintList(); }, {}, "us", 1e6);
}

void BM_Filter(benchmark::State& state) {
    Window large(setup().large);
    Window small(setup().small);
    bool on = true;
    inTurns(
        state, large, small,
        [&on](Window& window) {
            window.frame.pane()->filterBar()->textField()->setText(on ? QStringLiteral("stedman")
                                                                      : QString());
            window.paintList();
        },
        [&on] { on = !on; }, "ms", 1e3);
}

void BM_BackgroundVerdicts(benchmark::State& state) {
    Window window(setup().large);
    double seconds = 0;
    double longestStall = 0;
    int verdicts = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer clock;
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(5);
        double stall = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            stall = std::max(stall, secondsOf(sinceTick));
            sinceTick.restart();
        });
        QObject::connect(&window.frame.verdicts(), &BackgroundVerdicts::progressChanged, &loop,
                         [&loop](int, int total) {
                             if (total == 0) loop.quit();
                         });
        clock.start();
        window.open(setup().large);
        // Open itself is Pane/Open's; from here the window has to answer.
        sinceTick.start();
        tick.start();
        if (window.frame.verdicts().isRunning()) loop.exec();
        const double taken = secondsOf(clock);
        tick.stop();
        seconds += taken;
        longestStall = std::max(longestStall, stall);
        state.SetIterationTime(taken);
        verdicts = 0;
        CollectionModel* model = window.frame.pane()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (!model->index(row, CollectionModel::VerdictColumn).data().toString().isEmpty())
                ++verdicts;
    }
    state.counters["seconds"] = seconds / static_cast<double>(state.iterations());
    state.counters["longest_stall_ms"] = longestStall * 1e3;
    state.counters["verdicts"] = verdicts;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!setup().folder.isValid()) qFatal("cannot make a temporary folder");
    setup().settings = std::make_unique<QSettings>(
        setup().folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    std::ostringstream generated;
    writeCollection(generated, kCollectionSeed, kCollectionSize, false);
    setup().large = writeFile(QStringLiteral("large.cmp"), generated.str());
    setup().small = writeFile(QStringLiteral("small.cmp"), firstCompositions(generated.str(), 16));

    benchmark::RegisterBenchmark("Pane/Open", BM_Open)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Pane/Move", BM_Move)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Pane/Repaint", BM_Repaint)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Pane/Filter", BM_Filter)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Pane/BackgroundVerdicts", BM_BackgroundVerdicts)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
