// SPDX-License-Identifier: GPL-3.0-or-later
// Model management on project files. Goals: deleting one model from a project of 512 models of 8192
// samples (about 34 MB) within 3 times a `cp` of that file on the same disk, both measured here in
// one run; saving a model under 5 ms whatever the size of the project; a report's 512 models read
// back under 5 ms. The files live in a folder
// under the current directory (or HALVIX_BENCH_DIR), so that cp and the compaction use one disk.
#include "BenchMain.h"
#include "ManagementFixture.h"
#include "project/ModelManager.h"
#include "report/ReportModelLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir(qEnvironmentVariable("HALVIX_BENCH_DIR", QDir::currentPath())
        + QStringLiteral("/bench_project_XXXXXX"));
    return dir;
}

// A project of `models` models of n samples, written once per size.
QString masterProject(int models, int n)
{
    const QString path = workDir().filePath(QStringLiteral("master_%1_%2.abp").arg(models).arg(n));
    if (QFile::exists(path))
        return path;
    QStringList names;
    QVector<fixture::Model> blocks;
    for (int i = 0; i < qMax(models, 1); ++i)
        names << QStringLiteral("k%1").arg(i);
    for (int i = 0; i < models; ++i)
        blocks.append(fixture::makeModel(names[i], n, i));
    fixture::writeFile(path, fixture::projectBytes(names, blocks));
    return path;
}

// Every timed run starts with nothing of ours waiting to be written: the fresh copy that one
// prepares would otherwise be written back while the next is timed.
bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    const bool ok = QFile::copy(from, to);
    ::sync();
    return ok;
}

int runCp(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    char* argv[] = {
        const_cast<char*>("cp"), const_cast<char*>(a.constData()), const_cast<char*>(b.constData()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// One timed cp of from onto a fresh to, with nothing of ours waiting to be written.
void timedCp(benchmark::State& state, const QString& from, const QString& to)
{
    state.PauseTiming();
    QFile::remove(to);
    ::sync();
    state.ResumeTiming();
    if (runCp(from, to) != 0)
        state.SkipWithError("cp failed");
}

void BM_CpProject(benchmark::State& state)
{
    const QString master = masterProject(512, kMaxSamples);
    const QString copy = workDir().filePath("cp.abp");
    for (auto _ : state)
        timedCp(state, master, copy);
    state.counters["MB"] = double(QFileInfo(master).size()) / 1e6;
}

// cp, then the copy pushed to the disk: what a compaction that may not lose the project must pay.
void BM_CpProjectAndSync(benchmark::State& state)
{
    const QString master = masterProject(512, kMaxSamples);
    const QString copy = workDir().filePath("cp.abp");
    for (auto _ : state) {
        timedCp(state, master, copy);
        const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY);
        ::fdatasync(fd);
        ::close(fd);
    }
}

// The compaction's own work, without waiting for the disk: what compares with a plain cp.
class UnsyncedIo : public ProjectIo {
public:
    void startWriteBack(QFileDevice&, qint64, qint64) override { }
    bool sync(QFileDevice& file) override { return file.flush(); }
    bool replace(const QString& from, const QString& to) override
    {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    }
};

void BM_DeleteOneModel(benchmark::State& state)
{
    const QString master = masterProject(512, kMaxSamples);
    const QString work = workDir().filePath("delete.abp");
    UnsyncedIo unsynced;
    ProjectIo& io = state.range(0) ? ProjectIo::system() : unsynced;
    for (auto _ : state) {
        state.PauseTiming();
        copyFile(master, work);
        state.ResumeTiming();
        const auto r = ModelManager(work, io).deleteModels({QStringLiteral("k255")});
        if (!r.status.ok())
            state.SkipWithError(qPrintable(r.status.message()));
    }
}

// Saving the model of a test point again (in place) and for the first time (appended), in projects
// holding 0, 64 and 512 models of 8192 samples.
void BM_SaveModel(benchmark::State& state)
{
    const int models = int(state.range(0));
    const bool append = state.range(1) != 0;
    const QString master = masterProject(models, kMaxSamples);
    const QString work = workDir().filePath("save.abp");
    copyFile(master, work);
    const qint64 size = QFileInfo(work).size();
    // In place: the model of k0 exists when there are models; appended: k0's entry is cleared
    // before every save.
    fixture::Model m = fixture::makeModel(QStringLiteral("k0"), kMaxSamples, 99);
    const WaveBlock wave = fixture::waveOf(m);
    const TestPointEntry k0 = fixture::entry(QStringLiteral("k0"));
    const QByteArray freshEntry(reinterpret_cast<const char*>(&k0), sizeof k0);
    ModelManager manager(work);
    for (auto _ : state) {
        if (append || models == 0) {
            state.PauseTiming();
            QFile f(work);
            f.open(QIODevice::ReadWrite);
            f.resize(size);
            f.seek(1050);
            f.write(freshEntry);
            f.close();
            state.ResumeTiming();
        }
        const auto r = manager.saveModelBlock(m.name, m.record, &wave);
        if (!r.status.ok())
            state.SkipWithError(qPrintable(r.status.message()));
    }
    state.counters["MB"] = double(size) / 1e6;
}

// A report's models read back (ReportModelLoader: the project read once, each model looked up once
// by name): 512 models of 2048 samples, with and without their waves (the Excel export takes the
// records only). Goal: under 5 ms.
void BM_LoadModels(benchmark::State& state)
{
    const QString master = masterProject(512, 2048);
    ReportData probe;
    QStringList names;
    ReportModelLoader::loadFile(master, {}, false, probe, nullptr, &names);
    for (auto _ : state) {
        ReportData data;
        if (!ReportModelLoader::loadFile(master, names, state.range(0) != 0, data) || data.count() != 512)
            state.SkipWithError("models not read");
        benchmark::DoNotOptimize(data.records.constData());
    }
}

} // namespace

BENCHMARK(BM_LoadModels)->ArgName("waves")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_CpProjectAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_DeleteOneModel)
    ->ArgName("synced")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_SaveModel)
    ->ArgsProduct({{0, 64, 512}, {0, 1}})
    ->ArgNames({"models", "append"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
