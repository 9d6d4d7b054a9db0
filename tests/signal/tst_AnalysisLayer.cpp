// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/AnalysisStatus.h"
#include "signal/ButterworthFilter.h"
#include "signal/Calculus.h"
#include "signal/PowerSpectrum.h"

#include <QTest>

#include <atomic>
#include <cmath>
#include <complex>
#include <thread>
#include <vector>

using namespace analysis;

namespace {
constexpr double kPi = 3.14159265358979323846;

// |H(e^{jw})| of a cascade at frequency f.
double magnitude(const std::vector<Biquad>& sections, double f, double fs)
{
    // This is z^-1 on the unit circle: f = 0 gives 1 and f = fs / 2 gives -1, so both ends of the
    // band can be evaluated directly.
    const std::complex<double> z1 = std::exp(std::complex<double>(0.0, -2.0 * kPi * f / fs));
    std::complex<double> h = 1.0;
    // Sections in series multiply. The leading denominator coefficient is taken as 1, and a1 and
    // a2 are added, so a design that stored them with the opposite sign would fail here.
    for (const Biquad& s : sections)
        h *= (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
    return std::abs(h);
}
} // namespace

// Checks the spectrum, calculus and Butterworth functions against values worked out by hand or
// from the transfer function. Qt Test runs each private slot as a test, and a slot ending in _data
// fills the table for the slot of the same name, which then runs once per row. Output buffers are
// often pre-filled with a marker such as -1 or 7, so a write past the promised range or after a
// refused argument shows up. The spectrum tests share a process-wide plan cache, so those that
// count plans clear it first.
class tst_AnalysisLayer : public QObject {
    Q_OBJECT
private slots:
    void spectrumScaling()
    {
        // A sine of amplitude A on bin 8 reads A^2 / 2 there; a DC offset d reads d^2 at 0.
        const int n = 256;
        // A power is never negative, so any -1 left in out marks a bin that was not written.
        std::vector<double> x(n), out(n, -1.0);
        // Exactly 8 cycles fit in the 256 samples, so the sine falls on bin 8 alone and its
        // neighbour, bin 7, can be required to be almost zero.
        for (int i = 0; i < n; ++i)
            x[i] = 3.0 + 10.0 * std::sin(2.0 * kPi * 8.0 * i / n);
        double df = 0.0;
        QCOMPARE(powerSpectrum(x.data(), n, 1e-5, out.data(), &df), int(kAnalysisOk));
        QVERIFY(std::fabs(out[0] - 9.0) < 1e-9);
        QVERIFY(std::fabs(out[8] - 50.0) < 1e-9);
        QVERIFY(std::fabs(out[7]) < 1e-9);
        // The bin spacing is 1 / (256 * 1e-5) = 390.625 Hz.
        QCOMPARE(df, 1.0 / (n * 1e-5));
        QCOMPARE(out[n / 2 - 1] < 1e-9, true);
        QCOMPARE(out[n / 2], -1.0); // floor(n / 2) values written, no more
    }

    void spectrumLengthsAndPlans()
    {
        // Plans left by an earlier test would upset the exact count of four below.
        clearSpectrumPlans();
        std::vector<double> x(1001, 1.0), out(1001, -1.0);
        for (int n : {1, 2, 3, 1001}) {
            // Refilled for each length, because a 1.0 left in out[0] by the previous length would
            // hide a missing write.
            std::fill(out.begin(), out.end(), -1.0);
            QCOMPARE(powerSpectrum(x.data(), n, 1.0, out.data(), nullptr), int(kAnalysisOk));
            QVERIFY(std::fabs(out[0] - 1.0) < 1e-12); // all DC
            // Length 1 still yields its DC value although 1 / 2 is 0; length 3 writes one value
            // and length 1001 writes 500.
            const int written = std::max(n / 2, 1);
            QCOMPARE(out[written], -1.0);
        }
        QCOMPARE(spectrumPlanCount(), 4);
        powerSpectrum(x.data(), 1001, 1.0, out.data(), nullptr);
        QCOMPARE(spectrumPlanCount(), 4); // the length's plan is reused
        // More lengths than slots: the cache stays bounded and keeps working.
        for (int n = 10; n < 60; ++n)
            QCOMPARE(powerSpectrum(x.data(), n, 1.0, out.data(), nullptr), int(kAnalysisOk));
        // The 50 lengths from 10 to 59 each need a plan, yet the count stops at 16, the cache's
        // capacity.
        QCOMPARE(spectrumPlanCount(), 16);
    }

