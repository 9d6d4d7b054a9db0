// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/Compactness.h"
#include "evaluation/MarksFromLengths.h"
#include "evaluation/SegmentLengths.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

// Checks the grading of a bolt and the way back from edited lengths to marks. Grading divides the
// amplitude ratio by a factor for the measured length, maps the result onto a piecewise line to
// get the compactness, and picks a class from 0 (best) to 3, with a length that is too short
// forcing 3. The reverse tests turn lengths into sample marks with marksFromLengths or moveMarks
// and use computeSegmentLengths to confirm them. Tests share no state; each builds its own record
// or inputs.
class tst_Compactness : public QObject {
    Q_OBJECT
private slots:
    void workedExamples_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<float>("measured");
        QTest::addColumn<double>("design");
        QTest::addColumn<double>("rc");
        QTest::addColumn<double>("cp");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("grade");
        QTest::addColumn<bool>("lengthOk");
        // 3.5 m takes the factor 1.0, so rc = 0.5 / 1.0 = 0.5. From 80 at rc 0.4 the line falls by
        // 25 per unit: 80 - 0.1 * 25 = 77.5, shown as 77, class 2.
        QTest::newRow("3.5 m, f 1") << 0.5f << 3.5f << 3.5 << 0.5 << 77.5 << 77 << 2 << true;
        QTest::newRow("8.5 m, f 0.5") << 0.5f << 8.5f << 8.5 << 1.0 << 65.0 << 65 << 3 << true;
        // The expected rc starts from double(0.1f) because 0.1f is not 0.1: they differ by about
        // 1.5e-8 in relative terms, more than QCOMPARE allows between doubles.
        QTest::newRow("2.5 m, f 1.2")
            << 0.1f << 2.5f << 2.5 << double(0.1f) / 1.2 << 95.8333 << 95 << 0 << true;
        QTest::newRow("1.5 m, f 1.5")
            << 0.1f << 1.5f << 1.5 << double(0.1f) / 1.5 << 96.6667 << 96 << 0 << true;
        // 1.5 m is 75 % of the design length, so the class is 3 although a compactness of 96 alone
        // would give 0.
        QTest::newRow("1.5 m of 2 m: too short")
            << 0.1f << 1.5f << 2.0 << double(0.1f) / 1.5 << 96.6667 << 96 << 3 << false;
        QTest::newRow("exactly 10 m takes f 0.4")
            << 0.2f << 10.0f << 10.0 << double(0.2f) / 0.4 << 77.5 << 77 << 2 << true;
        QTest::newRow("exactly 3 m takes f 1.2")
            << 0.12f << 3.0f << 3.0 << double(0.12f) / 1.2 << 95.0 << 95 << 0 << true;
        // 9.5 m is exactly 95 % and still passes. Class 3 comes from the compactness here: rc =
        // 0.5 / 0.4 = 1.25 gives 75 - 0.65 * 25 = 58.75.
        QTest::newRow("9.5 of 10 m is acceptable")
            << 0.5f << 9.5f << 10.0 << double(0.5f) / 0.4 << 58.75 << 58 << 3 << true;
        QTest::newRow("4.75 of 5 m, class 2")
            << 0.45f << 4.75f << 5.0 << double(0.45f) / 0.9 << 77.5 << 77 << 2 << true;
        // One float step below 4.75 m fails the length check. The compactness stays at 77.5 and
        // the class drops from 2 to 3.
        QTest::newRow("just under 0.95")
            << 0.45f << std::nextafter(4.75f, 0.0f) << 5.0 << double(0.45f) / 0.9 << 77.5 << 77 << 3 << false;
        QTest::newRow("rc 0 is 100") << 0.0f << 3.5f << 3.5 << 0.0 << 100.0 << 100 << 0 << true;
        // Below rc 0.2 the line is 100 - 50 * rc and runs on past 100: -0.2 gives 110.
        QTest::newRow("negative ratio, not clamped")
            << -0.2f << 3.5f << 3.5 << double(-0.2f) << 110.0 << 110 << 0 << true;
        // There is no lower limit either: 75 - (4.0 - 0.6) * 25 = -10.
        QTest::newRow("large ratio, below 0") << 4.0f << 3.5f << 3.5 << 4.0 << -10.0 << -10 << 3 << true;
        // Without a design length nothing can be too short. The row also shows that the factor
        // follows the measured length: a length of 0 would take 1.5, not the 1.0 behind this rc.
        QTest::newRow("design length 0 passes") << 0.5f << 3.5f << 0.0 << 0.5 << 77.5 << 77 << 2 << true;
    }
    void workedExamples()
    {
        QFETCH(float, ratio);
        QFETCH(float, measured);
        QFETCH(double, design);
        QFETCH(double, rc);
        QFETCH(double, cp);
        QFETCH(int, shown);
        QFETCH(int, grade);
        QFETCH(bool, lengthOk);
        const CompactnessResult r = computeCompactness(ratio, measured, design);
        QCOMPARE(r.dRc, rc);
        // The table gives the compactness to four decimals, such as 95.8333, hence the tolerance.
        QVERIFY2(std::abs(double(r.fCompactness) - cp) < 1e-4, qPrintable(QString::number(r.fCompactness)));
        QCOMPARE(r.fCompactness, float(compactnessFromRc(rc)));
        QCOMPARE(floorCompactness(r.fCompactness), float(shown));
        QCOMPARE(r.nGrade, grade);
        QCOMPARE(r.bLengthOk, lengthOk);
    }

    void correctionTableBoundaries_data()
    {
        QTest::addColumn<float>("length");
        QTest::addColumn<double>("factor");
        // Ten factors for nine boundaries: a length of exactly L still takes f[L - 2], and
        // anything above it takes f[L - 1]. At L = 3 that is 1.2, then 1.0.
        const double f[] = {1.5, 1.2, 1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3};
        for (int L = 2; L <= 10; ++L) {
            QTest::addRow("exactly %d", L) << float(L) << f[L - 2];
            // nextafter gives the very next float, so a boundary that is off by the smallest step
            // is caught.
            QTest::addRow("just over %d", L) << std::nextafter(float(L), 100.0f) << f[L - 1];
        }
        // The end factors hold beyond the listed boundaries, down to 0 and up past 10 m.
        QTest::newRow("0") << 0.0f << 1.5;
        QTest::newRow("100") << 100.0f << 0.3;
    }
    void correctionTableBoundaries()
    {
        QFETCH(float, length);
        QFETCH(double, factor);
        QCOMPARE(lengthCorrectionFactor(length), factor);
    }

    void lineMeetsAtItsJoints()
    {
        QCOMPARE(compactnessFromRc(0.2), 90.0);
        QCOMPARE(compactnessFromRc(0.4), 80.0);
        QCOMPARE(compactnessFromRc(0.6), 75.0);
        // just below a joint takes the steeper piece and lands within rounding of the joint
        QVERIFY(std::abs(compactnessFromRc(std::nextafter(0.2, 0.0)) - 90.0) < 1e-12);
        QVERIFY(std::abs(compactnessFromRc(std::nextafter(0.4, 0.0)) - 80.0) < 1e-12);
        QCOMPARE(float(compactnessFromRc(0.5)), 77.5f);
    }

    void classBoundaries_data()
    {
        QTest::addColumn<float>("cp");
        QTest::addColumn<int>("grade");
        QTest::addColumn<float>("shown");
        // A limit belongs to the better class: 90 is class 0, 80 is class 1 and 75 is class 2.
        QTest::newRow("90") << 90.0f << 0 << 90.0f;
        QTest::newRow("89.99") << 89.99f << 1 << 89.0f;
        QTest::newRow("80") << 80.0f << 1 << 80.0f;
        QTest::newRow("79.999") << 79.999f << 2 << 79.0f;
        QTest::newRow("75") << 75.0f << 2 << 75.0f;
        QTest::newRow("74.99") << 74.99f << 3 << 74.0f;
        // A compactness that is not a number must land in the worst class and stay NaN when
        // floored, not turn into a number.
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 3
                             << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("-inf") << -std::numeric_limits<float>::infinity() << 3
                              << -std::numeric_limits<float>::infinity();
    }
    void classBoundaries()
    {
        QFETCH(float, cp);
        QFETCH(int, grade);
        QFETCH(float, shown);
        QCOMPARE(gradeFromCompactness(cp, true), grade);
        // With the length check failed, the class is 3 whatever the compactness.
        QCOMPARE(gradeFromCompactness(cp, false), 3);
        const float f = floorCompactness(cp);
        // NaN never equals itself, so that row needs the isnan branch; -inf passes the plain
        // comparison.
        QVERIFY(f == shown || (std::isnan(f) && std::isnan(shown)));
    }

    void ratioAtTheJoints()
    {
        // r = 0.2 and 0.4 as float32 sit a hair above the joints; the class is decided on the
        // float32 compactness, so they read 90 / Ⅰ类 and 80 / Ⅱ类 as the grading table shows.
        CompactnessResult r = computeCompactness(0.2f, 3.5f, 3.5);
        QVERIFY(r.dRc > 0.2);
        // In double the result is about 1.5e-7 below 90. Floats near 90 lie about 7.6e-6 apart, so
        // narrowing gives exactly 90. Grading the double instead would give class 1.
        QCOMPARE(r.fCompactness, 90.0f);
        QCOMPARE(r.nGrade, 0);
        r = computeCompactness(0.4f, 3.5f, 3.5);
        QCOMPARE(r.fCompactness, 80.0f);
        QCOMPARE(r.nGrade, 1);
        // Cp of about 89.99: class Ⅱ although a whole 89 is shown
        r = computeCompactness(0.2002f, 3.5f, 3.5);
        // 90 - 0.0002 * 50 = 89.99, far enough below 90 to survive the narrowing to float.
        QVERIFY(r.fCompactness > 89.98f && r.fCompactness < 90.0f);
        QCOMPARE(r.nGrade, 1);
        QCOMPARE(floorCompactness(r.fCompactness), 89.0f);
    }

    void amplitudeRatioIsBottomOverTop()
    {
        // The top amplitude comes first and is the divisor: 300 / 1200 = 0.25.
        QCOMPARE(amplitudeRatio(1200, 300), 0.25);
        QCOMPARE(amplitudeRatio(800, -200), -0.25);
        // A top amplitude of 0 is not refused. The infinity or NaN goes on into the grading, where
        // undefinedRatio expects class 3.
        QVERIFY(std::isinf(amplitudeRatio(0, 300)));
        QVERIFY(std::isnan(amplitudeRatio(0, 0)));
        QCOMPARE(float(amplitudeRatio(3, 1)), 1.0f / 3.0f); // the dialog holds it as float32
    }

    void undefinedRatio()
    {
        const float inf = std::numeric_limits<float>::infinity();
        CompactnessResult r = computeCompactness(inf, 3.5f, 3.5);
        QVERIFY(std::isinf(r.fCompactness) && r.fCompactness < 0);
        QCOMPARE(r.nGrade, 3);
        r = computeCompactness(std::numeric_limits<float>::quiet_NaN(), 3.5f, 3.5);
        QVERIFY(std::isnan(r.fCompactness));
        QCOMPARE(r.nGrade, 3);
    }

    void reverseStepReproducesEditedLengths_data()
    {
        QTest::addColumn<uint>("rate");
        QTest::addColumn<uint>("v1");
        QTest::addColumn<uint>("v2");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("voidLen");
        QTest::newRow("333333 Hz") << 333333u << 5180u << 4700u << 37 << 0;
        QTest::newRow("500000 Hz with a void") << 500000u << 5180u << 4700u << 12 << 120;
        QTest::newRow("100000 Hz, V2 above V1") << 100000u << 4000u << 5000u << 3 << 40;
        QTest::newRow("200000 Hz, head 0") << 200000u << 5180u << 3900u << 0 << 0;
    }
    void reverseStepReproducesEditedLengths()
    {
        QFETCH(uint, rate);
        QFETCH(uint, v1);
        QFETCH(uint, v2);
        QFETCH(int, head);
        QFETCH(int, voidLen);
        ModelRecord rec;
        // Clears the fields this test does not set, so that none is read uninitialised.
        std::memset(&rec, 0, sizeof rec);
        rec.nSampleRate = rate;
        rec.nFreeSegV = v1;
        rec.nConcreteSegV = v2;
        rec.nHeadPos = head;
        const double dt = 1.0 / rate;
        // Metres per sample: the echo travels down and back, so only half the path counts. At
        // 500000 Hz, 5180 m/s gives 5.18 mm and 4700 m/s gives 4.7 mm.
        const double k1 = v1 * dt * 0.5, k2 = v2 * dt * 0.5;
        // Marks are whole samples, so a length can come back up to one sample out. The larger
        // scale covers both segments: 25 mm in the row where V2 is above V1. The 1e-9 absorbs
        // rounding.
        const double oneSample = std::max(k1, k2) + 1e-9;
        for (double E = 0.0; E < 3.0; E += 0.137) {
            // A is the anchored part. The measured length M counts from the head, so it includes
            // the exposed E.
            for (double A = 2.0; A < 12.0; A += 0.731) {
                const float M = float(E + A);
                // Placeholder marks right behind the head; moveMarks has to replace both.
                rec.nFreePos = head + 1;
                rec.nTailPos = head + 2;
                // a void that the new marks still enclose, counted as the dialog did on opening
                const int voidStart = head + int(E / k1) + 5;
                // The void starts about five samples past the new free end, and at least 2 m of
                // anchored length keeps the new tail beyond it. With no void the count is 0 and
                // slot 0 is ignored.
                rec.nFlawNum = voidLen ? 1 : 0;
                rec.flaws[0].nStart = voidStart;
                rec.flaws[0].nEnd = voidStart + voidLen;
                // Type 1 with level 3 is the pair that counts as a void in the length calculation.
                rec.flaws[0].nType = 1;
                rec.flaws[0].nLevel = 3;
                QCOMPARE(moveMarks(rec, E, M, voidLen), MarkStatus::Moved);
                QCOMPARE(int(rec.nHeadPos), head);
                const SegmentLengths len = computeSegmentLengths(rec);
                // moveMarks trusted voidLen, so the samples counted between the new marks have to
                // match it; otherwise the lengths below would not agree.
                QCOMPARE(len.nVoids, voidLen);
                QVERIFY2(std::abs(len.fExposed - E) <= oneSample, qPrintable(QStringLiteral("E %1").arg(E)));
                QVERIFY2(std::abs(len.fMeasured - M) <= oneSample, qPrintable(QStringLiteral("M %1").arg(M)));
                // and the marks computed from the lengths of marks give the same marks back
                const int free = rec.nFreePos, tail = rec.nTailPos;
                // Feeding the lengths back unchanged must not shift the marks, or each pass
                // through the lengths would make them drift.
                QCOMPARE(moveMarks(rec, len.fExposed, len.fMeasured, len.nVoids), MarkStatus::Moved);
                QCOMPARE(int(rec.nFreePos), free);
                QCOMPARE(int(rec.nTailPos), tail);
            }
        }
    }

    void reverseStepKnownValues()
    {
        // k1 = 0.005, k2 = 0.004: 1 m exposed is 200 samples, 4 m anchored 1000 samples
        MarkPositions pos;
        QCOMPARE(marksFromLengths(1.0, 5.0f, 0, 100, 0.005, 0.004, pos), MarkStatus::Moved);
        QCOMPARE(pos.nFreePos, 300);
        QCOMPARE(pos.nTailPos, 1300);
        // 50 void samples carry 0.25 m at V1 instead of 0.2 m at V2
        QCOMPARE(marksFromLengths(1.0, 5.05f, 50, 100, 0.005, 0.004, pos), MarkStatus::Moved);
        // Anchored length 5.05 - 1.0 = 4.05 m. The void takes 50 * 0.005 = 0.25 m and the other
        // 3.8 m / 0.004 are 950 samples, so the tail is 300 + 950 + 50 = 1300 again.
        QCOMPARE(pos.nTailPos, 1300);
    }

    void reverseStepRefusals_data()
    {
        QTest::addColumn<double>("exposed");
        QTest::addColumn<float>("measured");
        QTest::addColumn<double>("k1");
        QTest::addColumn<double>("k2");
        QTest::addColumn<int>("status");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("k1 0") << 1.0 << 5.0f << 0.0 << 0.004 << int(MarkStatus::ZeroScale);
        QTest::newRow("k2 0") << 1.0 << 5.0f << 0.005 << 0.0 << int(MarkStatus::ZeroScale);
        QTest::newRow("k NaN") << 1.0 << 5.0f << nan << 0.004 << int(MarkStatus::ZeroScale);
        QTest::newRow("exposed inf") << inf << 5.0f << 0.005 << 0.004 << int(MarkStatus::OutOfRange);
        QTest::newRow("exposed NaN") << nan << 5.0f << 0.005 << 0.004 << int(MarkStatus::OutOfRange);
        QTest::newRow("measured NaN") << 1.0 << float(nan) << 0.005 << 0.004 << int(MarkStatus::OutOfRange);
        // -2.0 / 0.005 is -400 samples, which from head 100 gives -300, before the first sample.
        QTest::newRow("free end far before the head")
            << -2.0 << 5.0f << 0.005 << 0.004 << int(MarkStatus::OutOfRange);
        QTest::newRow("tail before sample 0")
            << 0.0 << -3.0f << 0.005 << 0.004 << int(MarkStatus::OutOfRange);
        // 1e10 m at 4 mm a sample is about 2.5e12 samples, far more than an int32 holds.
        QTest::newRow("past int32") << 1.0 << 1e10f << 0.005 << 0.004 << int(MarkStatus::OutOfRange);
    }
    void reverseStepRefusals()
    {
        QFETCH(double, exposed);
        QFETCH(float, measured);
        QFETCH(double, k1);
        QFETCH(double, k2);
        QFETCH(int, status);
        MarkPositions pos;
        // Marker values: a refusal must leave the output as the caller had it.
        pos.nFreePos = 11;
        pos.nTailPos = 22;
        QCOMPARE(int(marksFromLengths(exposed, measured, 0, 100, k1, k2, pos)), status);
        QCOMPARE(pos.nFreePos, 11);
        QCOMPARE(pos.nTailPos, 22);
        QVERIFY(!markStatusText(MarkStatus(status)).isEmpty());
    }

    void zeroRateKeepsTheRecordsMarks()
    {
        ModelRecord rec;
        std::memset(&rec, 0, sizeof rec);
        rec.nFreeSegV = 5180;
        rec.nConcreteSegV = 4700;
        rec.nHeadPos = 10;
        rec.nFreePos = 200;
        rec.nTailPos = 900;
        // The rate is still 0 from the memset, so there is no time per sample and no usable scale.
        // moveMarks must report that before it touches a mark.
        QCOMPARE(moveMarks(rec, 1.0, 4.0f, 0), MarkStatus::ZeroScale);
        QCOMPARE(int(rec.nFreePos), 200);
        QCOMPARE(int(rec.nTailPos), 900);
    }
};

QTEST_GUILESS_MAIN(tst_Compactness)
#include "tst_Compactness.moc"
