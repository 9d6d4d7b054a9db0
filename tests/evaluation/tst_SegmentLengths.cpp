// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/QualityGrade.h"
#include "evaluation/SegmentLengths.h"

#include <QTest>

#include <cmath>
#include <cstring>

namespace {

// Builds a record with only marks, velocities and sample rate set.
ModelRecord makeRecord(int head, int free, int tail, unsigned v1, unsigned v2, unsigned rate)
{
    ModelRecord rec;
    // The zeroes matter beyond tidiness: addFlaw uses nFlawNum as its next index, and unused
    // defect slots must have no length.
    std::memset(&rec, 0, sizeof rec);
    rec.nHeadPos = head;
    rec.nFreePos = free;
    rec.nTailPos = tail;
    rec.nFreeSegV = v1;
    rec.nConcreteSegV = v2;
    rec.nSampleRate = rate;
    return rec;
}

// Appends to the slot that nFlawNum points at and then counts it. The index is not checked, so a
// record takes at most its ten slots.
void addFlaw(ModelRecord& rec, int start, int end, int type, int level)
{
    FlawSlot& s = rec.flaws[int(rec.nFlawNum)];
    s.nStart = start;
    s.nEnd = end;
    s.nType = type;
    s.nLevel = level;
    rec.nFlawNum += 1;
}

// Gives the float's bit pattern, because QCOMPARE on floats is a fuzzy comparison and would accept
// a difference in the last bit.
quint32 bitsOf(float f)
{
    quint32 b;
    std::memcpy(&b, &f, 4);
    return b;
}

} // namespace

