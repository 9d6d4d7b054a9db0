// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic reading on the labelled set of halvix_samplegen (`halvix-samplegen reading` writes
// the same set as files): how often it finds the bottom, the ratio, the length and `short` on the
// points whose echo stands clear of the noise, how often it declines where the echo is buried, and
// how often it gives a wrong bottom; beside it the same figures for the automatic tail mark of the
// data file reader (head + the design length's travel time). Then the speed: one test point of
// 6 x 8192 samples, and a site of 512 points read on 4 threads.
//
//   bench_reading [--seed S] [--points-csv FILE] [google benchmark options]
//
// --seed draws another set (the figures are for the default seed 23, the set halvix-samplegen
// reading writes); --points-csv writes one line per point (truth beside the proposal).
#include "datafiles/TestDataFile.h"
#include "evaluation/AutoReading.h"
#include "evaluation/SegmentLengths.h"
#include "samplegen/SampleReadingSet.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

std::uint32_t g_seed = samplegen::ReadingSetOptions().seed; // the set drawn

constexpr double kClearSnr = 12.0;
constexpr double kBuriedSnr = 2.0;

std::unique_ptr<TestDataFile> readPoint(const samplegen::ReadingPoint& p)
{
    QByteArray bytes = p.data.toBytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto file = std::make_unique<TestDataFile>();
    if (!file->read(buffer))
        std::abort();
    return file;
}

// What one method gave for a point, in the samples of one of its waves.
struct Answer {
    int wave = 0;
    std::optional<int> bottom;
    std::optional<double> ratio;
    std::optional<float> measured;
    std::optional<bool> isShort;
};

Answer ours(const TestDataFile& data)
{
    const ReadingProposal p = readTestPoint(data);
    return {p.wave, p.bottom, p.ratio, p.measuredLength, p.isShort};
}

// The data file reader's automatic marks: the record keeps the last wave's.
Answer designRule(const TestDataFile& data)
{
    Answer a;
    a.wave = data.waveCount() - 1;
    const ModelRecord& rec = data.record();
    a.bottom = rec.nTailPos;
    ModelRecord r = rec;
    r.nFreeSegV = readingV1(data, {});
    r.nConcreteSegV = readingV2(data, {});
    a.measured = computeSegmentLengths(r).fMeasured;
    a.isShort = *a.measured < 0.95 * double(std::uint32_t(rec.nDesignLen)) * 0.001;
    return a;
}

struct Score {
    int clear = 0, clearBottom = 0, clearRatio = 0, clearLength = 0, clearShort = 0, clearAll = 0;
    int clearGiven = 0;
    int buried = 0, buriedNone = 0;
    int all = 0, wrong = 0, given = 0;
    int shortClear = 0, shortClearBottom = 0;
};

bool bottomRight(const Answer& a, const samplegen::ReadingTruth& t)
{
    if (!a.bottom)
        return false;
    const double truth = t.bottom[a.wave];
    const double delay = truth - t.head[a.wave];
    return std::abs(*a.bottom - truth) <= 0.02 * delay;
}

bool ratioRight(const Answer& a, const samplegen::ReadingTruth& t)
{
    return a.ratio && std::abs(*a.ratio - t.ratio) <= std::max(0.25 * t.ratio, 0.03);
}

bool lengthRight(const Answer& a, const samplegen::ReadingTruth& t)
{
    return a.measured && std::abs(double(*a.measured) - t.trueLength) <= 0.03 * t.trueLength;
}

void add(Score& s, const Answer& a, const samplegen::ReadingTruth& t)
{
    ++s.all;
    const bool right = bottomRight(a, t);
    if (a.bottom) {
        ++s.given;
        if (!right)
            ++s.wrong;
    }
    if (t.echoSnr >= kClearSnr) {
        ++s.clear;
        const bool r = ratioRight(a, t), l = lengthRight(a, t), sh = a.isShort && *a.isShort == t.isShort;
        s.clearGiven += a.bottom.has_value();
        s.clearBottom += right;
        s.clearRatio += r;
        s.clearLength += l;
        s.clearShort += sh;
        s.clearAll += right && r && l && sh;
        if (t.isShort) {
            ++s.shortClear;
            s.shortClearBottom += right;
        }
    } else if (t.echoSnr < kBuriedSnr) {
        ++s.buried;
        s.buriedNone += !a.bottom.has_value();
    }
}

QString share(int part, int whole)
{
    return QStringLiteral("%1/%2 (%3 %)")
        .arg(part)
        .arg(whole)
        .arg(whole ? 100.0 * part / whole : 0.0, 0, 'f', 1);
}

