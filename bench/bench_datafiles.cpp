// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the instrument's files: a full data file with its automatic marks (goal: median under
// 1 ms) and a project of 512 entries (goal: under 1 ms). The files are generated once into a
// temporary folder and read from there (warm page cache, as when the user clicks through points).
#include "datafiles/ProjectFile.h"
#include "datafiles/TestDataFile.h"
#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleProject.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QTemporaryDir& tmp()
{
    static QTemporaryDir dir;
    return dir;
}

QString fullDataFile(bool newLayout)
{
    const QString path
        = tmp().filePath(newLayout ? QStringLiteral("full-new.abd") : QStringLiteral("full-old.abd"));
    samplegen::SampleDataFile gen;
    gen.newLayout = newLayout;
    gen.sampleNum = 8192;
    gen.designLen = 20000;
    gen.freeLen = 6000;
    if (!gen.write(path))
        std::abort();
    return path;
}

void BM_ReadDataFile6x8192(benchmark::State& state)
{
    const QString path = fullDataFile(state.range(0) != 0);
    TestDataFile file;
    for (auto _ : state) {
        const FileResult r = file.read(path);
        if (!r.ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.autoMarks().data());
        file.releaseBlocks();
    }
    state.SetLabel(state.range(0) ? "new layout" : "old layout");
}
BENCHMARK(BM_ReadDataFile6x8192)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_ReadProject512(benchmark::State& state)
{
    const QString path = tmp().filePath(QStringLiteral("p512.abp"));
    samplegen::SampleProject gen;
    for (int i = 0; i < 512; ++i)
        gen.testPoints.append(QStringLiteral("锚杆%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    if (!gen.write(path))
        std::abort();
    for (auto _ : state) {
        ProjectFile project;
        const FileResult r = project.read(path);
        if (!r.ok() || project.testedNum() != 512)
            state.SkipWithError("read failed");
        // The panel's lists are part of opening a project.
        benchmark::DoNotOptimize(project.testPointNames());
        benchmark::DoNotOptimize(project.modelNames());
    }
}
BENCHMARK(BM_ReadProject512)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
