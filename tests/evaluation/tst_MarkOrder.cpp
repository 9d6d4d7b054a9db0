// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRecords.h"
#include "evaluation/MarkOrder.h"

#include <QTest>

// Runs MarkOrder::recordProblem over a table of records and checks the reason it returns. Each row
// gives three marks and at most one defect, which go into a blank record. An empty reason means
// the record is in order; otherwise the reason must contain the row's text.
class tst_MarkOrder : public QObject {
    Q_OBJECT
private slots:
    // head <= free end <= bottom, each defect inside free end .. bottom with some length; the
    // reason names what is wrong.
    void recordProblems_data()
    {
        QTest::addColumn<QVector<int>>("marks"); // head, free, tail
        QTest::addColumn<QVector<int>>("flaw"); // start, end; empty: none
        QTest::addColumn<QString>("says"); // empty: no problem
        // 40 <= 120 <= 900 holds, so no reason is due; the next row shows that equal marks also
        // pass.
        QTest::newRow("in order") << QVector<int>{40, 120, 900} << QVector<int>{} << QString();
        QTest::newRow("all on one sample") << QVector<int>{40, 40, 40} << QVector<int>{} << QString();
        QTest::newRow("bottom before head") << QVector<int>{40, 120, 0} << QVector<int>{} << "0";
        QTest::newRow("free end before head") << QVector<int>{100, 60, 900} << QVector<int>{} << "60";
        // The ends are stored right to left and lie exactly on the bottom and the free end:
        // neither is a problem.
        QTest::newRow("defect inside") << QVector<int>{40, 120, 900} << QVector<int>{900, 120} << QString();
        QTest::newRow("defect in the free segment")
            << QVector<int>{40, 120, 900} << QVector<int>{100, 200} << "100～200";
        QTest::newRow("defect past the bottom")
            << QVector<int>{40, 120, 900} << QVector<int>{880, 960} << "880～960";
        QTest::newRow("defect of no length")
            << QVector<int>{40, 120, 900} << QVector<int>{300, 300} << "长度为0";
    }
    void recordProblems()
    {
        QFETCH(QVector<int>, marks);
        QFETCH(QVector<int>, flaw);
        QFETCH(QString, says);
        ModelRecord rec = testrecords::blankRecord();
        rec.nHeadPos = marks[0];
        rec.nFreePos = marks[1];
        rec.nTailPos = marks[2];
        if (!flaw.isEmpty())
            flawsToRecord(rec, {testrecords::flaw(flaw[0], flaw[1])});
        const QString problem = MarkOrder::recordProblem(rec);
        // Every string contains the empty one, so the check below cannot fail a row without a
        // problem; this comparison does.
        QCOMPARE(problem.isEmpty(), says.isEmpty());
        QVERIFY2(problem.contains(says), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(tst_MarkOrder)
#include "tst_MarkOrder.moc"
