// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the low-strain plots, without a widget.
#include "lowstrain/VynPlotMath.h"
#include "lowstrain/VynPlotPainter.h"
#include "lowstrain/VynSpectrum.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

#include <cmath>

// Checks the plot arithmetic by fixed numbers: tick steps, mappings from samples and values to
// pixels, the spectrum's bins, the depth axis and the cursor readout. Qt Test runs the private
// slots as test cases, and a slot ending in _data fills the table for the slot it is named after.
// No state is shared between the slots, so they can run alone or in any order. The depth test goes
// furthest: it sends tick positions back through the painter to prove that labels and traces use
// one mapping.
class tst_VynPlotMath : public QObject {
    Q_OBJECT

private slots:
    void niceStep_data()
    {
        // Column names and types must match the QFETCH calls in niceStep(), which look them up at
        // run time.
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("maxTicks");
        QTest::addColumn<double>("step");
        QTest::newRow("12 m in 12") << 12.0 << 12 << 1.0;
        // 38.912 / 12 is about 3.24, and the next step up in the 1-2-5 series is 5.
        QTest::newRow("38.9 m in 12") << 38.912 << 12 << 5.0;
        QTest::newRow("2500 Hz in 10") << 2500.0 << 10 << 250.0 * 2; // 250 is no 1-2-5 step
        QTest::newRow("0.3 in 3") << 0.3 << 3 << 0.1;
        QTest::newRow("zero span") << 0.0 << 10 << 0.0;
        QTest::newRow("negative span") << -4.0 << 10 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 10 << 0.0;
        QTest::newRow("no ticks allowed") << 10.0 << 0 << 0.0;
    }
    void niceStep()
    {
        QFETCH(double, span);
        QFETCH(int, maxTicks);
        QFETCH(double, step);
        // QCOMPARE on doubles allows a relative error only, so the rows expecting 0.0 pass on an
        // exact zero alone.
        QCOMPARE(VynPlotMath::niceStep(span, maxTicks), step);
    }

    void timeTicksOfTheSampleWave()
    {
        // 1024 samples at 20 us: 20.48 ms, a tick every 2 ms.
        const double end = VynPlotMath::timeEndMillis(1024, 20);
        QVERIFY(std::abs(end - 20.48) < 1e-9);
        const auto ticks = VynPlotMath::ticks(end, 40, 800, 12, QStringLiteral("(ms)"));
        // Ticks at 0, 2, ... 20 make 11; the next, 22, lies past 20.48. The last one stands at 40
        // + 800 * 20 / 20.48 = 821.25, short of the right edge at 840.
        QCOMPARE(ticks.size(), 11);
        QCOMPARE(ticks.first().x, 40.0);
        QCOMPARE(ticks.first().label, QStringLiteral("0"));
        QCOMPARE(ticks[1].label, QStringLiteral("2"));
        QCOMPARE(ticks.last().label, QStringLiteral("20(ms)"));
        QVERIFY(ticks.last().x <= 840.0);
        QCOMPARE(VynPlotMath::ticks(0.3, 0, 100, 3, QString())[1].label, QStringLiteral("0.1"));
    }

    void nothingDividesByZero()
    {
        QCOMPARE(VynPlotMath::timeEndMillis(1024, 0), 0.0);
        QCOMPARE(VynPlotMath::timeEndMillis(-1, 20), 0.0);
        QVERIFY(VynPlotMath::ticks(0.0, 40, 800, 12, QString()).isEmpty());
        QVERIFY(VynPlotMath::ticks(10.0, 40, 0, 12, QString()).isEmpty());
        // With a full scale of 0 the value cannot be scaled, so it falls on the middle line, 10 +
        // 100 / 2 = 60. With a scale of 500, the values 500 and -500 reach the top and bottom
        // edges.
        QCOMPARE(VynPlotMath::valueY(500, 0, 10, 100), 60.0);
        QCOMPARE(VynPlotMath::valueY(500, 500, 10, 100), 10.0);
        QCOMPARE(VynPlotMath::valueY(-500, 500, 10, 100), 110.0);
        // A single sample leaves n - 1 = 0 intervals to divide the width by; it stands at the left
        // edge.
        QCOMPARE(VynPlotMath::sampleX(0, 1, 40, 800), 40.0);
        QCOMPARE(VynPlotMath::sampleX(1023, 1024, 40, 800), 840.0);
    }

