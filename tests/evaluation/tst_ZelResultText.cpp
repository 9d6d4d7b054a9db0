// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRecords.h"
#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/ui/ZelResultInfoWidgetText.h"

#include <QTest>

#include <cstring>

using namespace ZelResultText;

namespace {
using testrecords::flaw;

// 500 kHz, V1 5000 m/s, V2 4000 m/s: k1 = 5 mm and k2 = 4 mm per sample.
ModelRecord model()
{
    ModelRecord rec;
    // Zeroing the whole record first gives an unevaluated state, an empty description and rock
    // grade 0, which kDefault expects to print as Ⅰ级. Tests then set only the fields they are
    // about.
    std::memset(&rec, 0, sizeof rec);
    rec.nSampleNum = 1024;
    rec.nSampleRate = 500000;
    // A sample counts half the distance the wave travels in it: 5000 / 500000 = 0.010 m there and
    // back, so 0.005 m of depth.
    rec.nFreeSegV = 5000;
    rec.nConcreteSegV = 4000;
    rec.nHeadPos = 100;
    rec.nFreePos = 300; // exposed = 200 * 0.005 = 1.000 m
    rec.nTailPos = 800; // anchored = 500 * 0.004 = 2.000 m
    rec.nDesignLen = 3500;
    rec.nDesignDiameter = 25;
    rec.dStretch = 1.0;
    return rec;
}

// Never evaluated: no compactness and no class.
const QString kDefault
    = QString::fromUtf8("全长砂浆锚杆,Ⅰ级围岩,设计长度:3.500 m,实测长度:3.000 m,外露长度:1.000 m,"
                        "锚固长度:2.000 m,\n\n设计直径:25 mm,未评定");
// The stored rows' record was evaluated: 85.5 %, Ⅱ类, in Ⅲ级围岩.
const QString kEvaluated
    = QString::fromUtf8("全长砂浆锚杆,Ⅲ级围岩,设计长度:3.500 m,实测长度:3.000 m,外露长度:1.000 m,"
                        "锚固长度:2.000 m,\n\n设计直径:25 mm,饱满度:85.5%,锚固质量:Ⅱ类");
} // namespace