    void spectrumFromSeveralThreads()
    {
        // The plan cache is shared: threads asking for different lengths at once (more lengths
        // than slots, so plans are made and dropped meanwhile) still get their own spectrum.
        clearSpectrumPlans();
        const int lengths[] = {512, 1000, 2048, 777};
        std::vector<std::vector<double>> input, want;
        for (int n : lengths) {
            std::vector<double> x(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                x[size_t(i)] = std::sin(i * 0.37) * 100.0 + i % 5;
            std::vector<double> out(size_t(n), 0.0);
            // The expected spectra are computed one after the other, before any thread starts, so
            // they cannot be affected by contention.
            powerSpectrum(x.data(), n, 1e-5, out.data(), nullptr);
            input.push_back(x);
            want.push_back(out);
        }
        // Workers only count mismatches; a failing QCOMPARE returns from the function it is in, so
        // the verdict is left to the test's own thread after the joins.
        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop changes it while threads run. The rest is
            // captured by reference and outlives the threads, which are joined before the test
            // returns.
            threads.emplace_back([&, t] {
                std::vector<double> out;
                std::vector<double> filler(40, 1.0);
                for (int round = 0; round < 100; ++round) {
                    const int n = lengths[t];
                    out.assign(size_t(n), 0.0);
                    powerSpectrum(input[size_t(t)].data(), n, 1e-5, out.data(), nullptr);
                    // An exact comparison: a plan dropped and built again must give bit-identical
                    // results. Both vectors have n elements that started at zero, so the unwritten
                    // upper half is compared too.
                    if (out != want[size_t(t)])
                        ++mismatches;
                    // Filler lengths run from 20 to 39, which with the four main lengths makes 24
                    // for 16 slots. The t * 7 offset makes the threads ask for different ones in
                    // the same round: in round 0, thread 1 uses 27.
                    powerSpectrum(filler.data(), 20 + (round + t * 7) % 20, 1.0, out.data(), nullptr);
                }
            });
        }
        for (std::thread& th : threads)
            th.join();
        QCOMPARE(mismatches.load(), 0);
        QVERIFY(spectrumPlanCount() <= 16);
    }

    void badArgumentsLeaveOutputAlone_data()
    {
        QTest::addColumn<int>("which"); // 0 spectrum, 1 derivative, 2 integral
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("dt");
        QTest::addColumn<int>("rc");
        for (int w = 0; w < 3; ++w) {
            const QByteArray tag = QByteArray::number(w);
            // Each row has a single bad argument, so the expected code does not depend on the
            // order of the checks.
            QTest::newRow(tag + " n=0") << w << 0 << 1e-5 << int(kAnalysisBadCount);
            QTest::newRow(tag + " n<0") << w << -5 << 1e-5 << int(kAnalysisBadCount);
            QTest::newRow(tag + " dt=0") << w << 8 << 0.0 << int(kAnalysisBadSampling);
            QTest::newRow(tag + " dt<0") << w << 8 << -1.0 << int(kAnalysisBadSampling);
            QTest::newRow(tag + " dt=inf") << w << 8 << double(INFINITY) << int(kAnalysisBadSampling);
            // NaN compares false with everything, so a plain dt <= 0 test would let it through;
            // infinity passes such a test as well.
            QTest::newRow(tag + " dt=nan") << w << 8 << double(NAN) << int(kAnalysisBadSampling);
        }
    }
    void badArgumentsLeaveOutputAlone()
    {
        QFETCH(int, which);
        QFETCH(int, n);
        QFETCH(double, dt);
        QFETCH(int, rc);
        std::vector<double> x(8, 1.0), out(8, 7.0);
        int got = 0;
        if (which == 0)
            got = powerSpectrum(x.data(), n, dt, out.data(), nullptr);
        else if (which == 1)
            got = derivative(x.data(), n, dt, 0.0, 0.0, out.data());
        else
            got = runningIntegral(x.data(), n, dt, 0.0, 0.0, out.data());
        QCOMPARE(got, rc);
        for (double v : out)
            QCOMPARE(v, 7.0);
    }

