// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the wave views on the offscreen platform: one 1600 x 300 row of the wave list, the
// whole list of six, and the analysis result view in each mode, all at 8192 samples. Each
// iteration renders the widget into an image, which runs its paintEvent exactly as a repaint does.
#include "base/SettingsStore.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int kW = 1600;
constexpr int kH = 300;
constexpr int kN = 8192;
constexpr double kFs = 500000.0;

// A bolt echo: a decaying 6 kHz shot from sample 60, weaker echoes from 1500 and 3000, a little
// 60 kHz ripple, in millivolts.
SharedWaveBlock boltWave(double gain = 1.0)
{
    SharedWaveBlock b = makeWaveBlock();
    for (int i = 0; i < kN; ++i) {
        double v = 25.0 * std::sin(2.0 * M_PI * 60000.0 * i / kFs);
        for (const auto& [start, amp] : {std::pair<int, double>{60, 1500.0}, {1500, -500.0}, {3000, 400.0}}) {
            if (i >= start) {
                const double t = (i - start) / kFs;
                v += amp * std::sin(2.0 * M_PI * 6000.0 * t) * std::exp(-t / 0.0006);
            }
        }
        b->values[i] = int(std::trunc(v * gain));
    }
    b->values[kN + 1] = int(kFs);
    return b;
}

ModelRecord boltRecord()
{
    ModelRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.nSampleNum = kN;
    rec.nSampleRate = std::uint32_t(kFs);
    rec.nConcreteSegV = 4700;
    rec.nHeadPos = 60;
    rec.nFreePos = 1500;
    rec.nTailPos = 3000;
    rec.nTubePos = 1500;
    rec.fYScale = 1.0f;
    rec.dStretch = 1.0;
    return rec;
}

// Settings as the window leaves them for these views.
SettingsStore* settings(int fillMode, bool gray)
{
    SettingsStore* st = SettingsStore::instance();
    st->setDefaults();
    st->nFillMode = fillMode;
    st->bGrayMode = gray;
    st->bMarksFromModel = true;
    st->nSampleCount = kN;
    st->dSampleFreq = kFs;
    return st;
}

void renderLoop(benchmark::State& state, QWidget& w)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        w.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}

// Arg: fill mode 0..3, or 4 for the grey image.
void BM_Row(benchmark::State& state)
{
    const int arg = int(state.range(0));
    settings(arg == 4 ? 0 : arg, arg == 4);
    ZelSingleWaveWidget row;
    row.setRole(0);
    row.setIndex(2);
    row.setFocused(true);
    row.setParams(boltRecord());
    row.setWaveData(boltWave());
    row.resize(kW, kH);
    row.show();
    renderLoop(state, row);
}
BENCHMARK(BM_Row)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_List(benchmark::State& state)
{
    const int arg = int(state.range(0));
    settings(arg == 4 ? 0 : arg, arg == 4);
    ZelWaveListWidget list;
    list.setParams(boltRecord());
    for (int i = 0; i < kMaxWaves; ++i)
        list.setWaveData(boltWave(1.0 - 0.05 * i), i);
    list.resize(kW, kMaxWaves * kH + (kMaxWaves - 1) * 2);
    list.show();
    renderLoop(state, list);
}
BENCHMARK(BM_List)->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// Arg: analysis mode 100..106.
void BM_Analysis(benchmark::State& state)
{
    SettingsStore* st = settings(0, false);
    st->nAnalysisMode = int(state.range(0));
    ZelSingleWaveWidget view;
    view.setRole(2);
    view.setParams(boltRecord());
    view.setWaveData(boltWave());
    view.resize(kW, kH);
    view.show();
    renderLoop(state, view);
}
BENCHMARK(BM_Analysis)->DenseRange(100, 106)->Unit(benchmark::kMillisecond);

// The reflection modes on the waves where the lag search has the most to do: args mode (103,
// 106), wave (0 flat at 5 mV, 1 all zero, 2 zero-filled after 60 samples, 3 a straight ramp,
// whose search takes several paints' slices), and 1 for a search
// at every paint (the store's count alternates between 8192 and 8191, so the view's kept traces
// never match) or 0 for plain repaints of an unchanged view.
void BM_AnalysisWorstCase(benchmark::State& state)
{
    SettingsStore* st = settings(0, false);
    st->nAnalysisMode = int(state.range(0));
    SharedWaveBlock b = makeWaveBlock();
    for (int i = 0; i < kN; ++i) {
        switch (state.range(1)) {
        case 0:
            b->values[i] = 5;
            break;
        case 1:
            b->values[i] = 0;
            break;
        case 2:
            b->values[i] = i < 60 ? int(100 * std::sin(i * 0.3)) : 0;
            break;
        default:
            b->values[i] = i - 4000; // a ramp: the whole plain search, spread over paints
            break;
        }
    }
    b->values[kN + 1] = int(kFs);
    const bool search = state.range(2) != 0;
    ZelSingleWaveWidget view;
    view.setRole(2);
    view.setParams(boltRecord());
    view.setWaveData(b);
    view.resize(kW, kH);
    view.show();
    QImage img(view.size(), QImage::Format_ARGB32_Premultiplied);
    int flip = 0;
    for (auto _ : state) {
        if (search)
            st->nSampleCount = kN - (flip++ & 1);
        view.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_AnalysisWorstCase)
    ->ArgsProduct({{103, 106}, {0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("halvix.signal.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
