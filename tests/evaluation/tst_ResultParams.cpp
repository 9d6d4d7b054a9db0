// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestRecords.h"
#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/Compactness.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/ResultDescription.h"
#include "evaluation/ResultParams.h"
#include "evaluation/SegmentLengths.h"

#include <QStandardPaths>
#include <QTest>

#include <cstring>
#include <limits>

namespace {

// The shared 3.5 m bolt with an install date and a test position of its own.
ModelRecord sampleRecord()
{
    // The qualifier matters: unqualified, the name would find this function itself and recurse
    // without end.
    ModelRecord rec = testrecords::sampleRecord();
    // The limits 15 and 39 are one byte less than the fields of 16 and 40 bytes, which leaves room
    // for the terminator.
    toGb18030(QStringLiteral("2024-05-01"), rec.szInstallDate, 15);
    toGb18030(QStringLiteral("K1+200 左"), rec.szTestPos, 39);
    return rec;
}

using testfiles::defaultBlock;

DescriptionInput withItems(std::initializer_list<DescriptionItem> items)
{
    // Only the listed flags are set, so the order of the list is lost and cannot influence the
    // text.
    DescriptionInput in;
    for (DescriptionItem i : items)
        in.items[size_t(i)] = true;
    return in;
}

} // namespace

// Covers the way of a result from record and settings block into ResultParams, through the
// description text, and back into both. The tests work on records in memory and compare single
// fields, so a changed neighbour shows up as well as a wrong value.
class tst_ResultParams : public QObject {
    Q_OBJECT
private slots:
    // Runs before the first test and sends the standard paths to Qt's test locations, away from
    // the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void descriptionExamples()
    {
        // A fresh input has all items off, which gives an empty text, and counts as evaluated: the
        // class is printed below without bEvaluated being set.
        DescriptionInput in;
        in.dDesignLen = 4.5;
        in.fCompactness = 87.6f;
        in.strGrade = gradeName(1);
        QCOMPARE(buildDescription(in).strText, QString());
        QCOMPARE(buildDescription(in).fCompactness, 87.6f); // untouched when the item is off

        in.items[ItemDesignLen] = in.items[ItemGrade] = true;
        QCOMPARE(buildDescription(in).strText, QStringLiteral("设计长度:4.500m,锚固质量:Ⅱ类"));

        // With the item on, 87.6 is cut down to 87.0 both in the text and in the value returned,
        // so the two agree.
        DescriptionInput c = withItems({ItemCompactness});
        c.fCompactness = 87.6f;
        const Description d = buildDescription(c);
        QCOMPARE(d.strText, QStringLiteral("饱满度:87.0%"));
        QCOMPARE(d.fCompactness, 87.0f);
    }

    // A model nobody evaluated has neither compactness nor class to tell, whatever the record holds.
    void descriptionOfAModelNotEvaluated()
    {
        DescriptionInput in = withItems({ItemDesignLen, ItemCompactness, ItemGrade});
        in.dDesignLen = 4.5;
        in.fCompactness = 90.0f;
        in.strGrade = gradeName(0);
        // The flag wins over the values: 90.0 and a class name are present, yet both items read
        // 未评定. The number itself still comes back as 90.0.
        in.bEvaluated = false;
        const Description d = buildDescription(in);
        QCOMPARE(d.strText, QStringLiteral("设计长度:4.500m,饱满度:未评定,锚固质量:未评定"));
        QCOMPARE(d.fCompactness, 90.0f);
    }