void printFigures(const Score& o, const Score& d)
{
    auto row = [](const char* what, const QString& a, const QString& b, const char* goal) {
        std::printf("  %-44s %-22s %-22s %s\n", what, qPrintable(a), qPrintable(b), goal);
    };
    std::printf("\nAutomatic reading on the labelled set of seed %u (%d points; clear: echo >= %.0f noise "
                "deviations, %d "
                "points; buried: < %.0f, %d points)\n\n",
        unsigned(g_seed), o.all, kClearSnr, o.clear, kBuriedSnr, o.buried);
    std::printf("  %-44s %-22s %-22s %s\n", "", "automatic reading", "design-length rule", "goal");
    row("clear: bottom within 2 % of the delay", share(o.clearBottom, o.clear), share(d.clearBottom, d.clear),
        ">= 97 %");
    row("clear: ratio within 25 % (or 0.03)", share(o.clearRatio, o.clear), QStringLiteral("no ratio"),
        "(with the bottom)");
    row("clear: measured length within 3 %", share(o.clearLength, o.clear), share(d.clearLength, d.clear),
        "(with the bottom)");
    row("clear: short right", share(o.clearShort, o.clear), share(d.clearShort, d.clear), "every point");
    row("clear: all four right", share(o.clearAll, o.clear), QStringLiteral("(no ratio)"), ">= 97 %");
    row("clear and short: bottom within 2 %", share(o.shortClearBottom, o.shortClear),
        share(d.shortClearBottom, d.shortClear), "");
    row("buried: no bottom given", share(o.buriedNone, o.buried), share(d.buriedNone, d.buried), ">= 95 %");
    row("all: wrong bottom (given, off by > 2 %)", share(o.wrong, o.all), share(d.wrong, d.all), "<= 2 %");
    row("all: bottom given", share(o.given, o.all), share(d.given, d.all), "");
    std::printf("\n");
    std::fflush(stdout);
}

void writePointsCsv(const QString& path, const QVector<samplegen::ReadingPoint>& set)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write("name,echoSnr,isShort,strongVoid,clipped,voids,wave,trueHead,trueBottom,trueRatio,trueLength,"
            "bottom,ratio,measured,short,confidence,reason\n");
    for (const samplegen::ReadingPoint& p : set) {
        const auto data = readPoint(p);
        const ReadingProposal r = readTestPoint(*data);
        const samplegen::ReadingTruth& t = p.truth;
        auto opt = [](auto v) { return v ? QByteArray::number(double(*v), 'g', 8) : QByteArray(); };
        QString reason = r.reason;
        reason.replace(QLatin1Char(','), QLatin1Char(' '));
        f.write(t.name.toUtf8() + ',' + QByteArray::number(t.echoSnr) + ',' + QByteArray::number(t.isShort)
            + ',' + QByteArray::number(t.strongVoid) + ',' + QByteArray::number(t.clipped) + ','
            + QByteArray::number(t.voids) + ',' + QByteArray::number(r.wave) + ','
            + QByteArray::number(t.head[r.wave]) + ',' + QByteArray::number(t.bottom[r.wave]) + ','
            + QByteArray::number(t.ratio) + ',' + QByteArray::number(t.trueLength) + ',' + opt(r.bottom) + ','
            + opt(r.ratio) + ',' + opt(r.measuredLength) + ',' + opt(r.isShort) + ','
            + QByteArray::number(r.confidence) + ',' + reason.toUtf8() + '\n');
    }
}

const QVector<samplegen::ReadingPoint>& labelledSet()
{
    static const QVector<samplegen::ReadingPoint> set = [] {
        samplegen::ReadingSetOptions o;
        o.seed = g_seed;
        return samplegen::makeReadingSet(o);
    }();
    return set;
}

// A bolt of six blows of 8192 samples from the set's model: the speed figure's test point.
const TestDataFile& fullPoint()
{
    static const std::unique_ptr<TestDataFile> file = [] {
        samplegen::ReadingPointSpec s;
        s.sampleCount = 8192;
        s.blows = 6;
        s.designLength = 4.5;
        s.trueLength = 3.2;
        s.voids.append({1.5, 0.3, 0.2});
        s.ringGain = 0.08;
        s.driftShare = 0.02;
        s.noiseDb = 30.0;
        return readPoint(samplegen::makeReadingPoint(s));
    }();
    return *file;
}

void BM_ReadTestPoint6x8192(benchmark::State& state)
{
    const TestDataFile& data = fullPoint();
    for (auto _ : state) {
        const ReadingProposal p = readTestPoint(data);
        benchmark::DoNotOptimize(p.confidence);
    }
}
BENCHMARK(BM_ReadTestPoint6x8192)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A site of 512 points (the set's points over again) already read into memory, split over 4 worker
// threads, as a batch reading of a site does.
void BM_ReadSite512On4Threads(benchmark::State& state)
{
    static const std::vector<std::unique_ptr<TestDataFile>> site = [] {
        std::vector<std::unique_ptr<TestDataFile>> s;
        const auto& set = labelledSet();
        for (int i = 0; i < 512; ++i)
            s.push_back(readPoint(set[i % set.size()]));
        return s;
    }();
    const int threads = 4;
    for (auto _ : state) {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([t] {
                for (size_t i = size_t(t); i < site.size(); i += threads) {
                    const ReadingProposal p = readTestPoint(*site[i]);
                    benchmark::DoNotOptimize(p.confidence);
                }
            });
        for (std::thread& th : pool)
            th.join();
    }
}
BENCHMARK(BM_ReadSite512On4Threads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString pointsCsv;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--points-csv") == 0 && i + 1 < argc)
            pointsCsv = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            g_seed = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    Score o, d;
    for (const samplegen::ReadingPoint& p : labelledSet()) {
        const auto data = readPoint(p);
        add(o, ours(*data), p.truth);
        add(d, designRule(*data), p.truth);
    }
    printFigures(o, d);
    if (!pointsCsv.isEmpty())
        writePointsCsv(pointsCsv, labelledSet());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
