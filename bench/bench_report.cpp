// SPDX-License-Identifier: GPL-3.0-or-later
// The report pages: one 1680 x 2376 page image drawn and saved as PNG (the Word export's pages and
// `report --images`), its PNG share, and a PDF of 100 models at 1 x 1 (`report --pdf`). The models
// are the sample bolt site's four (2048 samples at 500 kHz), repeated.
#include "base/Fonts.h"
#include "report/ReportModelLoader.h"
#include "report/ReportPdf.h"
#include "report/ZelReportRenderer.h"
#include "samplegen/SampleSite.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Borrowed pointer to the QTemporaryDir that lives in main. It is set before the benchmarks run,
// and the two that write files use it without a null check.
QTemporaryDir* g_dir = nullptr;
// Filled once by the second loadFile call in main, which exits when it stays empty. That keeps i %
// count() in repeated() from dividing by zero.
ReportData g_site;

// Cycles through the loaded models until count entries are reached. With four models, a count of 6
// takes 0, 1, 2, 3, 0, 1. Records and waves use the same index, so each record keeps its own wave.
ReportData repeated(int count)
{
    ReportData d = g_site;
    d.records.clear();
    d.waves.clear();
    for (int i = 0; i < count; ++i) {
        d.records << g_site.records.at(i % g_site.count());
        d.waves << g_site.waves.at(i % g_site.count());
    }
    return d;
}

ZelReportRenderer renderer(int models)
{
    ZelReportRenderer r;
    r.setReportData(repeated(models));
    return r;
}

void BM_PageImageDraw(benchmark::State& state)
{
    // Setup stays ahead of the loop, because only the loop body is timed.
    ZelReportRenderer r = renderer(1);
    QImage img;
    for (auto _ : state) {
        r.startPass();
        r.renderPageImage(img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PageImageDraw)->Unit(benchmark::kMillisecond);

void BM_PageImagePng(benchmark::State& state)
{
    ZelReportRenderer r = renderer(1);
    QImage img;
    // Drawn once, untimed, so that the loop measures the encoding alone.
    r.renderPageImage(img);
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = ZelReportRenderer::encodePng(img).size();
    state.counters["KB"] = double(bytes) / 1024;
}
BENCHMARK(BM_PageImagePng)->Unit(benchmark::kMillisecond);

// What stock Qt does with the same page: RGB, default zlib level.
void BM_PageImagePngStockRgb(benchmark::State& state)
{
    ZelReportRenderer r = renderer(1);
    QImage img;
    r.renderPageImage(img);
    qint64 bytes = 0;
    for (auto _ : state) {
        // A fresh array per iteration, so out.size() is the size of one PNG.
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        bytes = out.size();
    }
    state.counters["KB"] = double(bytes) / 1024;
}
BENCHMARK(BM_PageImagePngStockRgb)->Unit(benchmark::kMillisecond);

// The whole page image: drawn, encoded, written into tmpImages.
void BM_PageImageDrawAndSave(benchmark::State& state)
{
    ZelReportRenderer r = renderer(1);
    r.setOutputFile(g_dir->filePath(QStringLiteral("bench.docx")));
    for (auto _ : state) {
        // Each iteration starts again from page 1 with the images cleared, so no pass depends on
        // the one before.
        r.startPass();
        r.setPageNo(1);
        r.clearImages();
        if (!r.renderPageImage())
            state.SkipWithError("page image not written");
    }
}
BENCHMARK(BM_PageImageDrawAndSave)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state)
{
    ZelReportRenderer r = renderer(int(state.range(0)));
    const QString path = g_dir->filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        if (!ReportPdf::write(r, path))
            state.SkipWithError("PDF not written");
    }
    // Read after the loop: every iteration writes the same path, so this is the size of the last
    // PDF.
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_Pdf)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication constructor, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installCjkFontSubstitutes();
    // Points QStandardPaths at its test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    g_dir = &dir;
    const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
    if (!site.write(dir.path()))
        return 1;
    const QString project
        = dir.filePath(site.name + QStringLiteral("/") + site.name + QStringLiteral(".abp"));
    QStringList names;
    ReportData probe;
    // Two loads: the first is used only to collect the model names, the second reads those models
    // into g_site.
    if (!ReportModelLoader::loadFile(project, {}, false, probe, nullptr, &names)
        || !ReportModelLoader::loadFile(project, names, true, g_site) || g_site.isEmpty())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
