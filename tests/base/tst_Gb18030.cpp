// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Gb18030.h"

#include <QTest>

#include <cstring>

// Checks the conversion between QString and fixed-size gb18030 fields: the byte limit, the closing
// NUL and reading back with or without one.
class tst_Gb18030 : public QObject {
    Q_OBJECT
private slots:
    void cutsAtMaxBytesAndAppendsNul()
    {
        // 20 Chinese characters: 40 bytes in gb18030.
        const QString text = QString::fromUtf8("锚杆锚杆锚杆锚杆锚杆锚杆锚杆锚杆锚杆锚杆");
        char buf[41];
        // The filler shows how far the write reaches: 32 bytes of text (16 characters of two
        // bytes), the NUL at index 32, and index 33 untouched.
        std::memset(buf, 'x', sizeof buf);
        toGb18030(text, buf, 32);
        QCOMPARE(buf[32], '\0');
        QCOMPARE(buf[33], 'x');
        QCOMPARE(fromGb18030(buf, 33), text.left(16));
    }

    void shortTextAndRoundTrip()
    {
        char buf[11];
        toGb18030(QString::fromUtf8("T1-测点"), buf, 10);
        // Three ASCII bytes plus two characters of two bytes each.
        QCOMPARE(int(std::strlen(buf)), 7);
        QCOMPARE(fromGb18030(buf, 11), QString::fromUtf8("T1-测点"));
    }

    void fieldWithoutNulIsTakenWhole()
    {
        const char field[4] = {'A', 'B', 'C', 'D'};
        QCOMPARE(fromGb18030(field, 4), QStringLiteral("ABCD"));
        QCOMPARE(fieldBytes(field, 4), QByteArray("ABCD"));
    }
};

QTEST_GUILESS_MAIN(tst_Gb18030)
#include "tst_Gb18030.moc"