// Checks the exposed, measured and anchored lengths against sums done by hand. A sample is worth
// velocity / rate / 2 metres, halved because the echo travels there and back; samples up to the
// free end count at V1, those behind it at V2, and voids behind it at V1 again.
class tst_SegmentLengths : public QObject {
    Q_OBJECT
private slots:
    void voidCounting_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("voids");
        // free end at 200, tail at 250
        QTest::newRow("void across the free end") << 100 << 300 << 1 << 3 << 50;
        QTest::newRow("same void stored right to left") << 300 << 100 << 1 << 3 << 50;
        QTest::newRow("void wholly in the free segment") << 20 << 150 << 1 << 3 << 0;
        QTest::newRow("void wholly past the tail") << 260 << 400 << 1 << 3 << 0;
        QTest::newRow("void inside the anchored segment") << 210 << 230 << 1 << 3 << 20;
        QTest::newRow("point void") << 220 << 220 << 1 << 3 << 0;
        // Type 1 and level 3 are needed together; this row misses the level, the next two the
        // type.
        QTest::newRow("空浆 but only 严重") << 100 << 300 << 1 << 2 << 0;
        QTest::newRow("不密实 很严重") << 100 << 300 << 0 << 3 << 0;
        QTest::newRow("接缝 很严重") << 100 << 300 << 2 << 3 << 0;
    }
    void voidCounting()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, type);
        QFETCH(int, level);
        QFETCH(int, voids);
        // k1 = 0.005 m, k2 = 0.004 m per sample
        ModelRecord rec = makeRecord(100, 200, 250, 5000, 4000, 500000);
        addFlaw(rec, start, end, type, level);
        const SegmentLengths len = computeSegmentLengths(rec);
        QCOMPARE(len.nVoids, voids);
        // 100 samples from head to free end at 0.005 m.
        QCOMPARE(len.fExposed, 0.5f);
        // 50 anchored samples at 0.004 m give 0.2 m, the exposed part adds 0.5 m, and each void
        // sample adds the 0.001 m between the two scales: with 50 voids 0.75 m.
        QCOMPARE(len.fMeasured, float(0.2 + 0.5 + 0.001 * voids));
        QCOMPARE(len.fAnchored, float(double(len.fMeasured) - 0.5));
    }

    void voidsAddUpAndOnlyCountedDefectsTakePart()
    {
        ModelRecord rec = makeRecord(0, 200, 1000, 5000, 4000, 500000);
        addFlaw(rec, 300, 400, 1, 3);
        addFlaw(rec, 450, 500, 1, 3);
        addFlaw(rec, 0, 100, 1, 3); // free segment
        addFlaw(rec, 600, 900, 1, 3);
        // Slots 0 and 1 give 100 + 50 = 150; the 300 samples of slot 3 are still stored but lie
        // beyond the count.
        rec.nFlawNum = 2; // the last slot is stale
        QCOMPARE(computeSegmentLengths(rec).nVoids, 150);
        // Slot 3 now joins in: 150 + 300 = 450. Slot 2 lies before the free end, and the six
        // unused slots are zero.
        rec.nFlawNum = 1000; // damaged count: only the ten slots are read
        QCOMPARE(computeSegmentLengths(rec).nVoids, 450);
        // A negative count reads no slot at all.
        rec.nFlawNum = -3;
        QCOMPARE(computeSegmentLengths(rec).nVoids, 0);
    }

    void exposedEntersAsFloat32()
    {
        // At 333333 Hz the measured length differs in its last bit depending on whether the
        // exposed length joins the sum before or after rounding to float32; the stored one joins
        // after (0x3f54155b, against 0x3f54155a for the double sum).
        const ModelRecord rec = makeRecord(0, 5, 117, 5180, 4700, 333333);
        const SegmentLengths len = computeSegmentLengths(rec);
        QCOMPARE(bitsOf(len.fExposed), bitsOf(float(5 * (5180.0 / 333333.0 * 0.5))));
        QCOMPARE(QString::number(bitsOf(len.fMeasured), 16), QStringLiteral("3f54155b"));
        float exposed = 0, measured = 0;
        // The overload taking plain values and a sample interval must give the same bits as the
        // one taking a record.
        QCOMPARE(
            computeSegmentLengths(rec.flaws, 0, 5, 117, 0, 5180, 4700, 1.0 / 333333, exposed, measured), 0);
        QCOMPARE(bitsOf(measured), 0x3f54155bu);
    }

    void voidSamplesCountAtFreeBarVelocity()
    {
        // 4 m of anchoring at V2 with 1 m of it a void measured at V1 instead
        ModelRecord rec = makeRecord(0, 200, 1200, 5000, 4000, 500000);
        addFlaw(rec, 400, 650, 1, 3);
        const SegmentLengths len = computeSegmentLengths(rec);
        QCOMPARE(len.nVoids, 250);
        QCOMPARE(len.fExposed, 1.0f);
        // Exposed 200 x 0.005 = 1 m, sound anchoring 750 x 0.004 = 3 m, void 250 x 0.005 = 1.25 m:
        // together 5.25 m, and 4.25 m without the exposed part.
        QCOMPARE(len.fMeasured, 5.25f);
        QCOMPARE(len.fAnchored, 4.25f);
    }

    void zeroRateOrVelocityGivesZeroLengths()
    {
        // A rate of 0 must not lead to a division by zero: the lengths are 0, while the voids,
        // counted in samples, still come to 100.
        ModelRecord rec = makeRecord(10, 200, 900, 5180, 4700, 0);
        addFlaw(rec, 300, 400, 1, 3);
        SegmentLengths len = computeSegmentLengths(rec);
        QCOMPARE(len.fExposed, 0.0f);
        QCOMPARE(len.fMeasured, 0.0f);
        QCOMPARE(len.nVoids, 100);
        rec.nSampleRate = 500000;
        // With only V1 at 0 the exposed part vanishes and the anchored part still has a scale;
        // with V2 at 0 as well, nothing is left to measure.
        rec.nFreeSegV = 0;
        len = computeSegmentLengths(rec);
        QCOMPARE(len.fExposed, 0.0f);
        QVERIFY(std::isfinite(len.fMeasured));
        rec.nConcreteSegV = 0;
        QCOMPARE(computeSegmentLengths(rec).fMeasured, 0.0f);
    }

    void marksBeforeTheHeadGiveNegativeLengths()
    {
        // Marks are signed: a free end dragged before the head is measured, not wrapped.
        const ModelRecord rec = makeRecord(300, 100, 1100, 5000, 4000, 500000);
        const SegmentLengths len = computeSegmentLengths(rec);
        // (100 - 300) x 0.005 = -1 m, and the 1000 samples behind the free end give 4 m, so the
        // measured length is 3 m.
        QCOMPARE(len.fExposed, -1.0f);
        QCOMPARE(len.fMeasured, 3.0f);
    }

    void names()
    {
        // The indices count from 0, so a stored class of 1 reads Ⅱ类. One past the end of each list
        // gives an empty name instead of a read outside it.
        QCOMPARE(gradeName(0), QStringLiteral("Ⅰ类"));
        QCOMPARE(gradeName(1), QStringLiteral("Ⅱ类"));
        QCOMPARE(gradeName(2), QStringLiteral("Ⅲ类"));
        QCOMPARE(gradeName(3), QStringLiteral("Ⅳ类"));
        QCOMPARE(gradeName(4), QString());
        QCOMPARE(gradeName(-1), QString());
        QCOMPARE(rockClassName(4), QStringLiteral("Ⅴ级围岩"));
        QCOMPARE(rockClassName(5), QString());
        QCOMPARE(boltTypeName(0), QStringLiteral("全长砂浆锚杆"));
        QCOMPARE(boltTypeName(6), QStringLiteral("自定义锚杆类型"));
        QCOMPARE(boltTypeName(7), QString());
    }
};

QTEST_GUILESS_MAIN(tst_SegmentLengths)
#include "tst_SegmentLengths.moc"