    void derivativeAndIntegralFormulas()
    {
        const double x[4] = {1.0, 4.0, 9.0, 16.0};
        double d[4], s[4];
        QCOMPARE(derivative(x, 4, 0.5, -2.0, 30.0, d), 0);
        // (x[i+1] - x[i-1]) / (2 dt) with x[-1] = -2, x[4] = 30
        QCOMPARE(d[0], (4.0 + 2.0) / 1.0);
        QCOMPARE(d[1], 8.0);
        QCOMPARE(d[2], 12.0);
        QCOMPARE(d[3], (30.0 - 9.0) / 1.0);
        QCOMPARE(runningIntegral(x, 4, 0.5, -2.0, 30.0, s), 0);
        // Each step adds (x[i-1] + 4 x[i] + x[i+1]) * dt / 6, Simpson's weights, to the running
        // sum. The first is (-2 + 4 + 4) * 0.5 / 6 = 0.5.
        const double k = 0.5 / 6.0;
        double sum = (-2.0 + 4.0 + 4.0) * k;
        QCOMPARE(s[0], sum);
        sum += (1.0 + 16.0 + 9.0) * k;
        QCOMPARE(s[1], sum);
        sum += (4.0 + 36.0 + 16.0) * k;
        QCOMPARE(s[2], sum);
        sum += (9.0 + 64.0 + 30.0) * k;
        QCOMPARE(s[3], sum);

        // In place gives the same as out of place; a single value uses both boundaries.
        double y[4] = {1.0, 4.0, 9.0, 16.0};
        // The original x[i-1] must be kept before it is overwritten: y[1] is 9 - 1 = 8, but
        // reading the new y[0] = 6 would give 3.
        derivative(y, 4, 0.5, -2.0, 30.0, y);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(y[i], d[i]);
        double one = 5.0, r = 0.0;
        // Only the boundaries count here: (3 - 1) / (2 * 1) = 1.
        QCOMPARE(derivative(&one, 1, 1.0, 1.0, 3.0, &r), 0);
        QCOMPARE(r, 1.0);
        // (1 + 4 * 5 + 3) * 6 / 6 = 24.
        QCOMPARE(runningIntegral(&one, 1, 6.0, 1.0, 3.0, &r), 0);
        QCOMPARE(r, 24.0);
    }

    void filterResponse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        for (int order : {1, 2, 3, 5, 8}) {
            const QByteArray o = " order " + QByteArray::number(order);
            QTest::newRow("low" + o) << int(FilterKind::LowPass) << order << 6000.0 << 0.0;
            QTest::newRow("high" + o) << int(FilterKind::HighPass) << order << 2500.0 << 0.0;
            QTest::newRow("band" + o) << int(FilterKind::BandPass) << order << 2500.0 << 6000.0;
            QTest::newRow("stop" + o) << int(FilterKind::BandStop) << order << 2500.0 << 6000.0;
            // The upper edge is close to the 250 kHz Nyquist frequency, where the warping is
            // strong, and the edges are a factor of 400 apart.
            QTest::newRow("wide band" + o) << int(FilterKind::BandPass) << order << 500.0 << 200000.0;
        }
    }
    void filterResponse()
    {
        // Pre-warping puts -3 dB exactly on each cut-off; pass and stop regions where they belong.
        QFETCH(int, kind);
        QFETCH(int, order);
        QFETCH(double, low);
        QFETCH(double, high);
        const double fs = 500000.0;
        std::vector<Biquad> s;
        QCOMPARE(designButterworth(FilterKind(kind), order, fs, low, high, s), 0);
        // A band design doubles the number of poles, so order 5 needs 5 biquads, while a low or
        // high pass of order 5 needs 3, one of them first order. The comparison relies on BandPass
        // and BandStop following the other kinds in the enum.
        const int expectSections = kind >= int(FilterKind::BandPass) ? order : (order + 1) / 2;
        QCOMPARE(int(s.size()), expectSections);
        const double halfPower = 1.0 / std::sqrt(2.0);
        // low is a cut-off for every kind, so it is checked before the switch; high matters only
        // to the band kinds.
        QVERIFY(std::fabs(magnitude(s, low, fs) - halfPower) < 1e-9);
        switch (FilterKind(kind)) {
        case FilterKind::LowPass:
            QVERIFY(std::fabs(magnitude(s, 0.0, fs) - 1.0) < 1e-12);
            // The bilinear transform maps infinite frequency to fs / 2, so a low pass has its
            // zeros exactly there.
            QVERIFY(magnitude(s, fs / 2, fs) < 1e-12);
            break;
        case FilterKind::HighPass:
            QVERIFY(magnitude(s, 0.0, fs) < 1e-12);
            QVERIFY(std::fabs(magnitude(s, fs / 2, fs) - 1.0) < 1e-12);
            break;
        case FilterKind::BandPass:
            QVERIFY(std::fabs(magnitude(s, high, fs) - halfPower) < 1e-9);
            {
                // unit gain at the centre, the geometric mean of the warped cut-offs
                const double f0
                    = fs / kPi * std::atan(std::sqrt(std::tan(kPi * low / fs) * std::tan(kPi * high / fs)));
                // For the 500 Hz to 200 kHz row f0 is about 15.6 kHz, whereas the plain geometric
                // mean of the edges would be 10 kHz.
                QVERIFY(std::fabs(magnitude(s, f0, fs) - 1.0) < 1e-9);
            }
            QVERIFY(magnitude(s, 0.0, fs) < 1e-12);
            QVERIFY(magnitude(s, fs / 2, fs) < 1e-9);
            break;
        case FilterKind::BandStop:
            QVERIFY(std::fabs(magnitude(s, high, fs) - halfPower) < 1e-9);
            QVERIFY(std::fabs(magnitude(s, 0.0, fs) - 1.0) < 1e-9);
            QVERIFY(std::fabs(magnitude(s, fs / 2, fs) - 1.0) < 1e-9);
            break;
        }
    }

