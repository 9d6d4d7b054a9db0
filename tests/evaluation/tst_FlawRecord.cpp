// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/FlawRecord.h"

#include <QTest>

#include <cstring>

// Checks the conversion between the ten fixed defect slots of a ModelRecord, with 32-bit fields,
// and a list of FlawEntity, whose positions are 16-bit. Reading goes through flawsFromRecord,
// which limits a damaged count; writing goes through flawsToRecord, which must leave the bytes
// behind the written slots alone. The write tests prefill the record with a byte pattern so that
// stray writes show up.
class tst_FlawRecord : public QObject {
    Q_OBJECT
private slots:
    void readsLowSixteenBitsInSlotOrder()
    {
        ModelRecord rec;
        std::memset(&rec, 0, sizeof rec);
        rec.nFlawNum = 2;
        rec.flaws[0].nStart = 0x12345; // only the low 16 bits are a sample index
        // -1 has all bits set, so its low half reads as 0xFFFF, or 65535.
        rec.flaws[0].nEnd = -1;
        rec.flaws[0].nType = 2;
        rec.flaws[0].nLevel = 3;
        rec.flaws[1].nStart = 700;
        // An end before its start is kept in that order, not swapped.
        rec.flaws[1].nEnd = 300;
        rec.flaws[1].nType = 7; // no name, carried unchanged
        rec.flaws[1].nLevel = -4;
        rec.flaws[2].nStart = 99; // past the count: not a defect
        const QVector<FlawEntity> flaws = flawsFromRecord(rec);
        QCOMPARE(flaws.size(), 2);
        QCOMPARE(int(flaws[0].nStartPos), 0x2345);
        QCOMPARE(int(flaws[0].nEndPos), 0xFFFF);
        QCOMPARE(flaws[0].nFlawType, 2);
        QCOMPARE(flaws[0].nFlawLevel, 3);
        QCOMPARE(int(flaws[1].nStartPos), 700);
        QCOMPARE(int(flaws[1].nEndPos), 300);
        QCOMPARE(flaws[1].nFlawType, 7);
        QCOMPARE(flaws[1].nFlawLevel, -4);
    }

    void damagedCountIsClamped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("ten") << 10 << 10;
        QTest::newRow("eleven") << 11 << 10;
        QTest::newRow("huge") << 0x7FFFFFFF << 10;
        // A negative count means no defects; it must not reach the list as a size.
        QTest::newRow("negative") << -3 << 0;
    }
    void damagedCountIsClamped()
    {
        QFETCH(int, stored);
        QFETCH(int, expected);
        ModelRecord rec;
        std::memset(&rec, 0, sizeof rec);
        rec.nFlawNum = stored;
        QCOMPARE(storedFlawCount(rec), expected);
        QCOMPARE(flawsFromRecord(rec).size(), expected);
    }

    void writesZeroExtendedAndLeavesLaterSlots()
    {
        ModelRecord rec;
        std::memset(&rec, 0xAB, sizeof rec);
        rec.nFlawNum = 5;
        FlawEntity a;
        a.nStartPos = 0xFFFF; // would be -1 if it were sign-extended
        a.nEndPos = 0x8000;
        a.nFlawType = 1;
        a.nFlawLevel = 3;
        FlawEntity b;
        b.nStartPos = b.nEndPos = 400;
        flawsToRecord(rec, {a, b});
        QCOMPARE(int(rec.nFlawNum), 2);
        QCOMPARE(int(rec.flaws[0].nStart), 0xFFFF);
        QCOMPARE(int(rec.flaws[0].nEnd), 0x8000);
        QCOMPARE(int(rec.flaws[0].nType), 1);
        QCOMPARE(int(rec.flaws[0].nLevel), 3);
        QCOMPARE(int(rec.flaws[1].nStart), 400);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&rec);
        // The slots start at byte 52 and take 16 bytes each. Two written slots end at 84 and all
        // ten end at 212, so bytes 84 to 211 must still hold the fill.
        for (int off = 52 + 16 * 2; off < 212; ++off)
            QCOMPARE(int(bytes[off]), 0xAB);
        QCOMPARE(int(bytes[212]), 0xAB); // the field after the slots
        QCOMPARE(flawsFromRecord(rec), (QVector<FlawEntity>{a, b}));
    }

    void neverWritesMoreThanTen()
    {
        ModelRecord rec;
        std::memset(&rec, 0xCD, sizeof rec);
        QVector<FlawEntity> many(12);
        for (int i = 0; i < many.size(); ++i)
            many[i].nStartPos = std::uint16_t(i);
        flawsToRecord(rec, many);
        QCOMPARE(int(rec.nFlawNum), 10);
        // The tenth slot holds the tenth entry; the last two of the twelve are dropped.
        QCOMPARE(int(rec.flaws[9].nStart), 9);
        // The cast matters where char is signed: 0xCD would otherwise compare as a negative
        // number.
        QCOMPARE(int(static_cast<unsigned char>(rec.szTestNo[0])), 0xCD);
    }
};

QTEST_GUILESS_MAIN(tst_FlawRecord)
#include "tst_FlawRecord.moc"
