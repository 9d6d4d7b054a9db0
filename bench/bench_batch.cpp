// SPDX-License-Identifier: GPL-3.0-or-later
// A whole site read in one go: 512 bolts of 6 blows x 8192 samples from the reading's physical echo
// model (generated once into a temporary folder, so the page cache is warm), read on 1 and on 4 worker
// threads; and the window while it reads them: how soon the first row shows, when the table is full, and the
// longest any one event (a paint above all) held the GUI thread meanwhile.
#include "BenchMain.h"
#include "mainwindow/MainWindow.h"
#include "project/BatchReading.h"
#include "project/ModelManager.h"
#include "project/ui/ReviewTableModel.h"
#include "project/ui/ZelReviewWidget.h"
#include "samplegen/SampleReadingSet.h"
#include "samplegen/SampleSite.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr int kPoints = 512;

// The reading each point gets.
ReadingProposal readPoint(const TestDataFile& data)
{
    return readTestPoint(data);
}

struct Site {
    QTemporaryDir dir;
    QString project;
    QStringList names;
};

const Site& site()
{
    static Site* s = [] {
        auto* out = new Site;
        // Bolts of every kind the reading meets (whole, short, voids, buried echoes, clipped
        // heads, ringing, drift), each of 6 blows of 8192 samples.
        samplegen::ReadingSetOptions options;
        options.bolts = kPoints;
        options.cables = 0;
        samplegen::SampleSite gen;
        gen.name = QStringLiteral("site512");
        for (samplegen::ReadingPointSpec spec : samplegen::readingSetSpecs(options)) {
            spec.sampleCount = 8192;
            spec.blows = 6;
            samplegen::SamplePoint p;
            p.data = samplegen::makeReadingPoint(spec).data;
            gen.points.append(p);
        }
        QString error;
        if (!gen.write(out->dir.path(), &error))
            qFatal("cannot write the site: %s", qPrintable(error));
        out->project = out->dir.path() + QStringLiteral("/site512/site512.abp");
        for (const samplegen::SamplePoint& p : gen.points)
            out->names << p.data.testNo;
        return out;
    }();
    return *s;
}

void BM_BatchRead(benchmark::State& state)
{
    const Site& s = site();
    ProjectInfoBlock block;
    block.reset();
    for (auto _ : state) {
        BatchReading batch(s.project, 0, block);
        batch.start(s.names, &readPoint, int(state.range(0)));
        batch.wait();
        const auto outcomes = batch.takeOutcomes();
        if (outcomes.size() != kPoints)
            state.SkipWithError("not every point was read");
        benchmark::DoNotOptimize(outcomes.data());
    }
    state.counters["points/s"]
        = benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BatchRead)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// "接受所选" on the whole site: 512 proposals saved in one write (one compaction of a project that
// grows to about 33 MB), the project put back before each run.
void BM_AcceptAll(benchmark::State& state)
{
    const Site& s = site();
    ProjectInfoBlock block;
    block.reset();
    BatchReading batch(s.project, 0, block);
    batch.start(s.names, &readPoint);
    batch.wait();
    QVector<ModelManager::NewModel> models;
    for (const BatchReading::Outcome& o : batch.takeOutcomes())
        if (o.bModel)
            models.append({o.strName, o.model.record, o.model.wave, false});
    QFile original(s.project);
    if (!original.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the site");
        return;
    }
    const QByteArray bytes = original.readAll();
    original.close();
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(s.project);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            state.SkipWithError("cannot put the site back");
        f.close();
        state.ResumeTiming();
        const ModelManager::SaveManyResult r = ModelManager(s.project).saveModelBlocks(models);
        if (!r.status.ok())
            state.SkipWithError("the save failed");
    }
    state.counters["models"] = double(models.size());
    QFile restore(s.project);
    if (restore.open(QIODevice::WriteOnly | QIODevice::Truncate))
        restore.write(bytes);
}
BENCHMARK(BM_AcceptAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Times every event the GUI thread handles, outermost only (a sendEvent inside one is part of it).
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth++ > 0) {
            const bool r = QApplication::notify(receiver, event);
            --m_depth;
            return r;
        }
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        const bool r = QApplication::notify(receiver, event);
        --m_depth;
        if (m_recording) {
            const double ms = t.nsecsElapsed() / 1e6;
            const double cpu = threadCpuMs() - cpu0;
            const bool paint = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
            maxEventMs = std::max(maxEventMs, ms);
            maxEventCpuMs = std::max(maxEventCpuMs, cpu);
            if (paint) {
                maxPaintMs = std::max(maxPaintMs, ms);
                maxPaintCpuMs = std::max(maxPaintCpuMs, cpu);
                ++paints;
            }
        }
        return r;
    }
    void record(bool on)
    {
        m_recording = on;
        if (on) {
            maxEventMs = maxPaintMs = maxEventCpuMs = maxPaintCpuMs = 0;
            paints = 0;
        }
    }
    // Wall time, and the GUI thread's own CPU time (what a loaded machine does not inflate).
    double maxEventMs = 0, maxPaintMs = 0, maxEventCpuMs = 0, maxPaintCpuMs = 0;
    int paints = 0;

private:
    static double threadCpuMs()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    int m_depth = 0;
    bool m_recording = false;
};

void BM_ReviewWindow(benchmark::State& state)
{
    const Site& s = site();
    auto* app = static_cast<TimingApplication*>(qApp);
    MainWindow w;
    w.setWindowState(Qt::WindowNoState);
    w.resize(1600, 900);
    w.show();
    if (!w.openFile(s.project)) {
        state.SkipWithError("cannot open the site");
        return;
    }
    w.setPointReader(&readPoint);
    // The window's first paint is not part of the reading.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    double firstRow = 0, full = 0, maxEvent = 0, maxPaint = 0, maxEventCpu = 0, maxPaintCpu = 0;
    int paints = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double first = -1;
        app->record(true);
        w.actionFileBatchRead->trigger();
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (first < 0 && w.reviewWidget()->model()->rowCount() > 0)
                first = clock.nsecsElapsed() / 1e6;
            if (!w.isBatchReading() && w.reviewWidget()->model()->rowCount() == kPoints)
                loop.quit();
        });
        check.start(1);
        loop.exec();
        const double done = clock.nsecsElapsed() / 1e6;
        app->record(false);
        firstRow = std::max(firstRow, first);
        full = std::max(full, done);
        maxEvent = std::max(maxEvent, app->maxEventMs);
        maxPaint = std::max(maxPaint, app->maxPaintMs);
        maxEventCpu = std::max(maxEventCpu, app->maxEventCpuMs);
        maxPaintCpu = std::max(maxPaintCpu, app->maxPaintCpuMs);
        paints += app->paints;
        state.SetIterationTime(done / 1000.0);
    }
    state.counters["first_row_ms"] = firstRow;
    state.counters["table_full_ms"] = full;
    state.counters["max_event_ms"] = maxEvent;
    state.counters["max_paint_ms"] = maxPaint;
    state.counters["max_event_cpu_ms"] = maxEventCpu;
    state.counters["max_paint_cpu_ms"] = maxPaintCpu;
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReviewWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatform();
    TimingApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
