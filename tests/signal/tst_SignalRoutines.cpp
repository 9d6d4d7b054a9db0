// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SettingsStore.h"
#include "signal/ButterworthFilter.h"
#include "signal/Calculus.h"
#include "signal/ReflectionExtraction.h"
#include "signal/ReflectionKernels.h"
#include "signal/SignalRoutines.h"

#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {
// Fills output buffers before a call, so that an element nobody wrote can be recognised. 7.25 is
// exact in binary, which makes the plain == and != comparisons reliable.
constexpr double kSentinel = 7.25;

// A fading sine with a faster ripple on top, cut to whole numbers. It starts at 0 and stays below
// 940 in magnitude, so a test can make one sample stand out, as stepWithoutOnset() does with 5000.
std::vector<double> testWave(int n)
{
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[size_t(i)]
            = std::trunc(900.0 * std::sin(i * 0.05) * std::exp(-i / 2000.0) + 40.0 * std::sin(i * 0.9));
    return x;
}

// An index at or past the end gives true, since there is nothing left to check. A negative index
// would turn into a huge size_t and give true as well, so callers must pass 0 or more.
bool untouchedFrom(const std::vector<double>& v, int from)
{
    for (size_t i = size_t(from); i < v.size(); ++i)
        if (v[i] != kSentinel)
            return false;
    return true;
}
} // namespace

