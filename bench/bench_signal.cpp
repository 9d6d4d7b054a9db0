// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis routines at m = 8192, as every repaint of the analysis page runs them. The wave is
// the one bench/peers/signal_peers.py builds for numpy and scipy, so the figures compare.
#include "signal/ButterworthFilter.h"
#include "signal/ReflectionExtraction.h"
#include "signal/SignalRoutines.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kM = 8192;
constexpr double kFs = 500000.0;

// A bolt echo: a decaying 6 kHz shot from sample 60, a weaker echo from sample 3000, a little
// 60 kHz ripple; integer samples as the wave block holds them.
std::vector<double> boltWave()
{
    std::vector<double> x(kM);
    for (int i = 0; i < kM; ++i) {
        double v = 25.0 * std::sin(2.0 * M_PI * 60000.0 * i / kFs);
        for (const auto& [start, amp] : {std::pair<int, double>{60, 1500.0}, {3000, 400.0}})
            if (i >= start) {
                const double t = (i - start) / kFs;
                v += amp * std::sin(2.0 * M_PI * 6000.0 * t) * std::exp(-t / 0.0006);
            }
        x[size_t(i)] = std::trunc(v);
    }
    return x;
}

SignalParams params()
{
    SignalParams p;
    p.dSampleFreq = kFs;
    p.nSampleCount = kM;
    return p;
}

// Routines log their return code on every call; a repaint does not print, so neither do we.
void quiet()
{
    QLoggingCategory::setFilterRules(QStringLiteral("halvix.signal.debug=false"));
}

