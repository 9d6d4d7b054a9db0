// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"

#include <QTest>

#include <cstring>

// Checks two fixed binary layouts, the model record and the project info block, by setting values
// or calling the reset and then looking at single bytes and fields. Each test first fills its
// whole object with one known byte, so a place that still shows the filler was left alone by the
// code under test. The tests share no objects and can run in any order.
class tst_ModelRecord : public QObject {
    Q_OBJECT
private slots:
    void numbersAreLittleEndianAtTheirOffsets()
    {
        ModelRecord rec;
        std::memset(&rec, 0, sizeof rec);
        rec.nSampleRate = 0x01020304u;
        rec.fCompactness = 90.0f;
        rec.nTubePos = -2;
        rec.dStretch = 2.0;
        const auto* b = reinterpret_cast<const unsigned char*>(&rec);
        // 0x01020304 stored at offset 40 has its low byte 04 there and its high byte 01 at 43, so
        // a shifted field or the other byte order fails.
        QCOMPARE(int(b[40]), 0x04);
        QCOMPARE(int(b[43]), 0x01);
        quint32 bits;
        std::memcpy(&bits, b + 288, 4); // 90.0f = 0x42b40000
        QCOMPARE(int(b[288]), 0x00);
        QCOMPARE(int(b[290]), 0xb4);
        QCOMPARE(int(b[291]), 0x42);
        // -2 is 0xFFFE in 16 bits, low byte fe first.
        QCOMPARE(int(b[650]), 0xfe);
        QCOMPARE(int(b[651]), 0xff);
        QCOMPARE(int(b[663]), 0x40); // 2.0 = 0x4000000000000000
        QCOMPARE(int(rec.nTubePos), -2);
        QCOMPARE(float(rec.fCompactness), 90.0f);
    }

    void resetKeepsWhatItDoesNotName()
    {
        ModelRecord rec;
        std::memset(&rec, 0xAB, sizeof rec);
        rec.fExposedLen = 1.5f;
        resetModelRecord(rec, 4000);
        QCOMPARE(quint32(rec.nSampleNum), 1024u);
        QCOMPARE(quint32(rec.nWaveNum), 6u);
        QCOMPARE(qint32(rec.nHeaderWord27), -1);
        QCOMPARE(quint32(rec.nDesignLen), 4000u);
        QCOMPARE(quint32(rec.nFreeSegV), 5180u);
        QCOMPARE(quint32(rec.nSampleRate), 333333u);
        QCOMPARE(quint32(rec.nConcreteSegV), 4700u);
        QCOMPARE(int(rec.nQualityGrade), 1);
        QCOMPARE(int(rec.nRockGrade), 2);
        QCOMPARE(int(rec.nReserved639), 1);
        QCOMPARE(float(rec.fYScale), 1.0f);
        QCOMPARE(double(rec.dStretch), 1.0);
        QCOMPARE(rec.szTestNo[0], '\0');
        // The last byte of szResultDesc is checked because a reset that only ended the text at its
        // first byte would leave 0xAB here.
        QCOMPARE(rec.szResultDesc[239], '\0');
        // untouched by the reset
        QCOMPARE(float(rec.fExposedLen), 1.5f);
        QCOMPARE(int(rec.bCustomLen), 0xAB);
        QCOMPARE(int(static_cast<unsigned char>(rec.szBoltTypeName[0])), 0xAB);
        QCOMPARE(quint32(rec.flaws[3].nType), 0xABABABABu);
    }

    void projectBlockReset()
    {
        ProjectInfoBlock block;
        std::memset(&block, 0x55, sizeof block);
        block.reset();
        const auto* b = reinterpret_cast<const unsigned char*>(&block);
        for (int i : {0, 39, 80, 119, 160, 199, 240, 279, 320, 359, 480, 519})
            QCOMPARE(int(b[i]), 0);
        // These slots get only their first byte cleared. They read as empty text, but the old
        // bytes behind the NUL stay, here 0x55.
        for (int i : {40, 120, 200, 280, 360, 400, 440, 520}) {
            QCOMPARE(int(b[i]), 0);
            QCOMPARE(int(b[i + 1]), 0x55);
        }
        const unsigned char expect[40] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 90, 0, 80, 0,
            75, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1};
        // Fourteen slots of 40 bytes end at 560. The 40 bytes after them must match the defaults
        // exactly, and from 600 on the reset writes nothing.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b + 560), 40),
            QByteArray(reinterpret_cast<const char*>(expect), 40));
        QCOMPARE(int(b[600]), 0x55);
        QCOMPARE(int(b[1023]), 0x55);
    }

    void projectBlockTextSlots()
    {
        ProjectInfoBlock block;
        std::memset(&block, 0, sizeof block);
        block.setText(ProjectInfoBlock::Checker, QString::fromUtf8("张三"));
        QCOMPARE(block.text(ProjectInfoBlock::Checker), QString::fromUtf8("张三"));
        // 39 bytes are kept whole, the 40th is dropped and the next slot is not touched.
        block.setText(ProjectInfoBlock::ProjectName, QString(40, QLatin1Char('a')));
        QCOMPARE(block.text(ProjectInfoBlock::ProjectName), QString(39, QLatin1Char('a')));
        QCOMPARE(block.szSlots[1][0], '\0');
    }
};

QTEST_GUILESS_MAIN(tst_ModelRecord)
#include "tst_ModelRecord.moc"
