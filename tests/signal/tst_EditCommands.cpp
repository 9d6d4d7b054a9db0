// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SettingsStore.h"
#include "signal/Amplification.h"
#include "signal/EditCommands.h"

#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {
constexpr std::int32_t kFs = 500000;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A wave of n samples as the reader builds its block: the samples, 0, the sampling frequency.
SharedWaveBlock wave(const QVector<std::int32_t>& samples)
{
    SharedWaveBlock b = makeWaveBlock();
    std::copy(samples.begin(), samples.end(), b->data());
    // The 0 and the frequency sit directly behind the last sample, so a routine that runs past its
    // count changes them. amplify() relies on this when it checks values[4] and values[5] of a
    // four-sample wave.
    b->values[samples.size()] = 0;
    b->values[samples.size() + 1] = kFs;
    return b;
}

ModelRecord record()
{
    ModelRecord rec;
    // yScale() compares whole records with memcmp, which also looks at padding bytes. Zeroing the
    // memory first gives bytes that resetModelRecord() may not set a known value.
    std::memset(&rec, 0, sizeof rec);
    resetModelRecord(rec, 0);
    return rec;
}
} // namespace

// Checks the edit commands on small waves and records whose results can be worked out by hand. The
// stretch and Y-scale tests run one command on a fresh record, the wave tests change the samples
// of a block in place, and the curve tests read the global g_dAmpCurve that buildAmpCurve() fills.
// That curve and the SettingsStore outlive a test function, so each test sets the values it
// depends on.
class tst_EditCommands : public QObject {
    Q_OBJECT
private slots:
    // Runs before the first test function, so standard paths looked up from then on lead to Qt's
    // test locations and not to the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Compress halves and expand doubles, with the result held between 1 and 1024. From 1.5, half
    // would be 0.75, so the row expects 1.
    void stretch_data()
    {
        QTest::addColumn<bool>("expand");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::newRow("compress halves") << false << 8.0 << 4.0;
        QTest::newRow("compress stays at 1") << false << 1.0 << 1.0;
        QTest::newRow("compress 1.5") << false << 1.5 << 1.0;
        QTest::newRow("expand doubles") << true << 1.0 << 2.0;
        QTest::newRow("expand reaches 1024") << true << 512.0 << 1024.0;
        QTest::newRow("expand stays at 1024") << true << 1024.0 << 1024.0;
    }
    void stretch()
    {
        QFETCH(bool, expand);
        QFETCH(double, before);
        QFETCH(double, after);
        ModelRecord rec = record();
        rec.dStretch = before;
        SettingsStore* store = SettingsStore::instance();
        // No row expects -1, so the comparison with the store below also proves a write in the
        // rows where the stretch itself stays the same, such as 1 at the lower end.
        store->dStretch = -1.0;
        if (expand)
            edit::expand(rec, *store);
        else
            edit::compress(rec, *store);
        QCOMPARE(double(rec.dStretch), after);
        QCOMPARE(store->dStretch, after);
        // The store is one object for the whole program. Without this reset the stretch of the
        // last row would reach the tests that follow.
        store->setDefaults();
    }

    // The scale moves to the next step in the command's direction, even from a value between two
    // steps: 1.5 falls to 1 and 250 rises to 300. At 0.003 and 300 it stays put.
    void yScale_data()
    {
        QTest::addColumn<bool>("expand");
        QTest::addColumn<float>("before");
        QTest::addColumn<float>("after");
        QTest::newRow("compress from 0.004") << false << 0.004f << 0.003f;
        QTest::newRow("compress from 1.5") << false << 1.5f << 1.0f;
        QTest::newRow("compress at the floor") << false << 0.003f << 0.003f;
        QTest::newRow("expand from 250") << true << 250.0f << 300.0f;
        QTest::newRow("expand from 2") << true << 2.0f << 3.0f;
        QTest::newRow("expand at the ceiling") << true << 300.0f << 300.0f;
    }
    void yScale()
    {
        QFETCH(bool, expand);
        QFETCH(float, before);
        QFETCH(float, after);
        ModelRecord rec = record();
        rec.fYScale = before;
        const ModelRecord untouched = rec;
        if (expand)
            edit::yExpand(rec);
        else
            edit::yCompress(rec);
        QCOMPARE(float(rec.fYScale), after);
        // Puts the one expected change back, so that the byte comparison covers all the other
        // fields at once.
        rec.fYScale = untouched.fYScale;
        QVERIFY(std::memcmp(&rec, &untouched, sizeof rec) == 0); // nothing else changes
    }