    void descriptionOrderIsFixed()
    {
        // All nine items are on, with the bolt type and rock class listed late; the text still
        // begins with them.
        DescriptionInput in = withItems({ItemDesignLen, ItemMeasuredLen, ItemExposedLen, ItemAnchorLen,
            ItemDiameter, ItemCompactness, ItemBoltType, ItemRockClass, ItemGrade});
        in.strBoltType = QStringLiteral("中空注浆锚杆");
        in.strRockClass = QStringLiteral("Ⅲ级围岩");
        in.strGrade = QStringLiteral("Ⅰ类");
        in.dDesignLen = 3.5;
        in.fMeasuredLen = 3.6f;
        in.dExposedLen = 0.2;
        in.nDiameter = 25;
        in.fCompactness = 92.0f;
        const Description d = buildDescription(in);
        QCOMPARE(d.strText,
            QStringLiteral("中空注浆锚杆,Ⅲ级围岩,设计长度:3.500m,实测长度:3.600m,外露长度:0.200m,"
                           "锚固长度:3.400m,设计直径:25mm,饱满度:92.0%,锚固质量:Ⅰ类"));
        // The anchored length is no input but measured minus exposed: 3.6f is widened to double,
        // 0.2 is taken off, and only the difference is rounded to float.
        QCOMPARE(d.fAnchorLen, float(double(3.6f) - 0.2));
    }

    void openingTakesRecordAndBlock()
    {
        ModelRecord rec = sampleRecord();
        // Type 6 is the one whose name the user gives, so the text must come from the record's
        // name field and not from the fixed list.
        rec.nBoltType = 6;
        toGb18030(QStringLiteral("胀壳式"), rec.szBoltTypeName, 19);
        ProjectInfoBlock block = defaultBlock();
        block.byteAt(kBlockItems + 3) = 0;
        block.byteAt(kBlockTestDate) = 1;
        // A value other than 0 or 1 shows that the switch is carried as a byte and not reduced to
        // true or false.
        block.byteAt(kBlockDateFlag3) = 7;
        const ResultParams p = resultParamsFromRecord(rec, block, true);
        const SegmentLengths len = computeSegmentLengths(rec);
        // The three lengths are not read from stored fields but must equal what
        // computeSegmentLengths derives from the marks of the same record.
        QCOMPARE(p.fMeasuredLen, len.fMeasured);
        QCOMPARE(p.dExposedLen, double(len.fExposed));
        QCOMPARE(p.dAnchorLen, double(len.fAnchored));
        QCOMPARE(p.fRatio, 0.25f);
        // The record holds the design length in whole millimetres, the parameters in metres: 3500
        // becomes 3.5.
        QCOMPARE(p.dDesignLen, 3500 * 0.001);
        QCOMPARE(p.nDiameter, 22u);
        QCOMPARE(p.strTestNo, QStringLiteral("T12"));
        QCOMPARE(p.strTestPos, QStringLiteral("K1+200 左"));
        QCOMPARE(p.strBoltType, QStringLiteral("胀壳式"));
        QCOMPARE(int(p.nBoltType), 6);
        QCOMPARE(int(p.abItem[3]), 0);
        QCOMPARE(int(p.abItem[9]), 1);
        QCOMPARE(int(p.bTestDate), 1);
        QCOMPARE(int(p.bDateFlag3), 7);
        QCOMPARE(int(p.bCustomLen), 0);
        QVERIFY(p.bCalc);
    }

