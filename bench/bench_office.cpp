// SPDX-License-Identifier: GPL-3.0-or-later
// The Office exports. Goals: the Word export of 500 models at 1 x 1 (500 pages drawn and PNG-encoded
// on the pool, zipped into the document from memory and saved) under 5 s on two cores with a peak
// under 200 MiB; the Excel export of 512 models under 0.5 s; a workbook of one cell in column IV of
// each of 100 000 rows read in bounded memory. Run with two cores, as on the slowest site laptop:
//   taskset -c 0,1 build/bench/bench/bench_office
// The counters give where the Word export spends its time: draw and encode are thread time summed
// over the drawing threads (argument: their number, 0 the default: one per usable CPU), document
// is building and saving the package; peak_MiB is the process's peak resident memory during the run.
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/XlsxReader.h"
#include "report/ZelExcelOperation.h"
#include "report/ZelWordOperation.h"

#include "base/Fonts.h"
#include "samplegen/SampleSite.h"

#include "WorkbookBytes.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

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

// The process's peak resident memory from now on: the kernel's high-water mark reset, read back later.
void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double peakMemoryMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void BM_WordExport(benchmark::State& state)
{
    const int models = int(state.range(0));
    ZelWordOperation word;
    word.setDrawThreads(int(state.range(1)));
    ReportParams params = ReportParams::defaults();
    params.block = sample().block;
    int last = -1;
    QObject::connect(&word, &ZelWordOperation::progressPrompt, [&](int p) { last = p; });
    double draw = 0, encode = 0, document = 0, peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        word.setParams(params);
        word.setModelList(cycled(sample().records, models));
        word.setWaveList(cycled(sample().waves, models));
        word.setOutputFile(workDir().filePath(QStringLiteral("out/report.docx")), true);
        word.createPuxWordDoWorker();
        if (last != 1)
            state.SkipWithError("the Word export failed");
        draw += word.lastTimes().dDraw;
        encode += word.lastTimes().dEncode;
        document += word.lastTimes().dDocument;
        peak = std::max(peak, peakMemoryMiB());
    }
    const double n = double(state.iterations());
    state.counters["threads"] = word.drawThreads();
    state.counters["draw_ms"] = draw / n;
    state.counters["encode_ms"] = encode / n;
    state.counters["document_ms"] = document / n;
    state.counters["peak_MiB"] = peak;
    state.counters["docx_MB"] = QFileInfo(workDir().filePath(QStringLiteral("out/report.docx"))).size() / 1e6;
}
BENCHMARK(BM_WordExport)
    ->Args({100, 2})
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// One cell in column IV of each of 100 000 rows (490 KB on disk as the client would save it): as
// dense rows this took 1 GB.
void BM_ReadSparseWorkbook(benchmark::State& state)
{
    static const QByteArray book = workbookbytes::columnIvWorkbook(XlsxReader::kMaxRows);
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        XlsxReader reader;
        if (!reader.readBytes(book) || reader.cellCount() != XlsxReader::kMaxRows)
            state.SkipWithError("the workbook was not read");
        peak = std::max(peak, peakMemoryMiB());
    }
    state.counters["book_KB"] = book.size() / 1024.0;
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_ReadSparseWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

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
