// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRecords.h"
#include "evaluation/LengthScale.h"
#include "evaluation/SegmentLengths.h"

#include <QTest>

#include <cmath>

namespace {

// 500 kHz, V1 5000 m/s and V2 4000 m/s: 5 mm a sample in the free segment, 4 mm beyond. Head 100,
// free end 300 (1 m exposed), bottom 800 (3 m measured).
ModelRecord bolt()
{
    ModelRecord rec = testrecords::blankRecord();
    rec.nFreeSegV = 5000;
    rec.nConcreteSegV = 4000;
    rec.nHeadPos = 100;
    rec.nFreePos = 300;
    rec.nTailPos = 800;
    return rec;
}

} // namespace

class tst_LengthScale : public QObject {
    Q_OBJECT
private slots:
    // The scale and the printed lengths are one: the free end at the exposed length, the bottom at
    // the measured one, severe voids at V1 included, in whatever order a defect was dragged.
    void marksSitAtThePrintedLengths_data()
    {
        QTest::addColumn<QVector<QVector<int>>>("flaws");
        QTest::newRow("no defects") << QVector<QVector<int>>{};
        QTest::newRow("a void") << QVector<QVector<int>>{{400, 500, 1, 3}};
        QTest::newRow("a void dragged right to left") << QVector<QVector<int>>{{500, 400, 1, 3}};
        QTest::newRow("a void across the free end") << QVector<QVector<int>>{{250, 350, 1, 3}};
        QTest::newRow("overlapping voids") << QVector<QVector<int>>{{400, 500, 1, 3}, {450, 600, 1, 3}};
        QTest::newRow("not a void") << QVector<QVector<int>>{{400, 500, 1, 2}, {410, 420, 0, 3}};
    }
    void marksSitAtThePrintedLengths()
    {
        QFETCH(QVector<QVector<int>>, flaws);
        ModelRecord rec = bolt();
        QVector<FlawEntity> list;
        for (const QVector<int>& f : flaws)
            list << testrecords::flaw(f[0], f[1], f[2], f[3]);
        flawsToRecord(rec, list);
        const SegmentLengths len = computeSegmentLengths(rec);
        const LengthScale::Scale scale(rec);
        QCOMPARE(scale.metresAt(100), 0.0);
        QCOMPARE(scale.metresAt(rec.nFreePos), double(len.fExposed));
        QCOMPARE(scale.metresAt(rec.nTailPos), double(len.fMeasured));
        // and back: every sample from its metres
        for (int s = 0; s <= 1000; s += 7)
            QVERIFY2(std::fabs(scale.sampleAt(scale.metresAt(s)) - s) < 1e-3, qPrintable(QString::number(s)));
    }

    // Metre k at the pixel of the sample k metres from the head: the tick at the measured length
    // is the bottom mark's pixel, and the scale is V1 before the free end, V2 after it.
    void tickAtTheMeasuredLengthIsTheBottomMark()
    {
        const ModelRecord rec = bolt();
        const LengthScale::Scale scale(rec);
        const int n = 1024, left = 40, width = 1400;
        const auto ticks = LengthScale::ticks(scale, 0, n, left, width, 1);
        QCOMPARE(ticks.size(), 4); // 0..3 m to the last sample, 1024, at 3.896 m
        QCOMPARE(LengthScale::label(ticks.last()), QStringLiteral("3(m)"));
        QCOMPARE(LengthScale::label(ticks.first()), QStringLiteral("0"));
        const auto pixel = [&](int s) { return int(std::floor(s * (double(width) / n) + left)); };
        QCOMPARE(int(std::floor(ticks[0].x)), pixel(100));
        QCOMPARE(int(std::floor(ticks[1].x)), pixel(300)); // 1 m: the free end, 200 samples at V1
        QCOMPARE(int(std::floor(ticks[2].x)), pixel(550)); // 2 m: 250 samples further at V2
        QCOMPARE(int(std::floor(ticks[3].x)), pixel(800)); // 3 m: the bottom mark
        QCOMPARE(double(computeSegmentLengths(rec).fMeasured), 3.0);

        // The n samples shown from sample 500 on: the first metres are left of the plot.
        const auto panned = LengthScale::ticks(scale, 500, 512, left, width, 1);
        QCOMPARE(panned.size(), 2);
        QCOMPARE(panned.first().metres, 2);
        QCOMPARE(panned.first().x, left + (550 - 500) * double(width) / 512);
    }

    void guards_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("n");
        QTest::addColumn<quint32>("fs");
        QTest::newRow("no sampling rate") << 60 << 2048 << 0u;
        QTest::newRow("head past the shown samples") << 3000 << 2048 << 500000u;
        QTest::newRow("no samples") << 0 << 0 << 500000u;
    }
    void guards()
    {
        QFETCH(int, head);
        QFETCH(int, n);
        QFETCH(quint32, fs);
        ModelRecord rec = bolt();
        rec.nHeadPos = head;
        rec.nFreePos = head;
        rec.nTailPos = head + 100;
        rec.nSampleRate = fs;
        QVERIFY(LengthScale::ticks(LengthScale::Scale(rec), 0, n, 40, 1000, 1).isEmpty());
        if (fs == 0) {
            QVERIFY(std::isnan(LengthScale::Scale(rec).metresAt(100)));
            QVERIFY(std::isnan(LengthScale::Scale(rec).sampleAt(1.0)));
        }
    }

    void stepsAndDamagedRecords()
    {
        ModelRecord rec = bolt();
        rec.nFreePos = rec.nHeadPos = 0;
        rec.nTailPos = 8000;
        rec.nConcreteSegV = 5000; // 5 mm a sample
        const LengthScale::Scale scale(rec);
        QCOMPARE(LengthScale::stepFor(scale, 0, 8192, 30), 2); // 41 m
        QCOMPARE(LengthScale::stepFor(scale, 0, 6100, 30), 2); // 30.5 m rounds up to 31
        QCOMPARE(LengthScale::stepFor(scale, 0, 6080, 30), 1); // 30.4 m
        // 1 Hz sampling: 16 million metres must not mean 8 million labels.
        rec.nSampleRate = 1;
        const auto ticks = LengthScale::ticks(LengthScale::Scale(rec), 0, 8192, 40, 1000, 2);
        QVERIFY(ticks.size() <= LengthScale::kMaxTicks + 1);
        QVERIFY(ticks.size() > 1);
    }
};

QTEST_MAIN(tst_LengthScale)
#include "tst_LengthScale.moc"