    void writeBackKeepsNeighbouringFields()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        // Taken with calc off, so the class and compactness set by hand below are stored as they
        // are and not computed anew.
        ResultParams p = resultParamsFromRecord(rec, block, false);
        p.strTestPos = QString(45, QLatin1Char('p')); // field of 40 bytes, V2 follows
        p.strInstallDate = QString(20, QLatin1Char('i')); // field of 16 bytes, the test date follows
        p.strTestDate = QStringLiteral("2025-01-02");
        p.strBoltType = QString(25, QLatin1Char('b'));
        p.strDescription = QString(200, QChar(0x5bc6)); // 400 bytes of gb18030
        p.nGrade = 2;
        p.nRockClass = 4;
        p.fCompactness = 81.0f;
        p.dDesignLen = 4.007;
        p.bCustomLen = 1;
        p.abItem[0] = 0;
        p.abItem[9] = 5;
        p.bInstallDate = 1;
        QCOMPARE(writeBackResult(p, rec, block), MarkStatus::Moved);
        // V2 lies right behind the test position; one byte too many there would change the 4700.
        QCOMPARE(quint32(rec.nConcreteSegV), 4700u);
        // 39 of the 45 letters stay and byte 40 ends the string; the install date likewise keeps
        // 15 of 20.
        QCOMPARE(fromGb18030(rec.szTestPos, 40), QString(39, QLatin1Char('p')));
        QCOMPARE(fromGb18030(rec.szInstallDate, 16), QString(15, QLatin1Char('i')));
        QCOMPARE(fromGb18030(rec.szTestDate, 16), QStringLiteral("2025-01-02"));
        QCOMPARE(fromGb18030(rec.szBoltTypeName, 19), QString(19, QLatin1Char('b')));
        // 240 bytes hold 120 characters of two bytes each, so the cut falls between characters and
        // the other 80 are dropped.
        QCOMPARE(fromGb18030(rec.szResultDesc, 240), QString(120, QChar(0x5bc6)));
        QCOMPARE(int(rec.nReserved575), 0);
        QCOMPARE(quint32(rec.nDesignLen), 4007u); // truncating 4.007 × 1000 would give 4006
        QCOMPARE(int(rec.nQualityGrade), 2);
        QCOMPARE(int(rec.nRockGrade), 4);
        QCOMPARE(float(rec.fCompactness), 81.0f);
        QCOMPARE(int(rec.bCustomLen), 1);
        QCOMPARE(float(rec.fExposedLen), float(p.dExposedLen));
        QCOMPARE(float(rec.fReserved299), 0.0f);
        QCOMPARE(int(block.byteAt(kBlockItems)), 0);
        QCOMPARE(int(block.byteAt(kBlockItems + 9)), 5);
        QCOMPARE(int(block.byteAt(kBlockInstallDate)), 1);
        QCOMPARE(int(block.byteAt(578)), 90); // bytes past the switches are carried
    }

    void designLengthRoundTripsForEveryMillimetre()
    {
        // Many products mm * 0.001 are not exact in binary and may land just below the whole
        // millimetre, so the way back has to round. On a mismatch the failing millimetre is the
        // message.
        for (quint32 mm = 0; mm < 100000; ++mm) {
            std::uint32_t back = 0;
            QVERIFY(designLenToRecord(mm * 0.001, back));
            if (back != mm)
                QFAIL(qPrintable(QString::number(mm)));
        }
        // Negative, not a number and too large (1e10 m is 1e13 mm, beyond 32 bits) are all
        // refused, and the output keeps its earlier 77.
        std::uint32_t mm = 77;
        QVERIFY(!designLenToRecord(-1.0, mm));
        QVERIFY(!designLenToRecord(std::numeric_limits<double>::quiet_NaN(), mm));
        QVERIFY(!designLenToRecord(1e10, mm));
        QCOMPARE(mm, 77u);
    }

    void evaluateRecordAsTheDialogConfirms()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        // Must be taken before evaluateRecord, which may shift the marks these lengths are
        // measured from.
        const SegmentLengths len = computeSegmentLengths(rec);
        const EvaluationOutcome out = evaluateRecord(rec, block);
        QVERIFY(out.bComputed);
        QCOMPARE(out.marks, MarkStatus::Moved);
        QVERIFY(out.strMessage.isEmpty());
        const CompactnessResult c = computeCompactness(0.25f, len.fMeasured, 3.5);
        // The record keeps the compactness rounded down to whole percent, while the class is the
        // one computeCompactness returned along with the unrounded figure.
        QCOMPARE(float(rec.fCompactness), floorCompactness(c.fCompactness));
        QCOMPARE(int(rec.nQualityGrade), c.nGrade);
        // the marks move only by what the three-decimal edits round away
        QCOMPARE(int(rec.nHeadPos), 40);
        QVERIFY(std::abs(int(rec.nFreePos) - 80) <= 1);
        QVERIFY(std::abs(int(rec.nTailPos) - 740) <= 1);
        const QString desc = fromGb18030(rec.szResultDesc, 240);
        QVERIFY2(desc.startsWith(QStringLiteral("全长砂浆锚杆,Ⅲ级围岩,设计长度:3.500m,")), qPrintable(desc));
        // The text is built after the computation: it ends with the new class, not with the one
        // the record held before.
        QVERIFY2(desc.endsWith(QStringLiteral("锚固质量:") + gradeName(c.nGrade)), qPrintable(desc));
        QCOMPARE(fromGb18030(rec.szBoltTypeName, 19), QStringLiteral("全长砂浆锚杆"));
        QCOMPARE(evaluationState(rec), EvaluationState::Engineer);
    }

    // What a confirmation leaves: computed or confirmed results are the engineer's; a model not
    // evaluated stays so when only its texts were edited, and a failed computation changes no state.
    void confirmationSetsTheState_data()
    {
        // The states travel as int, so the enum needs no metatype registration to serve as a
        // column.
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("calc");
        QTest::addColumn<int>("after");
        const int none = int(EvaluationState::None), engineer = int(EvaluationState::Engineer),
                  automatic = int(EvaluationState::Automatic);
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("computed") << 0.3 << none << true << engineer;
        QTest::newRow("display, not evaluated") << 0.3 << none << false << none;
        QTest::newRow("display, evaluated") << 0.3 << engineer << false << engineer;
        // Confirming an automatic proposal without computing is enough to make it the engineer's.
        QTest::newRow("display, proposal") << 0.3 << automatic << false << engineer;
        QTest::newRow("no finite ratio") << inf << none << true << none;
    }
    void confirmationSetsTheState()
    {
        QFETCH(double, ratio);
        QFETCH(int, before);
        QFETCH(bool, calc);
        QFETCH(int, after);
        ModelRecord rec = sampleRecord();
        rec.dAmpRatio = ratio;
        // The ratio is not zero in any row, and a record without a state tag is judged by its
        // ratio; the tag set here is what makes the None rows count as not evaluated.
        setEvaluationState(rec, EvaluationState(before), 0.8f);
        ProjectInfoBlock block = defaultBlock();
        writeBackResult(resultParamsFromRecord(rec, block, calc), rec, block);
        QCOMPARE(int(evaluationState(rec)), after);
    }

    void evaluateRecordRefusesWhatCannotBeComputed()
    {
        ModelRecord rec = sampleRecord();
        // Two independent obstacles at once: the infinite ratio stops the compactness, the zero
        // sample rate stops the marks from being placed.
        rec.dAmpRatio = std::numeric_limits<double>::infinity(); // first pick 0
        rec.fCompactness = 85.0f;
        rec.nQualityGrade = 1;
        rec.nSampleRate = 0;
        ProjectInfoBlock block = defaultBlock();
        const EvaluationOutcome out = evaluateRecord(rec, block);
        QVERIFY(!out.bComputed);
        QCOMPARE(out.marks, MarkStatus::ZeroScale);
        // Both reasons must be in the one message; the first does not hide the second.
        QVERIFY(out.strMessage.contains(ratioProblem(std::numeric_limits<float>::infinity())));
        QVERIFY(out.strMessage.contains(markStatusText(MarkStatus::ZeroScale)));
        // A refusal leaves the earlier result and the marks as they were: 85 %, class index 1,
        // free end 80, tail 740.
        QCOMPARE(float(rec.fCompactness), 85.0f);
        QCOMPARE(int(rec.nQualityGrade), 1);
        QCOMPARE(int(rec.nFreePos), 80);
        QCOMPARE(int(rec.nTailPos), 740);
    }
};

QTEST_GUILESS_MAIN(tst_ResultParams)
#include "tst_ResultParams.moc"