    void filterRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("rc");
        const int lp = int(FilterKind::LowPass), bp = int(FilterKind::BandPass),
                  bs = int(FilterKind::BandStop);
        QTest::newRow("order 0") << lp << 0 << 1e5 << 1000.0 << 0.0 << int(kAnalysisBadOrder);
        // Built from the constant, so the row stays one above the limit if the limit changes.
        QTest::newRow("order too high")
            << lp << kMaxFilterOrder + 1 << 1e5 << 1000.0 << 0.0 << int(kAnalysisBadOrder);
        QTest::newRow("fs 0") << lp << 1 << 0.0 << 1000.0 << 0.0 << int(kAnalysisBadSampling);
        QTest::newRow("fs nan") << lp << 1 << double(NAN) << 1000.0 << 0.0 << int(kAnalysisBadSampling);
        QTest::newRow("cut-off -1") << lp << 1 << 1e5 << -1.0 << 0.0 << int(kAnalysisBadCutoff);
        // 5e4 is exactly half of 1e5: the cut-off must lie strictly below Nyquist.
        QTest::newRow("cut-off at Nyquist") << lp << 1 << 1e5 << 5e4 << 0.0 << int(kAnalysisBadCutoff);
        QTest::newRow("band upper -1") << bp << 1 << 1e5 << 1000.0 << -1.0 << int(kAnalysisBadCutoff);
        QTest::newRow("band reversed") << bp << 1 << 1e5 << 6000.0 << 2500.0 << int(kAnalysisBadCutoff);
        // Equal edges leave a band of zero width, which is refused like a reversed one.
        QTest::newRow("band empty") << bs << 1 << 1e5 << 2500.0 << 2500.0 << int(kAnalysisBadCutoff);
        QTest::newRow("band past Nyquist") << bs << 1 << 2e4 << 500.0 << 10000.0 << int(kAnalysisBadCutoff);
    }
    void filterRefusals()
    {
        QFETCH(int, kind);
        QFETCH(int, order);
        QFETCH(double, fs);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, rc);
        std::vector<double> x(16, 1.0), out(16, 7.0);
        int got = 0;
        switch (FilterKind(kind)) {
        case FilterKind::LowPass:
            got = butterworthLowPass(x.data(), 16, fs, low, order, out.data());
            break;
        case FilterKind::BandPass:
            got = butterworthBandPass(x.data(), 16, fs, low, high, order, out.data());
            break;
        // The table holds only low-pass, band-pass and band-stop rows, so this branch stands for
        // band-stop; a row of another kind would need its own case.
        default:
            got = butterworthBandStop(x.data(), 16, fs, low, high, order, out.data());
            break;
        }
        QCOMPARE(got, rc);
        for (double v : out)
            QCOMPARE(v, 7.0);
        // Every other argument is valid here, so the empty input alone decides the code.
        QCOMPARE(butterworthHighPass(x.data(), 0, 1e5, 1000.0, 1, out.data()), int(kAnalysisBadCount));
    }

    void filterInPlace()
    {
        std::vector<double> x(300), ref(300);
        for (int i = 0; i < 300; ++i)
            x[i] = std::sin(i * 0.3) * 100.0 + (i % 7);
        // The reference run has to come first, since the next call overwrites x with its own
        // output.
        QCOMPARE(butterworthBandStop(x.data(), 300, 1e5, 2500.0, 6000.0, 3, ref.data()), 0);
        QCOMPARE(butterworthBandStop(x.data(), 300, 1e5, 2500.0, 6000.0, 3, x.data()), 0);
        for (int i = 0; i < 300; ++i)
            QCOMPARE(x[i], ref[i]);
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_AnalysisLayer)
#include "tst_AnalysisLayer.moc"