    // Labels clear of the plot: a caption above the highest trace point, the last tick label at
    // the end of its axis (the spectrum of 1024 samples at 20 us ends on its 2490 Hz bin).
    void labelPlacement()
    {
        const double top = VynPlotMath::plotTopBelowCaption(2, 17);
        // A value equal to full scale is drawn exactly at the plot's top, so this is the tightest
        // case for the caption.
        QVERIFY(VynPlotMath::valueY(900, 900, top, 150) >= 2 + 17);
        QCOMPARE(VynPlotMath::plotTopBelowCaption(2, 0), 2.0);

        // The end is rounded up to a whole tick step: 2490 / 10 gives a step of 500, and five
        // steps reach 2500. An end already on a step, such as 2000, stays put.
        QCOMPARE(VynPlotMath::axisEnd(2490.0, 10), 2500.0);
        QCOMPARE(VynPlotMath::axisEnd(2000.0, 10), 2000.0);
        QCOMPARE(VynPlotMath::axisEnd(731.0, 4), 800.0);
        QCOMPARE(VynPlotMath::axisEnd(0.0, 4), 0.0);
        const double end = VynPlotMath::axisEnd(2490.0, 10);
        const QVector<VynPlotMath::Tick> t = VynPlotMath::ticks(end, 40, 800, 10, QStringLiteral("(Hz)"));
        QCOMPARE(t.last().label, QStringLiteral("2500(Hz)"));
        QCOMPARE(t.last().x, 840.0);
    }

    // A 500 Hz sine at 20 us: the peak on the 500 Hz bin, the step 1 / (n dt).
    void spectrumPeakOnItsFrequency()
    {
        // 1000 samples at 20 us last 20 ms, exactly ten periods of 500 Hz, so the sine's power
        // gathers in one bin instead of leaking into its neighbours.
        QVector<int> s(1000);
        for (int i = 0; i < s.size(); ++i)
            s[i] = int(std::lround(1000.0 * std::sin(2.0 * M_PI * 500.0 * i * 20e-6)));
        const VynSpectrum sp = vynSpectrum(s, 20);
        QCOMPARE(sp.power.size(), 500);
        QVERIFY(std::abs(sp.df - 50.0) < 1e-9);
        int peak = 0;
        for (int i = 0; i < sp.power.size(); ++i)
            if (sp.power[i] > sp.power[peak])
                peak = i;
        QCOMPARE(peak, 10);
        QVERIFY(std::abs(sp.power[peak] - 500000.0) < 5000.0); // A^2 / 2
        // Bins 0 to 50 at 50 Hz each, both ends counted; a limit beyond the spectrum is held to
        // its 500 bins.
        QCOMPARE(sp.binsUpTo(2500.0), 51);
        QCOMPARE(sp.binsUpTo(1e9), 500);
        QVERIFY(vynSpectrum(s, 0).power.isEmpty());
        QVERIFY(vynSpectrum(QVector<int>(1, 5), 20).power.isEmpty());
    }