    // canReverse() needs a path that isn't empty as well as the number 1, while canAmplify()
    // decides on the number alone.
    void guards()
    {
        QVERIFY(edit::canReverse(QStringLiteral("/p/site.abp"), 1));
        QVERIFY(!edit::canReverse(QString(), 1));
        QVERIFY(!edit::canReverse(QStringLiteral("/p/site.abp"), 2));
        QVERIFY(edit::canAmplify(1));
        QVERIFY(!edit::canAmplify(0));
        QVERIFY(!edit::canAmplify(3));
    }

    // Reversing changes the sign of the samples and leaves their order alone. The count of 4 is
    // one less than the samples given, so the 9 shows where the work stops.
    void reverse()
    {
        SharedWaveBlock b = wave({1, -2, kMin, kMax, 9});
        edit::reverseWave(b, 4);
        QCOMPARE(b->values[0], -1);
        QCOMPARE(b->values[1], 2);
        QCOMPARE(b->values[2], kMax); // INT32_MIN has no negative
        QCOMPARE(b->values[3], -kMax);
        QCOMPARE(b->values[4], 9); // past n

        // n beyond the block stops at 8192 samples: the two values after them stay.
        SharedWaveBlock full = makeWaveBlock();
        full->values[kMaxSamples - 1] = 3;
        full->values[kMaxSamples] = 0;
        full->values[kMaxSamples + 1] = kFs;
        edit::reverseWave(full, 100000);
        QCOMPARE(full->values[kMaxSamples - 1], -3);
        QCOMPARE(full->values[kMaxSamples + 1], kFs);

        // The six waves of the list, and no more; a missing one is skipped.
        QVector<SharedWaveBlock> waves;
        // Wave i holds the single sample 10 + i, and entry 2 is a null block. After the call entry
        // 5 must read -15 and entry 6 still 16.
        for (int i = 0; i < 7; ++i)
            waves.append(i == 2 ? SharedWaveBlock() : wave({10 + i}));
        edit::reverseWaves(waves, 1);
        for (int i = 0; i < 7; ++i)
            if (waves[i])
                QCOMPARE(waves[i]->values[0], i < 6 ? -(10 + i) : 10 + i);
        edit::reverseWave(SharedWaveBlock(), 5);
    }