// Tests the signal routines at their limits: how many values they read and write, which filter
// they choose, and what they do with flat, empty or very short waves. Most tests fill the output
// with kSentinel, run a routine and check both the computed values and the untouched rest. The
// reflection tests work through global buffers: a step leaves its result in g_dWork and a search
// its traces in g_dReflectTrace, so results must be copied before the next call. Tests that change
// the SettingsStore set its defaults again at the end.
class tst_SignalRoutines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Turns off the debug messages of this logging category, which would otherwise bury the
        // test output.
        QLoggingCategory::setFilterRules(QStringLiteral("halvix.signal.debug=false"));
    }

    // The count is divided by the stretch, rounded down and held between 0 and the smaller of the
    // wave's length and 8192. So 1000 / 3 gives 333 and 1000 / 1024 gives 0, while 1000 / 0.5 =
    // 2000 is held at 1000. A stretch of 0 shows the whole wave, a negative or NaN stretch
    // nothing.
    void visibleCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("stretch");
        QTest::addColumn<int>("m");
        QTest::newRow("whole wave") << 8192 << 1.0 << 8192;
        QTest::newRow("stretch 2") << 8192 << 2.0 << 4096;
        QTest::newRow("floor") << 1000 << 3.0 << 333;
        QTest::newRow("largest stretch") << 1024 << 1024.0 << 1;
        QTest::newRow("below one value") << 1000 << 1024.0 << 0;
        QTest::newRow("more than 8192") << 10000 << 1.0 << 8192;
        QTest::newRow("stretch below 1 keeps to the wave") << 1000 << 0.5 << 1000;
        QTest::newRow("stretch 0") << 1000 << 0.0 << 1000;
        QTest::newRow("negative stretch") << 1000 << -1.0 << 0;
        QTest::newRow("stretch NaN") << 1000 << double(NAN) << 0;
        QTest::newRow("no samples") << 0 << 1.0 << 0;
        QTest::newRow("negative count") << -5 << 1.0 << 0;
    }
    void visibleCount()
    {
        QFETCH(int, count);
        QFETCH(double, stretch);
        QFETCH(int, m);
        SignalParams p;
        p.nSampleCount = count;
        p.dStretch = stretch;
        QCOMPARE(p.visibleCount(), m);
    }

    void routinesWriteOnlyTheVisibleValues()
    {
        // m = 1000 / 4 = 250: nothing past it is written, by any routine.
        SignalParams p;
        p.nSampleCount = 1000;
        p.dStretch = 4.0;
        const std::vector<double> x = testWave(1000);
        using Routine = void (*)(const SignalParams&, const double*, double*);
        // The array's type picks the overload that takes SignalParams. calcPowerSpectrum() returns
        // a status and fills fewer values, so it is tested apart from these.
        const Routine routines[] = {&calcPhase, &runDigitalFilter, &calcDifferential, &calcIntegral};
        for (Routine r : routines) {
            std::vector<double> out(1000, kSentinel);
            r(p, x.data(), out.data());
            // Without this check a routine that wrote nothing at all would pass the test for
            // untouched values.
            QVERIFY(out[0] != kSentinel);
            QVERIFY(untouchedFrom(out, 250));
        }
        std::vector<double> out(1000, kSentinel);
        QCOMPARE(calcPowerSpectrum(p, x.data(), out.data()), 0);
        // The spectrum has half as many values as the visible wave: 250 / 2 = 125.
        QVERIFY(untouchedFrom(out, 125));

        // Nothing to compute: the output stays as the caller left it.
        p.nSampleCount = 0;
        for (Routine r : routines) {
            std::vector<double> none(16, kSentinel);
            r(p, x.data(), none.data());
            QVERIFY(untouchedFrom(none, 0));
        }
        // With no samples the spectrum reports a status other than 0, whereas the other routines
        // return nothing and can only leave the output alone.
        QVERIFY(calcPowerSpectrum(p, x.data(), out.data()) != 0);
    }

    void routinesReadTheStore()
    {
        SettingsStore* store = SettingsStore::instance();
        store->nSampleCount = 64;
        store->dStretch = 2.0;
        store->dSampleFreq = 500000.0;
        const std::vector<double> x = testWave(64);
        std::vector<double> out(64, kSentinel);
        QCOMPARE(calcPowerSpectrum(x.data(), out.data()), 0);
        // The store's 64 samples at stretch 2 leave 32 visible, which give 16 spectrum values:
        // index 15 is the last one written and 16 the first one left alone.
        QVERIFY(out[15] != kSentinel);
        QVERIFY(untouchedFrom(out, 16));
        store->setDefaults();
    }

    void filterChoice_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("analysis");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("expect"); // 0 untouched, 1 high, 2 low, 3 band, 4 stop, 5 band 500-10000
        // A cut-off of -1 means that side is open. Mode 1 then falls back to a high pass or a low
        // pass, and with both sides open it writes nothing. Mode 2 needs both cut-offs.
        QTest::newRow("band pass") << 1 << 102 << 2500 << 6000 << 3;
        QTest::newRow("high pass (no upper)") << 1 << 102 << 2500 << -1 << 1;
        QTest::newRow("low pass (no lower)") << 1 << 102 << -1 << 6000 << 2;
        QTest::newRow("neither cut-off") << 1 << 102 << -1 << -1 << 0;
        QTest::newRow("band stop") << 2 << 102 << 2500 << 6000 << 4;
        QTest::newRow("band stop without upper") << 2 << 102 << 2500 << -1 << 0;
        QTest::newRow("other mode") << 3 << 102 << 2500 << 6000 << 0;
        // Analysis mode 106 wins over everything else: filter mode 3 alone does nothing, and the
        // missing upper cut-off is replaced by the fixed band.
        QTest::newRow("106 overrides mode and band") << 3 << 106 << 2500 << -1 << 5;
        QTest::newRow("upper at Nyquist") << 1 << 102 << 2500 << 250000 << 0;
    }
    void filterChoice()
    {
        QFETCH(int, mode);
        QFETCH(int, analysis);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, expect);
        SignalParams p;
        p.nSampleCount = 2048;
        p.nFilterMode = mode;
        p.nAnalysisMode = analysis;
        p.nFreqLow = low;
        p.nFreqHigh = high;
        const std::vector<double> x = testWave(2048);
        // Both buffers start with the same fill. For the rows that expect no filter "want" is
        // never written, so the comparison at the end proves that "out" wasn't either.
        std::vector<double> out(2048, kSentinel), want(2048, kSentinel);
        runDigitalFilter(p, x.data(), out.data());
        const double fs = p.dSampleFreq;
        switch (expect) {
        case 1:
            analysis::butterworthHighPass(x.data(), 2048, fs, low, 1, want.data());
            break;
        case 2:
            // A low pass keeps what lies below the upper limit, so its cut-off is "high", just as
            // the high pass takes "low".
            analysis::butterworthLowPass(x.data(), 2048, fs, high, 1, want.data());
            break;
        case 3:
            analysis::butterworthBandPass(x.data(), 2048, fs, low, high, 1, want.data());
            break;
        case 4:
            analysis::butterworthBandStop(x.data(), 2048, fs, low, high, 1, want.data());
            break;
        case 5:
            analysis::butterworthBandPass(x.data(), 2048, fs, 500.0, 10000.0, 1, want.data());
            break;
        default:
            break;
        }
        // Exact equality is intended: the routine must call the same first-order design with the
        // same arguments, so even the last bit has to agree.
        QVERIFY(out == want);
    }

    void differentialAndIntegralBoundaries()
    {
        // The boundary values are x[0] and x[m - 1] of the visible part, not of the whole wave.
        SignalParams p;
        p.nSampleCount = 10;
        p.dStretch = 2.0;
        p.dSampleFreq = 1000.0;
        // With stretch 2 only the first five samples are visible. The 100s behind them would give
        // very different values at the end if a routine read on.
        const double x[10] = {3, 5, 4, 8, 6, 100, 100, 100, 100, 100};
        double d[5], s[5], wantD[5], wantS[5];
        calcDifferential(p, x, d);
        calcIntegral(p, x, s);
        analysis::derivative(x, 5, 0.001, 3.0, 6.0, wantD);
        analysis::runningIntegral(x, 5, 0.001, 3.0, 6.0, wantS);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(d[i], wantD[i]);
            QCOMPARE(s[i], wantS[i]);
        }
        // At the last point the missing right neighbour is replaced by the boundary value 6, and
        // the left one is 8: (6 - 8) / 0.002 = -1000. Reading the hidden 100 would give 46000.
        QCOMPARE(d[4], (6.0 - 8.0) / 0.002);
    }

    void phaseEdges_data()
    {
        QTest::addColumn<int>("kind"); // 0 no positive sample, 1 constant, 2 zero, 3 short
        QTest::addColumn<int>("m");
        QTest::newRow("no positive sample") << 0 << 512;
        QTest::newRow("constant (dominant line at 0)") << 1 << 512;
        QTest::newRow("all zero") << 2 << 512;
        // The last 12 phase values are zero, so with 12 samples the whole output is. With 13 only
        // index 0 can differ from 0.
        QTest::newRow("12 values") << 3 << 12;
        QTest::newRow("13 values") << 3 << 13;
        QTest::newRow("1 value") << 3 << 1;
    }
    void phaseEdges()
    {
        QFETCH(int, kind);
        QFETCH(int, m);
        std::vector<double> x(static_cast<size_t>(m));
        for (int i = 0; i < m; ++i) {
            const double wave = 500.0 * std::sin(i * 0.2);
            // Kind 0 is at most -1 everywhere, so the wave has no positive sample to scale by.
            // Kind 3 is the plain sine, used for the short lengths.
            x[size_t(i)] = kind == 0 ? -std::fabs(wave) - 1.0 : kind == 1 ? 42.0 : kind == 2 ? 0.0 : wave;
        }
        SignalParams p;
        p.nSampleCount = m;
        std::vector<double> out(size_t(m), kSentinel);
        calcPhase(p, x.data(), out.data());
        for (int i = 0; i < m; ++i)
            QVERIFY2(std::isfinite(out[size_t(i)]), qPrintable(QString::number(i)));
        // For fewer than 12 samples m - 12 is negative, so the start is held at 0.
        for (int i = std::max(0, m - 12); i < m; ++i)
            QCOMPARE(out[size_t(i)], 0.0);
        if (kind == 1 || kind == 2)
            for (int i = 0; i < m; ++i)
                QCOMPARE(out[size_t(i)], 0.0);
        if (kind == 0) {
            // Unscaled, the phase is that of any positive scaling of the same wave.
            std::vector<double> scaled(x), ref(static_cast<size_t>(m));
            // Halving is exact in binary, so a difference between the two phases can only come
            // from the routine's own arithmetic.
            for (double& v : scaled)
                v *= 0.5;
            calcPhase(p, scaled.data(), ref.data());
            for (int i = 0; i < m; ++i)
                QVERIFY(std::fabs(ref[size_t(i)] - out[size_t(i)]) < 1e-9);
        }
    }

    void reflectionRatioByHand()
    {
        const double x[5] = {1, 2, 3, 5, 8};
        double out[5];
        // lag 2: P = 2 3 5 0, Q = 3 5 8 0; ratios 1, 1, 25/40; mean 0.875 off from index 2 on.
        reflectionRatio(2, 5, x, out);
        // The mean is (1 + 1 + 0.625) / 3 = 0.875. Indices 0 and 1 keep their ratio, index 2
        // becomes -0.25, and the last two, which have no ratio, become 0 - 0.875.
        const double want[5] = {1.0, 1.0, 0.625 - 0.875, -0.875, -0.875};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(out[i], want[i]);
        // A lag of 0, a negative lag and a lag at or past the length leave no pairs to compare.
        // The output must then be set to zeros, not left as it was, which the refill before each
        // call makes visible.
        for (int lag : {0, 5, 6, 100, -1}) {
            std::fill(out, out + 5, kSentinel);
            reflectionRatio(lag, 5, x, out);
            for (double v : out)
                QCOMPARE(v, 0.0);
        }
    }

    // The result -1 stands for no onset, be it that the wave is empty, all zero or significant
    // from its first sample. 0 is a real onset at the first sample, so callers must not treat the
    // two alike.
    void onset_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<int>("onset");
        QTest::newRow("first sample significant") << QVector<double>{100, 0, 0} << -1;
        QTest::newRow("all zero") << QVector<double>{0, 0, 0} << -1;
        QTest::newRow("second sample significant") << QVector<double>{1, 100} << 0;
        QTest::newRow("gentle rise") << QVector<double>{0, 0, -3, -2, 2, 40, 100} << 4;
        QTest::newRow("steep rise walks on") << QVector<double>{0, 0, 1, 8, 20, 100} << 2;
        QTest::newRow("zero crossing") << QVector<double>{1, 2, 0, 50} << 2;
        QTest::newRow("negative run to the start") << QVector<double>{5, 3, 0, -1, -2, -100} << 0;
        QTest::newRow("none") << QVector<double>{} << -1;
    }
    void onset()
    {
        QFETCH(QVector<double>, values);
        QFETCH(int, onset);
        std::copy(values.begin(), values.end(), g_dRawCopy);
        // findOnset() takes no arguments and reads the global copy and this count. Both must be
        // set together, or it would search samples left from the row before.
        g_nRawCount = values.size();
        QCOMPARE(findOnset(), onset);
    }

    void stepWithoutOnset()
    {
        // The first sample is already significant: onset -1, nothing is zeroed before it and no
        // spike is written; only the scaled, clamped ratio of the first 900 samples remains.
        const int count = 1200;
        std::vector<double> x = testWave(count);
        // More than five times the size of any other sample, which makes the very first one
        // significant.
        x[0] = 5000.0;
        std::vector<double> ref(static_cast<size_t>(count));
        reflectionRatio(2, count, x.data(), ref.data());
        double big = 0.0;
        for (int i = 0; i < kReflectKeep; ++i)
            big = std::max(big, std::fabs(ref[size_t(i)]));
        // The cap is a quarter of the largest ratio among the kept samples. The step clamps to it
        // and then scales the cap to 100: if the largest were 8, the cap would be 2, a ratio of 3
        // would end at 100 and a ratio of 1 at 50.
        const double cap = big * 0.25;
        QVERIFY(cap > 1.0);
        const int peak = extractReflectionStep(2, count, x.data());
        QCOMPARE(findOnset(), -1); // on the copy the step left
        QCOMPARE(peak, 100);
        for (int i = 0; i < kReflectKeep; ++i)
            QVERIFY(std::fabs(g_dWork[i] - std::clamp(ref[size_t(i)], -cap, cap) * (100.0 / cap)) < 1e-12);
        // Samples beyond the kept window must be cleared, not left with values from an earlier,
        // longer step.
        for (int i = kReflectKeep; i < count; ++i)
            QCOMPARE(g_dWork[i], 0.0);
    }

    void stepWithOnset()
    {
        std::vector<double> x(1000, 0.0);
        for (int i = 50; i < 1000; ++i)
            x[size_t(i)] = std::trunc(1000.0 * std::sin((i - 50) * 0.07) * std::exp(-(i - 50) / 300.0));
        // A small negative sample just before the rise, so that the onset search meets a change of
        // sign there. The 49 samples before it are 0.
        x[49] = -1.0;
        const int peak = extractReflectionStep(2, 1000, x.data());
        // The onset is looked up on a new copy of the input, so k does not depend on what the step
        // left in the global buffer.
        std::copy(x.begin(), x.end(), g_dRawCopy);
        g_nRawCount = 1000;
        const int k = findOnset();
        QVERIFY(k > 0);
        QCOMPARE(peak, 100);
        for (int i = 0; i < k; ++i)
            QCOMPARE(g_dWork[i], 0.0);
        // The spike marks the onset at full height. Before it everything is zero, and after it no
        // value may be larger.
        QCOMPARE(g_dWork[k], 100.0);
        for (int i = k + 1; i < kReflectKeep; ++i)
            QVERIFY(std::fabs(g_dWork[i]) <= 100.0);
    }

    void noLagGivesAPeak_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("startLag");
        QTest::newRow("flat, 103") << 5.0 << 0;
        QTest::newRow("flat, 106") << 5.0 << 3;
        QTest::newRow("zero") << 0.0 << 0;
    }
    void noLagGivesAPeak()
    {
        // Every lag gives a zero peak: the search ends at lag m with blank traces.
        QFETCH(double, value);
        QFETCH(int, startLag);
        const int m = 300;
        std::vector<double> x(size_t(m), value);
        // Fills the whole buffers, well beyond the 300 values in use, so that the check at index m
        // can show a copy that runs too far.
        for (auto& trace : g_dReflectTrace)
            std::fill(trace, trace + kMaxSamples, kSentinel);
        QCOMPARE(extractReflection(x.data(), m, startLag), m);
        for (auto& trace : g_dReflectTrace) {
            for (int i = 0; i < m; ++i)
                QCOMPARE(trace[i], 0.0);
            QCOMPARE(trace[m], kSentinel); // m values copied, no more
        }
    }

    // The search skips the lags of flat stretches without computing them, and on other waves
    // decides most lags from the kept window and a bound on the rest; it must stop at the lag the
    // plain search (one full step per lag) stops at, with the same traces to the bit, in every
    // vector width of its kernels.
    void fastSearchMatchesThePlainSearch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("m");
        // Each kind aims at a different decision of the search: stretches without change, changes
        // that come late or rarely, ratios that are constant or nearly so, and values too large to
        // multiply.
        for (const char* kind : {"flat", "zero", "zero-filled", "clipped", "steps", "spikes", "onset late",
                 "negative zero", "scattered", "burst", "live", "ramp", "noisy ramp", "random", "square",
                 "live, onset late", "huge"})
            for (int m : {1500, 2048})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kind)).arg(m)))
                    << QString::fromLatin1(kind) << m;
    }
    void fastSearchMatchesThePlainSearch()
    {
        QFETCH(QString, kind);
        QFETCH(int, m);
        // The zero start is itself a case: "zero" matches no branch below and keeps it.
        std::vector<double> x(size_t(m), 0.0);
        // Seeded with the length, so the noise is the same in each run and a failing row can be
        // repeated.
        std::mt19937 random{unsigned(m)};
        for (int i = 0; i < m; ++i) {
            const double wave = std::trunc(3000.0 * std::sin(i * 0.09) * std::exp(-i / 400.0));
            if (kind == QLatin1String("flat"))
                x[size_t(i)] = -7.0;
            else if (kind == QLatin1String("zero-filled"))
                x[size_t(i)] = i < 60 ? wave : 0.0;
            else if (kind == QLatin1String("clipped"))
                x[size_t(i)] = std::clamp(wave * 40.0, -32767.0, 32767.0);
            else if (kind == QLatin1String("steps"))
                x[size_t(i)] = double((i / 97) % 3) * 100.0 - 100.0;
            else if (kind == QLatin1String("spikes"))
                x[size_t(i)] = i % 211 == 5 ? 4000.0 : 0.0;
            else if (kind == QLatin1String("onset late"))
                x[size_t(i)] = i < 1000 ? 3.0 : (i < 1010 ? wave + 500.0 : 3.0);
            else if (kind == QLatin1String("negative zero"))
                x[size_t(i)] = i % 2 ? -0.0 : 0.0;
            else if (kind == QLatin1String("scattered"))
                x[size_t(i)] = i % 17 == 0 ? double((i * 31) % 200 - 100) : 0.0;
            else if (kind == QLatin1String("burst"))
                x[size_t(i)] = i >= 300 && i < 360 ? wave + 20.0 : 0.0;
            else if (kind == QLatin1String("live"))
                x[size_t(i)] = wave;
            else if (kind == QLatin1String("ramp")) // no flat pair, a constant ratio at every lag
                x[size_t(i)] = i - 700.0;
            else if (kind == QLatin1String("noisy ramp"))
                x[size_t(i)] = 3.0 * i - 2000.0 + double(int(random() % 3) - 1);
            else if (kind == QLatin1String("random"))
                x[size_t(i)] = double(int(random() % 65536) - 32768);
            else if (kind == QLatin1String("square")) // a live pair every 20 samples
                x[size_t(i)] = (i / 20) % 2 ? 1001.0 : 1000.0;
            else if (kind == QLatin1String("live, onset late"))
                x[size_t(i)] = i < 1000 ? std::trunc(20.0 * std::sin(i * 0.7))
                                        : std::trunc(3000.0 * std::sin(i * 0.09));
            else if (kind == QLatin1String("huge")) // products beyond double: the plain step only
                x[size_t(i)] = (wave + 0.5) * 1e160;
        }
        for (int startLag : {0, 3}) {
            // The plain search, step by step.
            int lag = startLag;
            // The step runs before the lag is compared with m, so lag m is computed too before the
            // search gives up. When the loop ends g_dWork holds the result of exactly this lag.
            while (extractReflectionStep(lag, m, x.data()) == 0 && lag < m)
                ++lag;
            const int plainLag = lag;
            std::vector<std::vector<double>> plain;
            for (int t = 0; t < kReflectTraces; ++t) {
                // g_dWork is overwritten by the next step, so its values are copied first. Trace t
                // therefore belongs to lag plainLag + t, and the step after the last copy isn't
                // used.
                plain.emplace_back(g_dWork, g_dWork + m);
                extractReflectionStep(++lag, m, x.data());
            }
            for (auto width :
                {reflectkernels::Width::Plain, reflectkernels::Width::Sse2, reflectkernels::Width::Avx}) {
                reflectkernels::limitWidth(width);
                const QString where = QStringLiteral("start lag %1, width %2").arg(startLag).arg(int(width));
                QCOMPARE(extractReflection(x.data(), m, startLag), plainLag);
                for (int t = 0; t < kReflectTraces; ++t)
                    QVERIFY2(
                        std::memcmp(plain[size_t(t)].data(), g_dReflectTrace[t], sizeof(double) * size_t(m))
                            == 0,
                        qPrintable(QStringLiteral("trace %1 differs, %2").arg(t).arg(where)));
            }
        }
        // The limit holds for the whole program, so without this line the tests that follow would
        // run with whatever width came last.
        reflectkernels::limitWidth(reflectkernels::Width::Avx);
    }

    // In slices, two searches taking turns: each ends where the whole search ends, with the
    // same traces.
    void searchInSlicesMatchesTheWholeSearch()
    {
        const int m = 1500;
        std::vector<double> ramp(static_cast<size_t>(m), 0.0);
        std::vector<double> burst(static_cast<size_t>(m), 0.0);
        for (int i = 0; i < m; ++i) {
            ramp[size_t(i)] = i - 700.0;
            if (i >= 300 && i < 360)
                burst[size_t(i)] = std::trunc(3000.0 * std::sin(i * 0.09)) + 20.0;
        }
        // Runs a search to its end in one call and copies the traces out, because the next search
        // writes to the same buffers.
        const auto whole = [&](const std::vector<double>& x, int startLag) {
            const int lag = extractReflection(x.data(), m, startLag);
            std::vector<double> traces;
            for (const auto& t : g_dReflectTrace)
                traces.insert(traces.end(), t, t + m);
            return std::make_pair(lag, traces);
        };
        const auto wholeRamp = whole(ramp, 0);
        const auto wholeBurst = whole(burst, 3);
        QCOMPARE(wholeRamp.first, m); // no lag gives a peak on a ramp

        ReflectionSearch a(ramp.data(), m, 0);
        ReflectionSearch b(burst.data(), m, 3);
        // Takes the result once a slice finishes the search (the traces are in the buffers then).
        const auto slice = [&](ReflectionSearch& search, std::pair<int, std::vector<double>>& out) {
            // Stored traces mark this search as finished, so later turns leave its result alone.
            if (!out.second.empty())
                return true;
            if (!search.run(0.0))
                return false;
            out.first = search.foundLag();
            // The copy must be made in the turn that finishes the search. The other search writes
            // to the same trace buffers when it finishes.
            for (const auto& t : g_dReflectTrace)
                out.second.insert(out.second.end(), t, t + m);
            return true;
        };
        std::pair<int, std::vector<double>> slicedA, slicedB;
        int slices = 0;
        // The limit turns a search that never finishes into a failed check instead of an endless
        // test.
        while (slices < 100000) {
            ++slices;
            // Both turns are taken before the results are combined. Joined with && in one
            // expression, the second search would wait until the first was done, and the two would
            // not alternate.
            const bool doneA = slice(a, slicedA);
            const bool doneB = slice(b, slicedB);
            if (doneA && doneB)
                break;
        }
        // Shows that the work really was split up. Had both searches finished in their first turn,
        // the comparison would say nothing about slices.
        QVERIFY(slices > 10);
        QVERIFY(a.done() && b.done());
        QCOMPARE(slicedA.first, wholeRamp.first);
        QCOMPARE(slicedB.first, wholeBurst.first);
        QVERIFY(std::memcmp(
                    slicedA.second.data(), wholeRamp.second.data(), sizeof(double) * wholeRamp.second.size())
            == 0);
        QVERIFY(std::memcmp(slicedB.second.data(), wholeBurst.second.data(),
                    sizeof(double) * wholeBurst.second.size())
            == 0);
        QVERIFY(a.run(0.0)); // done stays done
    }

    void extractionOddCounts_data()
    {
        QTest::addColumn<int>("count");
        // 899, 900 and 901 lie around the kept window, and 1 to 13 are so short that few or no
        // lags are left to try.
        for (int count : {1, 2, 3, 13, 899, 900, 901, kMaxSamples})
            QTest::newRow(qPrintable(QString::number(count))) << count;
    }
    void extractionOddCounts()
    {
        // Short waves, the 900 boundary and the full buffer, with start lags at and past the end:
        // the search stays inside the buffers (the sanitizers watch) and returns a lag it tried.
        QFETCH(int, count);
        const std::vector<double> x = testWave(count);
        for (int startLag : {0, 3, count - 1, count, count + 5}) {
            const int lag = extractReflection(x.data(), count, startLag);
            // A start past the end must come back unchanged: with 13 samples and start lag 18 only
            // 18 is accepted, while start lag 0 allows 0 to 13.
            QVERIFY(lag >= startLag && lag <= std::max(startLag, count));
            for (const auto& trace : g_dReflectTrace)
                for (int i = 0; i < count; ++i)
                    QVERIFY(std::isfinite(trace[i]) && std::fabs(trace[i]) <= 100.0);
        }
    }

    void extractionClampsItsLength()
    {
        std::vector<double> x = testWave(kMaxSamples);
        // The vector holds just kMaxSamples values, so without the clamp the search would read 500
        // values past its end.
        const int lag = extractReflection(x.data(), kMaxSamples + 500, 0);
        // Lag 0 gives a ratio of zeros and thus no peak, so the search can't stop before lag 1.
        QVERIFY(lag >= 1 && lag < kMaxSamples);
        QCOMPARE(extractReflection(x.data(), -4, 0), 0);

        // The store's form uses the visible count.
        SettingsStore* store = SettingsStore::instance();
        store->nSampleCount = 2000;
        store->dStretch = 2.0;
        std::fill(g_dReflectTrace[0], g_dReflectTrace[0] + kMaxSamples, kSentinel);
        extractReflection(x.data(), 0);
        // 2000 samples at stretch 2 leave 1000 visible: index 999 is the last one written and
        // index 1000 keeps the fill.
        QVERIFY(g_dReflectTrace[0][999] != kSentinel);
        QCOMPARE(g_dReflectTrace[0][1000], kSentinel);
        store->setDefaults();
    }
};

QTEST_GUILESS_MAIN(tst_SignalRoutines)
#include "tst_SignalRoutines.moc"
