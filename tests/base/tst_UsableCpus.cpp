// SPDX-License-Identifier: GPL-3.0-or-later
// The CPUs a process may keep busy: its affinity mask and its control group's CPU quota.
#include "base/UsableCpus.h"

#include <QtTest>

#include <sched.h>

// Checks the quota parser on fixed texts, then the CPU count against the mask of the running
// process, which is narrowed to one CPU for a moment and put back.
class tst_UsableCpus : public QObject {
    Q_OBJECT
private slots:
    void quotaTexts_data()
    {
        QTest::addColumn<QString>("cpuMax");
        QTest::addColumn<int>("cpus");
        // The count is quota divided by period, rounded up: 150000 / 100000 gives 2, 25000 /
        // 100000 gives 1. Zero stands for no usable limit.
        QTest::newRow("no limit") << "max 100000" << 0;
        QTest::newRow("two CPUs") << "200000 100000" << 2;
        QTest::newRow("one and a half: two threads") << "150000 100000" << 2;
        QTest::newRow("a quarter: one") << "25000 100000" << 1;
        QTest::newRow("line feed") << "300000 100000\n" << 3;
        QTest::newRow("not a quota") << "what" << 0;
        QTest::newRow("period zero") << "100000 0" << 0;
    }
    void quotaTexts()
    {
        QFETCH(QString, cpuMax);
        QFETCH(int, cpus);
        QCOMPARE(usablecpus::fromCpuMax(cpuMax), cpus);
    }

    void followsTheAffinityMask()
    {
        cpu_set_t all;
        QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
        const int before = usablecpus::count();
        QVERIFY(before >= 1 && before <= CPU_COUNT(&all));
        // One CPU of the mask only, as `taskset -c N` gives.
        int first = 0;
        // Ends because the mask was just found to hold at least one CPU.
        while (!CPU_ISSET(first, &all))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
        const int pinned = usablecpus::count();
        // Restored before the comparison, since a failing QCOMPARE returns and would leave the
        // process pinned.
        sched_setaffinity(0, sizeof all, &all);
        QCOMPARE(pinned, 1);
    }
};

QTEST_GUILESS_MAIN(tst_UsableCpus)
#include "tst_UsableCpus.moc"
