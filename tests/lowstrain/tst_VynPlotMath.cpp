// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the low-strain plots, without a widget.
#include "lowstrain/VynPlotMath.h"
#include "lowstrain/VynSpectrum.h"

#include <QTest>

#include <cmath>

class tst_VynPlotMath : public QObject {
    Q_OBJECT

private slots:
    void niceStep_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("maxTicks");
        QTest::addColumn<double>("step");
        QTest::newRow("12 m in 12") << 12.0 << 12 << 1.0;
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
        QCOMPARE(VynPlotMath::niceStep(span, maxTicks), step);
    }

    void timeTicksOfTheSampleWave()
    {
        // 1024 samples at 20 us: 20.48 ms, a tick every 2 ms.
        const double end = VynPlotMath::timeEndMillis(1024, 20);
        QVERIFY(std::abs(end - 20.48) < 1e-9);
        const auto ticks = VynPlotMath::ticks(end, 40, 800, 12, QStringLiteral("(ms)"));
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
        QCOMPARE(VynPlotMath::valueY(500, 0, 10, 100), 60.0);
        QCOMPARE(VynPlotMath::valueY(500, 500, 10, 100), 10.0);
        QCOMPARE(VynPlotMath::valueY(-500, 500, 10, 100), 110.0);
        QCOMPARE(VynPlotMath::sampleX(0, 1, 40, 800), 40.0);
        QCOMPARE(VynPlotMath::sampleX(1023, 1024, 40, 800), 840.0);
    }

    // Labels clear of the plot: a caption above the highest trace point, the last tick label at
    // the end of its axis (the spectrum of 1024 samples at 20 us ends on its 2490 Hz bin).
    void labelPlacement()
    {
        const double top = VynPlotMath::plotTopBelowCaption(2, 17);
        QVERIFY(VynPlotMath::valueY(900, 900, top, 150) >= 2 + 17);
        QCOMPARE(VynPlotMath::plotTopBelowCaption(2, 0), 2.0);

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
        QCOMPARE(sp.binsUpTo(2500.0), 51);
        QCOMPARE(sp.binsUpTo(1e9), 500);
        QVERIFY(vynSpectrum(s, 0).power.isEmpty());
        QVERIFY(vynSpectrum(QVector<int>(1, 5), 20).power.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_VynPlotMath)
#include "tst_VynPlotMath.moc"