void BM_PowerSpectrum(benchmark::State& state)
{
    quiet();
    const std::vector<double> x = boltWave();
    std::vector<double> out(kM, 0.0);
    const SignalParams p = params();
    for (auto _ : state) {
        calcPowerSpectrum(p, x.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PowerSpectrum)->Unit(benchmark::kMicrosecond);

// mode 1 with both cut-offs: band pass; -1 upper: high pass; -1 lower: low pass; mode 2: band stop.
void BM_Filter(benchmark::State& state)
{
    quiet();
    const std::vector<double> x = boltWave();
    std::vector<double> out(kM, 0.0);
    SignalParams p = params();
    p.nAnalysisMode = 102;
    p.nFilterMode = state.range(0) == 3 ? 2 : 1;
    p.nFreqLow = state.range(0) == 2 ? -1 : 2500;
    p.nFreqHigh = state.range(0) == 1 ? -1 : 6000;
    static const char* const names[] = {"band pass", "high pass", "low pass", "band stop"};
    state.SetLabel(names[state.range(0)]);
    for (auto _ : state) {
        runDigitalFilter(p, x.data(), out.data()); // design included
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Filter)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The band pass of BM_Filter/0 in its two halves, as the peers are timed too: the design alone,
// and the filter run with the design done once.
void BM_BandPassDesign(benchmark::State& state)
{
    std::vector<analysis::Biquad> sections;
    for (auto _ : state) {
        analysis::designButterworth(analysis::FilterKind::BandPass, 1, kFs, 2500.0, 6000.0, sections);
        benchmark::DoNotOptimize(sections.data());
    }
}
BENCHMARK(BM_BandPassDesign)->Unit(benchmark::kMicrosecond);

void BM_BandPassRun(benchmark::State& state)
{
    const std::vector<double> x = boltWave();
    std::vector<double> out(kM, 0.0);
    std::vector<analysis::Biquad> sections;
    analysis::designButterworth(analysis::FilterKind::BandPass, 1, kFs, 2500.0, 6000.0, sections);
    for (auto _ : state) {
        analysis::runSections(sections, x.data(), kM, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BandPassRun)->Unit(benchmark::kMicrosecond);

void BM_Phase(benchmark::State& state)
{
    quiet();
    const std::vector<double> x = boltWave();
    std::vector<double> out(kM, 0.0);
    const SignalParams p = params();
    for (auto _ : state) {
        calcPhase(p, x.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Phase)->Unit(benchmark::kMicrosecond);

void BM_Differential(benchmark::State& state)
{
    const std::vector<double> x = boltWave();
    std::vector<double> out(kM, 0.0);
    const SignalParams p = params();
    for (auto _ : state) {
        calcDifferential(p, x.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Differential)->Unit(benchmark::kMicrosecond);

void BM_Integral(benchmark::State& state)
{
    const std::vector<double> x = boltWave();
    std::vector<double> out(kM, 0.0);
    const SignalParams p = params();
    for (auto _ : state) {
        calcIntegral(p, x.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Integral)->Unit(benchmark::kMicrosecond);

// Start lag 0 (mode 103) and 3 (mode 106, on the band-passed wave as the view feeds it).
void BM_ReflectionExtraction(benchmark::State& state)
{
    quiet();
    const std::vector<double> raw = boltWave();
    std::vector<double> x = raw;
    const int startLag = int(state.range(0));
    if (startLag == 3) {
        SignalParams p = params();
        p.nAnalysisMode = 106;
        std::fill(x.begin(), x.end(), 0.0);
        runDigitalFilter(p, raw.data(), x.data());
    }
    int lag = 0;
    for (auto _ : state) {
        lag = extractReflection(x.data(), kM, startLag);
        benchmark::DoNotOptimize(g_dReflectTrace);
    }
    state.counters["first_lag"] = lag;
}
BENCHMARK(BM_ReflectionExtraction)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// The worst cases: waves on which no lag, or only a late one, gives a peak, so the plain search
// runs towards lag m. Arg: 0 a flat wave (5 everywhere), 1 an all-zero one, 2 a record zero-filled
// after its first 60 samples, 3 the bolt wave clipped (gain 40, held at +-32767), 4 the bolt wave
// held flat after sample 400 (a record cut short), 5 a steady sine in whole millivolts, 6 the
// same unrounded, 7 a straight ramp, 8 a square wave of two levels 1 mV apart and 20 samples long
// (a live pair every 20 samples, and no lag gives a peak); each as mode 103 (start lag 0) and mode
// 106 (start lag 3 on the band-passed wave, as the view feeds it).
std::vector<double> worstWave(int kind)
{
    std::vector<double> x = boltWave();
    for (int i = 0; i < kM; ++i) {
        double& v = x[size_t(i)];
        switch (kind) {
        case 0:
            v = 5.0;
            break;
        case 1:
            v = 0.0;
            break;
        case 2:
            v = i < 60 ? 100.0 * std::sin(i * 0.3) : 0.0;
            break;
        case 3:
            v = std::clamp(v * 40.0, -32767.0, 32767.0);
            break;
        case 4:
            v = i < 400 ? v : x[399];
            break;
        case 5:
            v = std::trunc(1000.0 * std::sin(i * 0.3));
            break;
        case 6:
            v = 1000.0 * std::sin(i * 0.3);
            break;
        case 7:
            v = i - 4000.0; // a straight ramp: a constant ratio at every lag, no flat pair
            break;
        default:
            v = (i / 20) % 2 ? 1001.0 : 1000.0;
            break;
        }
    }
    return x;
}

void BM_ReflectionWorstCase(benchmark::State& state)
{
    quiet();
    const int kind = int(state.range(0));
    const int startLag = int(state.range(1));
    const std::vector<double> raw = worstWave(kind);
    std::vector<double> x = raw;
    if (startLag == 3) {
        SignalParams p = params();
        p.nAnalysisMode = 106;
        std::fill(x.begin(), x.end(), 0.0);
        runDigitalFilter(p, raw.data(), x.data());
    }
    int lag = 0;
    for (auto _ : state) {
        lag = extractReflection(x.data(), kM, startLag);
        benchmark::DoNotOptimize(g_dReflectTrace);
    }
    state.counters["first_lag"] = lag;
}
BENCHMARK(BM_ReflectionWorstCase)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 3}})
    ->Unit(benchmark::kMillisecond);

// How the worst case grows with m: the straight ramp (mode 103) over its first m samples.
void BM_ReflectionRampGrowth(benchmark::State& state)
{
    quiet();
    const std::vector<double> x = worstWave(7);
    const int m = int(state.range(0));
    for (auto _ : state) {
        extractReflection(x.data(), m, 0);
        benchmark::DoNotOptimize(g_dReflectTrace);
    }
    state.SetComplexityN(m);
}
BENCHMARK(BM_ReflectionRampGrowth)
    ->RangeMultiplier(2)
    ->Range(1024, kM)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
