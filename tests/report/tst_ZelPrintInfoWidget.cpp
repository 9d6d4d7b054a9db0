// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Gb18030.h"
#include "report/ui/ZelPrintInfoWidget.h"

#include <QTest>

#include <cstring>

// Checks the strings the widget keeps for a record and that it can be painted before it has one.
// setRecord() replaces both texts, each built as two spaces followed by the decoded field.
class tst_ZelPrintInfoWidget : public QObject {
    Q_OBJECT
private slots:
    void emptyBeforeTheFirstRecord()
    {
        ZelPrintInfoWidget w;
        QVERIFY(w.testNoText().isEmpty());
        QVERIFY(w.testPosText().isEmpty());
        w.resize(800, 60);
        QVERIFY(!w.grab().isNull());
    }

    void keepsTwoSpacesAndTheDecodedFields()
    {
        ModelRecord rec;
        std::memset(&rec, 0, sizeof rec);
        toGb18030(QString::fromUtf8("MG-3号"), rec.szTestNo, 31);
        // a field without a NUL is taken up to its end, never past it
        std::memset(rec.szTestPos, 'A', sizeof rec.szTestPos);
        // All four of its bytes are the letter B, so a read that ran on into this field would add
        // Bs to the 40 As.
        rec.nConcreteSegV = 0x42424242;
        ZelPrintInfoWidget w;
        w.setRecord(rec);
        QCOMPARE(w.testNoText(), QString::fromUtf8("  MG-3号"));
        QCOMPARE(w.testPosText(), QStringLiteral("  ") + QString(40, QLatin1Char('A')));
        // With every field empty only the prefix remains, and nothing of the earlier record.
        std::memset(&rec, 0, sizeof rec);
        w.setRecord(rec);
        QCOMPARE(w.testNoText(), QStringLiteral("  "));
    }
};

QTEST_MAIN(tst_ZelPrintInfoWidget)
#include "tst_ZelPrintInfoWidget.moc"
