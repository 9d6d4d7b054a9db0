// SPDX-License-Identifier: GPL-3.0-or-later
// The Office exports. Goals: the Word export of 100 models at 1 x 1 (100 pages drawn, PNG-encoded,
// written to "tmpImages", read into the document, zipped and saved, the images removed) under 3 s
// on two cores; the Excel export of 512 models under 0.5 s. Run with two cores, as on the slowest
// site laptop:  taskset -c 0,1 build/bench/bench/bench_office
// The counters give where the Word export spends its time: draw and encode are thread time summed
// over the two drawing threads, document is reading the images, zipping and saving.
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/ZelExcelOperation.h"
#include "report/ZelWordOperation.h"

#include "base/Fonts.h"
#include "samplegen/SampleSite.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The sample bolt site's four models, cycled to n.
const ReportData& sample()
{
    static const ReportData data = [] {
        const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        site.write(workDir().path());
        const QString project
            = workDir().filePath(site.name + QLatin1Char('/') + site.name + QStringLiteral(".abp"));
        ReportData d;
        QStringList names;
        ReportModelLoader::loadFile(project, {}, false, d, nullptr, &names);
        ReportModelLoader::loadFile(project, names, true, d);
        return d;
    }();
    return data;
}

template <typename T> QVector<T> cycled(const QVector<T>& v, int n)
{
    QVector<T> out;
    for (int i = 0; i < n; ++i)
        out << v[i % v.size()];
    return out;
}

void BM_WordExport100(benchmark::State& state)
{
    ZelWordOperation word;
    word.setDrawThreads(int(state.range(0)));
    ReportParams params = ReportParams::defaults();
    params.block = sample().block;
    int last = -1;
    QObject::connect(&word, &ZelWordOperation::progressPrompt, [&](int p) { last = p; });
    double draw = 0, encode = 0, document = 0;
    for (auto _ : state) {
        word.setParams(params);
        word.setModelList(cycled(sample().records, 100));
        word.setWaveList(cycled(sample().waves, 100));
        word.setOutputFile(workDir().filePath(QStringLiteral("out/report.docx")), true);
        word.createPuxWordDoWorker();
        if (last != 1)
            state.SkipWithError("the Word export failed");
        draw += word.lastTimes().dDraw;
        encode += word.lastTimes().dEncode;
        document += word.lastTimes().dDocument;
    }
    const double n = double(state.iterations());
    state.counters["draw_ms"] = draw / n;
    state.counters["encode_ms"] = encode / n;
    state.counters["document_ms"] = document / n;
    state.counters["docx_MB"] = QFileInfo(workDir().filePath(QStringLiteral("out/report.docx"))).size() / 1e6;
}
BENCHMARK(BM_WordExport100)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ExcelExport512(benchmark::State& state)
{
    ZelExcelOperation excel;
    int last = -1;
    QObject::connect(&excel, &ZelExcelOperation::progressPrompt, [&](int p) { last = p; });
    const QVector<ModelRecord> models = cycled(sample().records, 512);
    for (auto _ : state) {
        excel.setExcelHeader(excelresult::columnTitles());
        excel.setModelList(models);
        excel.setOutputFile(workDir().filePath(QStringLiteral("out/table.xlsx")));
        excel.createZelNewExcelDoWorker();
        if (last != 1)
            state.SkipWithError("the Excel export failed");
    }
}
BENCHMARK(BM_ExcelExport512)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installCjkFontSubstitutes();
    QDir().mkpath(workDir().filePath(QStringLiteral("out")));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