// Checks the generated result texts against literal expected strings. Each slot with a _data
// partner runs once per row of that partner's table, and the tests build their records from a
// fresh model(), so a changed field never carries over into another test.
class tst_ZelResultText : public QObject {
    Q_OBJECT
private slots:
    // Beyond the free end at sample 300 a position is the exposed 1.000 m plus 4 mm a sample: 400
    // gives 1.000 + 100 * 0.004 = 1.400 m and 550 gives 1.000 + 250 * 0.004 = 2.000 m.
    void flawLines_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("range") << 400 << 550 << 0 << 0
                               << QString::fromUtf8("  1.缺陷范围：1.400~2.000 m, 不密实, 轻微");
        QTest::newRow("right to left: smaller first")
            << 550 << 400 << 1 << 3 << QString::fromUtf8("  1.缺陷范围：1.400~2.000 m, 空浆, 很严重");
        // Equal start and end switch the wording from a range to a single place: 1.000 + 200 *
        // 0.004 = 1.800 m, followed by 处.
        QTest::newRow("point defect")
            << 500 << 500 << 2 << 2 << QString::fromUtf8("  1.缺陷范围：1.800 m处, 接缝, 严重");
        // inside the free segment the signed offset from the free end gives less than the exposed length
        // In the free segment the scale is V1's: 5 mm a sample from the head at 100.
        QTest::newRow("inside the free segment")
            << 200 << 250 << 0 << 1 << QString::fromUtf8("  1.缺陷范围：0.500~0.750 m, 不密实, 较严重");
        // Between the 1.2 m and 1.6 m ticks of the length axis.
        QTest::newRow("between two ticks")
            << 350 << 450 << 2 << 0 << QString::fromUtf8("  1.缺陷范围：1.200~1.600 m, 接缝, 轻微");
        // Type 5 and level -1 have no name, so both names come out empty while their separators
        // stay. The range itself is still printed, starting at the free end: sample 300 is 1.000
        // m.
        QTest::newRow("index without a name")
            << 300 << 350 << 5 << -1 << QString::fromUtf8("  1.缺陷范围：1.000~1.200 m, , ");
    }
    void flawLines()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, type);
        QFETCH(int, level);
        QFETCH(QString, line);
        // The first argument is the number printed in front of the flaw, here the "1." of every
        // expected line.
        QCOMPARE(flawLine(1, flaw(start, end, type, level), model()), line);
    }

    void onlyTheLinesThatFitAreListed()
    {
        QVector<FlawEntity> five;
        for (int i = 0; i < 5; ++i)
            five << flaw(400 + 10 * i, 400 + 10 * i, 0, 0);
        // The qualification is needed: inside this class the plain name finds the test slot
        // flawLines(), which hides the function of the namespace. Five flaws against a limit of 3
        // must give the first three, numbered from 1.
        const QStringList lines = ZelResultText::flawLines(five, model(), 3);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("  1.")));
        QVERIFY(lines[2].startsWith(QStringLiteral("  3.")));
        QCOMPARE(ZelResultText::flawLines(five, model(), 0).size(), 0);
    }

    void zeroSamplingRateGivesNoHugeNumbers()
    {
        ModelRecord rec = model();
        // The rate is the divisor of the metres per sample. With none, both ends must become 0.000
        // m, and the flaw then reads as a single place although samples 400 and 550 differ.
        rec.nSampleRate = 0;
        QCOMPARE(flawLine(2, flaw(400, 550, 0, 0), rec),
            QString::fromUtf8("  2.缺陷范围：0.000 m处, 不密实, 轻微"));
        const QString d = defaultDescription(rec);
        QVERIFY2(!d.contains(QStringLiteral("inf")) && !d.contains(QStringLiteral("nan")), qPrintable(d));
        QVERIFY(d.contains(QString::fromUtf8("实测长度:0.000 m")));
    }

    // Covers which text wins and how a stored one is laid out. Modes 4 and 5 show the stored text,
    // with a blank line put in front of 设计直径 where a comma precedes it. Modes 0 to 3 show the text
    // generated from the record instead.
    void descriptionRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("markMode");
        QTest::addColumn<QString>("shown");
        const QString mine = QString::fromUtf8("锚杆,长度:3 m,设计直径:25mm,饱满度:85%");
        const QString mineBroken = QString::fromUtf8("锚杆,长度:3 m,\n\n设计直径:25mm,饱满度:85%");
        QTest::newRow("nothing stored") << QString() << 5 << kDefault;
        QTest::newRow("stored, no marking") << mine << 5 << mineBroken;
        QTest::newRow("stored, marking defects") << mine << 4 << mineBroken;
        for (int mode = 0; mode <= 3; ++mode)
            QTest::newRow(qPrintable(QStringLiteral("stored, marking in mode %1").arg(mode)))
                << mine << mode << kEvaluated;
        QTest::newRow("no diameter: unchanged") << QString::fromUtf8("锚杆,长度:3 m,饱满度:85%") << 5
                                                << QString::fromUtf8("锚杆,长度:3 m,饱满度:85%");
        // The text begins with the diameter, so there is no comma to break after and it must come
        // back unchanged.
        QTest::newRow("no comma before the diameter") << QString::fromUtf8("设计直径:25mm,饱满度:85%") << 5
                                                      << QString::fromUtf8("设计直径:25mm,饱满度:85%");
    }
    void descriptionRule()
    {
        QFETCH(QString, stored);
        QFETCH(int, markMode);
        QFETCH(QString, shown);
        ModelRecord rec = model();
        toGb18030(stored, rec.szResultDesc, int(sizeof rec.szResultDesc) - 1);
        // The row without a stored text stays unevaluated, as kDefault requires. The others get
        // 85.5 %, while their stored text says 85%, so the comparison reveals which source was
        // shown. Grades count from zero: quality 1 prints Ⅱ类, rock 2 prints Ⅲ级.
        if (!stored.isEmpty()) {
            rec.fCompactness = 85.5f;
            rec.nQualityGrade = 1;
            rec.nRockGrade = 2;
            setEvaluationState(rec, EvaluationState::Engineer);
        }
        QCOMPARE(descriptionText(rec, markMode), shown);
    }

    // The 90 % and Ⅰ类 a data file leaves, or a text an older file kept without a ratio, are
    // nobody's result: the band says 未评定. A proposal says it is one.
    void resultByEvaluationState()
    {
        ModelRecord rec = model();
        rec.fCompactness = 90.0f;
        rec.nQualityGrade = 0;
        toGb18030(QStringLiteral("旧描述,饱满度:90%"), rec.szResultDesc, 239);
        // Mode 5 would show a stored text, so this proves that the missing evaluation state
        // overrides both the text and the figures.
        const QString none = descriptionText(rec, 5);
        QVERIFY2(none.endsWith(QString::fromUtf8(",未评定")), qPrintable(none));
        QVERIFY(!none.contains(QString::fromUtf8("饱满度")) && !none.contains(QString::fromUtf8("旧描述")));

        // With the description emptied, mode 5 has nothing stored to show and must build the text
        // from the record: grade 0 prints as Ⅰ类, and the automatic state adds the suffix.
        rec.szResultDesc[0] = '\0';
        rec.dAmpRatio = 0.2;
        setEvaluationState(rec, EvaluationState::Automatic, 0.7f);
        QVERIFY(
            descriptionText(rec, 5).endsWith(QString::fromUtf8(",饱满度:90.0%,锚固质量:Ⅰ类（自动判读）")));
    }

    void evaluatedWithoutDescriptionShowsItsOwnResult()
    {
        // A result confirmed, the text not kept: the record's figures, never fixed ones.
        ModelRecord rec = model();
        rec.fCompactness = 72.0f;
        rec.nQualityGrade = 2;
        setEvaluationState(rec, EvaluationState::Engineer);
        // The figures differ from the 90 % used above, so a fixed default creeping into the text
        // would be caught by the last check.
        const QString d = descriptionText(rec, 1);
        QVERIFY2(d.endsWith(QString::fromUtf8(",饱满度:72.0%,锚固质量:Ⅲ类")), qPrintable(d));
        QVERIFY(!d.contains(QStringLiteral("90.0")));
    }
};

// The guiless main creates no GUI application, so the test needs no display. The moc include below
// it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ZelResultText)
#include "tst_ZelResultText.moc"
