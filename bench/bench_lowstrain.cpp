// SPDX-License-Identifier: GPL-3.0-or-later
// A low-strain pile of 16 blows x 8192 samples (10 us) on the offscreen platform: processed as the
// header asks (band-pass, onsets, blow check, exponential amplification, average), drawn as the
// pile page shows it in the window (the average over the 16 blows on top, the rows below), and
// both together, which is what a new pile, a dragged toe or a changed switch costs. Goal: the
// whole within a frame, 16 ms. Also a pile page drawn into a PDF, for the record.
#include "lowstrain/VynFile.h"
#include "lowstrain/VynPileTrace.h"
#include "lowstrain/VynReportPdf.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "samplegen/SampleVynFile.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBlows = 16;
constexpr int kSamples = 8192;

const VynFile& pile()
{
    static const VynFile file = [] {
        samplegen::SampleVynFile gen;
        gen.sampleNum = kSamples;
        gen.sampleInterval = 10;
        gen.recordIndex = kBlows - 1;
        gen.pileLength = 30;
        gen.ampPosition = 240;
        gen.deviatingBlow = 5;
        QByteArray bytes = gen.toBytes();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        VynFile f;
        if (!f.read(buffer) || f.records().size() != kBlows)
            qFatal("cannot read the generated pile");
        return f;
    }();
    return file;
}

VynSiteSettings site(bool average)
{
    VynSiteSettings s;
    s.bAverage = average;
    return s;
}

// Arg: averaging off (0) or on (1).
void BM_ProcessPile(benchmark::State& state)
{
    const VynSiteSettings s = site(state.range(0) != 0);
    for (auto _ : state) {
        const VynPileTrace t
            = VynPileTrace::make(QStringLiteral("P01.vyn"), pile().header(), pile().records(), s, {});
        benchmark::DoNotOptimize(t.processed.blows.constData());
    }
}
BENCHMARK(BM_ProcessPile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pile's views as the window holds them, about 1300 x 760 in a 1600 x 900 window: the top
// view, the bar and the three rows that show.
struct Views {
    ShowVynDataWidget view;
    explicit Views(bool average, bool depth)
    {
        for (const QByteArray& r : pile().records())
            view.appendRecord(r);
        view.setHeader(pile().header(), QStringLiteral("P01.vyn"));
        view.setSite(site(average), {}, 1);
        view.setDepthAxis(depth);
        view.resize(1300, 760);
        view.show();
        view.refresh();
        QApplication::processEvents(); // the rows' layout, as the window's event loop runs it
    }
};

// Args: averaging, depth axis.
void BM_DrawPile(benchmark::State& state)
{
    Views v(state.range(0) != 0, state.range(1) != 0);
    QImage img(v.view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        v.view.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_DrawPile)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Processed and drawn: what the window does for a new pile or a change of its processing.
void BM_ProcessAndDrawPile(benchmark::State& state)
{
    Views v(state.range(0) != 0, true);
    QImage img(v.view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        v.view.refresh();
        v.view.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_ProcessAndDrawPile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One pile page written as a PDF into memory (every sample of the average as a vector path).
void BM_PilePagePdf(benchmark::State& state)
{
    const VynPileTrace t
        = VynPileTrace::make(QStringLiteral("P01.vyn"), pile().header(), pile().records(), site(true), {});
    const QString path
        = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/bench_pile.pdf");
    for (auto _ : state) {
        if (!VynReportPdf::write({t}, path))
            state.SkipWithError("cannot write the PDF");
    }
    QFile::remove(path);
}
BENCHMARK(BM_PilePagePdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
