// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/LengthScale.h"

#include <QTest>

class tst_LengthScale : public QObject {
    Q_OBJECT
private slots:
    void guards_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("mps");
        QTest::newRow("no sampling rate") << 60 << 2048 << LengthScale::metresPerSample(4700, 0);
        QTest::newRow("no velocity") << 60 << 2048 << LengthScale::metresPerSample(0, 500000);
        QTest::newRow("head past the shown samples") << 3000 << 2048 << 0.0047;
        QTest::newRow("head before the first sample") << -5 << 2048 << 0.0047;
        QTest::newRow("no samples") << 0 << 0 << 0.0047;
    }
    void guards()
    {
        QFETCH(int, head);
        QFETCH(int, n);
        QFETCH(double, mps);
        QVERIFY(LengthScale::ticks(head, n, 40, 1000, mps, 1).isEmpty());
    }

    void metreKAtTheSampleKMetresPastTheHead()
    {
        const double mps = LengthScale::metresPerSample(4700, 500000);
        QCOMPARE(mps, 0.0047);
        const auto ticks = LengthScale::ticks(60, 2048, 40, 1400, mps, 1);
        QCOMPARE(ticks.size(), 10); // 9.34 m after the head
        for (const auto& t : ticks)
            QCOMPARE(t.x, 40 + (60 + t.metres / mps) * 1400 / 2048);
        QVERIFY(ticks.last().last);
        QCOMPARE(LengthScale::label(ticks.last()), QStringLiteral("9(m)"));
        QCOMPARE(LengthScale::label(ticks.first()), QStringLiteral("0"));
        QCOMPARE(LengthScale::stepFor(2048, mps, 30), 1);
        QCOMPARE(LengthScale::stepFor(8192, 0.005, 30), 2); // 41 m
        QCOMPARE(LengthScale::stepFor(6100, 0.005, 30), 2); // 30.5 m rounds up to 31
        QCOMPARE(LengthScale::stepFor(6080, 0.005, 30), 1); // 30.4 m
    }

    void aDamagedRecordCannotAskForMillionsOfTicks()
    {
        const auto ticks = LengthScale::ticks(0, 8192, 40, 1000, LengthScale::metresPerSample(4000, 1), 2);
        QVERIFY(ticks.size() <= LengthScale::kMaxTicks + 1);
        QVERIFY(ticks.size() > 1);
    }
};

QTEST_MAIN(tst_LengthScale)
#include "tst_LengthScale.moc"