    // The depth axis: each tick labelled d metres stands where the wave arrives t = 2 d / c after
    // the head's onset, so that x = c t / 2; 0 at the onset; none before it.
    void depthLabelsAgainstCt2_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("intervalMicros");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("onset");
        QTest::newRow("3800 m/s, 20 us, onset at 1 ms") << 3800.0 << 20 << 1024 << 50;
        QTest::newRow("3650 m/s, 10 us, 8192 samples") << 3650.0 << 10 << 8192 << 300;
        QTest::newRow("onset at the first sample") << 4200.0 << 50 << 512 << 0;
    }
    void depthLabelsAgainstCt2()
    {
        QFETCH(double, velocity);
        QFETCH(int, intervalMicros);
        QFETCH(int, samples);
        QFETCH(int, onset);
        const double dtMillis = intervalMicros / 1000.0;
        VynPlot plot;
        plot.nSamples = samples;
        plot.dSampleMillis = dtMillis;
        plot.nOnset = onset;
        plot.dVelocity = velocity;
        plot.bDepthAxis = true;
        const VynPlotPainter painter(plot, QRectF(0, 0, 1200, 300), QFontMetricsF(QFont()));
        const QRectF r = painter.plotRect();
        // The divisor 2000 turns milliseconds into seconds and halves the two-way path. First row:
        // 3800 * 973 * 0.02 / 2000 = 36.97 m.
        const double end = velocity * (samples - 1 - onset) * dtMillis / 2000.0;
        const QVector<VynPlotMath::Tick> ticks = VynPlotMath::rangeTicks(
            plot.depthAt(0), plot.depthAt(samples - 1), r.left(), r.right(), 12, QStringLiteral("(m)"), 0.0);
        QVERIFY(ticks.size() >= 4);
        QCOMPARE(ticks.first().label, QStringLiteral("0"));
        // The zero tick must match the painter's own position for the onset sample, not merely the
        // left edge of the plot.
        QVERIFY(std::abs(ticks.first().x - painter.xOfSample(onset)) < 1e-6);
        QVERIFY(ticks.last().label.endsWith(QStringLiteral("(m)")));
        for (const VynPlotMath::Tick& t : ticks) {
            const double metres = QString(t.label).remove(QStringLiteral("(m)")).toDouble();
            QVERIFY(metres >= 0.0 && metres <= end + 1e-9);
            // Going from pixel back to sample checks the label against the wave's arrival
            // independently of how the tick was placed.
            const double millis = (painter.sampleOfX(t.x) - onset) * dtMillis;
            QVERIFY2(std::abs(velocity * millis / 2000.0 - metres) < 1e-6, qPrintable(t.label));
        }
        QCOMPARE(VynPlotMath::depthMetres(2000.0 * 12.0 / velocity, velocity), 12.0);
        QVERIFY(std::abs(VynPlotMath::twoWayMillis(12.0, velocity) - 24000.0 / velocity) < 1e-12);
    }

    void readoutGivesTimeDepthAndValue()
    {
        QCOMPARE(VynPlotMath::readout(7.3249, 12.041, 2650.4),
            QStringLiteral("时间 7.32 ms  深度 12.04 m  幅值 2650"));
        // A depth that is not a number drops its whole field from the text.
        QCOMPARE(VynPlotMath::readout(7.3249, std::nan(""), -3.0), QStringLiteral("时间 7.32 ms  幅值 -3"));
        VynPlot plot;
        plot.nSamples = 1024;
        plot.dSampleMillis = 0.02;
        plot.nOnset = 50;
        plot.dVelocity = 4000.0;
        QVector<double> lead(1024);
        for (int i = 0; i < lead.size(); ++i)
            lead[i] = i;
        // The constant blow comes first and the lead is a ramp whose value equals its index, so
        // the readout shows both which trace and which sample it used: -7 would mean the wrong
        // trace.
        plot.traces.append({QVector<double>(1024, -7.0), VynPlot::Blow});
        plot.traces.append({lead, VynPlot::Lead});
        // Sample 300: 6 ms from the start, 5 ms after the onset, 10 m at 4000 m/s.
        QCOMPARE(plot.readoutAt(300.2), QStringLiteral("时间 6.00 ms  深度 10.00 m  幅值 300"));
    }
};

// QFontMetricsF needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(tst_VynPlotMath)
#include "tst_VynPlotMath.moc"