    // Each row names one index of the curve and the gain expected there. The log curve climbs from
    // 1 to 1 + 2.5 = 3.5 over a full buffer, but with 5 samples its last value is still 1.
    void curves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("value");
        QTest::newRow("none") << 0 << 2.5 << 8192 << 100 << 1.0;
        QTest::newRow("constant") << 1 << 2.5 << 8192 << 8191 << 2.5;
        QTest::newRow("log first sample") << 3 << 2.5 << 8192 << 0 << 1.0;
        QTest::newRow("log last sample") << 3 << 2.5 << 8192 << 8191 << 3.5;
        QTest::newRow("log, 5 samples") << 3 << 2.5 << 5 << 4 << 1.0;
        QTest::newRow("exp first sample") << 2 << 2.5 << 8192 << 0 << 1.0;
        // The exponential grows as exp(i / n * factor) through index n / 2 - 1 and keeps that
        // value afterwards. For 8192 samples this is index 4095, with exp(1.2497), about 3.489.
        QTest::newRow("exp before the middle") << 2 << 2.5 << 8192 << 4095 << std::exp(4095.0 / 8192.0 * 2.5);
        QTest::newRow("exp holds after it") << 2 << 2.5 << 8192 << 4096 << std::exp(4095.0 / 8192.0 * 2.5);
        QTest::newRow("exp last sample") << 2 << 2.5 << 8192 << 8191 << std::exp(4095.0 / 8192.0 * 2.5);
        QTest::newRow("exp, 1 sample") << 2 << 2.5 << 1 << 0 << 1.0;
        // The half is an integer division: 5 / 2 = 2, so index 1 is the last that grows and index
        // 4 repeats its exp(0.2), about 1.221.
        QTest::newRow("exp, odd count") << 2 << 1.0 << 5 << 4 << std::exp(1.0 / 5.0);
    }
    void curves()
    {
        QFETCH(int, type);
        QFETCH(double, factor);
        QFETCH(int, n);
        QFETCH(int, index);
        QFETCH(double, value);
        buildAmpCurve(type, factor, n);
        QVERIFY2(std::fabs(g_dAmpCurve[index] - value) < 1e-3 * value,
            qPrintable(QString::number(g_dAmpCurve[index], 'g', 17)));
        // The row compares one index only. This loop finds an infinity or NaN at the others, as a
        // logarithm of 0 would leave.
        for (int i = 0; i < n; ++i)
            QVERIFY(std::isfinite(g_dAmpCurve[i]));
    }

    void unknownTypeKeepsTheCurve()
    {
        buildAmpCurve(1, 4.0, 100);
        // Type 7 must write nothing, so index 50 still holds the 4 of the call before and not 9.
        buildAmpCurve(7, 9.0, 100);
        QCOMPARE(g_dAmpCurve[50], 4.0);
        buildAmpCurve(1, 4.0, 100000); // clamped to the buffer
        QCOMPARE(g_dAmpCurve[kMaxSamples - 1], 4.0);
    }

    void applyStaysInsideTheWave()
    {
        SignalParams p;
        p.nSampleCount = 8192; // stale: the wave holds 100
        p.nAmpType = 1;
        p.dAmpFactor = 2.0;
        double src[200], dst[200];
        std::fill(src, src + 200, 3.0);
        std::fill(dst, dst + 200, -1.0);
        // The count used is the smaller of the parameters' and the wave's: 100 here and 50 below.
        // No curve is built beforehand, so the result 3 * 2 = 6 shows that applyAmpCurve() builds
        // its own from p.
        QCOMPARE(applyAmpCurve(p, src, dst, 100), 100);
        QCOMPARE(dst[99], 6.0);
        QCOMPARE(dst[100], -1.0);
        p.nSampleCount = 50;
        QCOMPARE(applyAmpCurve(p, src, dst, 100), 50);
    }

    void amplify()
    {
        SignalParams p;
        p.nSampleCount = 8192; // more than the wave holds: the 0 and fs after it stay
        p.nAmpType = 1;
        p.dAmpFactor = 2.5;
        SharedWaveBlock b = wave({10, -10, 3, -3});
        QCOMPARE(edit::amplifyWave(b, 4, p), 4);
        QCOMPARE(b->values[0], 25);
        QCOMPARE(b->values[1], -25);
        QCOMPARE(b->values[2], 7); // 7.5 truncated toward zero
        QCOMPARE(b->values[3], -7); // -7.5 likewise
        QCOMPARE(b->values[4], 0);
        QCOMPARE(b->values[5], kFs);

        // Twice multiplies twice.
        p.dAmpFactor = 2.0;
        SharedWaveBlock twice = wave({5, -6, 7});
        // The list holds a pointer to the same block, so the second call works on the first one's
        // result: 5 becomes 10, then 20.
        edit::amplifyWaves({twice}, 3, p);
        edit::amplifyWaves({twice}, 3, p);
        QCOMPARE(twice->values[0], 20);
        QCOMPARE(twice->values[1], -24);
        QCOMPARE(twice->values[2], 28);

        // Results past the 32-bit range are held at its ends, NaN becomes 0.
        SharedWaveBlock big = wave({kMax, kMin, 1});
        p.dAmpFactor = 3.0;
        edit::amplifyWave(big, 3, p);
        QCOMPARE(big->values[0], kMax);
        QCOMPARE(big->values[1], kMin);
        QCOMPARE(big->values[2], 3);
        p.dAmpFactor = std::numeric_limits<double>::quiet_NaN();
        edit::amplifyWave(big, 3, p);
        QCOMPARE(big->values[2], 0);
        QCOMPARE(edit::amplifyWave(SharedWaveBlock(), 3, p), 0);
    }
};

QTEST_GUILESS_MAIN(tst_EditCommands)
#include "tst_EditCommands.moc"
