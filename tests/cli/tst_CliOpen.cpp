// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "datafiles/ProjectFile.h"
#include "samplegen/SampleDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using samplegen::SampleDataFile;

class tst_CliOpen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void createsThenFindsTheProject()
    {
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("site"));
        SampleDataFile gen;
        gen.sampleNum = 16;
        for (const char* name : {"T2", "T1", "T3"}) {
            gen.testNo = QLatin1String(name);
            QVERIFY(gen.write(d + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".acd")));
        }
        CliRun r = runCli({QStringLiteral("open"), d + QStringLiteral("/T2.acd")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("project").toString(), d + QStringLiteral("/site.acp"));
        QCOMPARE(r.json().value("created").toBool(), true);
        ProjectFile project;
        QVERIFY(project.read(d + QStringLiteral("/site.acp")).ok());
        QCOMPARE(project.testPointNames(), QStringList({"T1", "T2", "T3"}));
        // The block a freshly started window holds: reset values.
        QCOMPARE(int(project.block().byteAt(578)), 90);
        QCOMPARE(int(project.block().byteAt(599)), 1);

        r = runCli({QStringLiteral("open"), d + QStringLiteral("/T1.acd")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("created").toBool(), false);
        QCOMPARE(r.json().value("project").toString(), d + QStringLiteral("/site.acp"));
    }

    void findsTheProjectBesideTheDirectory()
    {
        QTemporaryDir tmp;
        QVERIFY(SampleDataFile().write(tmp.filePath(QStringLiteral("K7/P1.abd"))));
        QVERIFY(ProjectFile::createProjectFile(
            tmp.filePath(QStringLiteral("K7.abp")), "QUORVANE V5.0A   AABP ", ProjectInfoBlock())
                    .ok());
        const CliRun r = runCli({QStringLiteral("open"), tmp.filePath(QStringLiteral("K7/P1.abd"))});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("project").toString(), tmp.filePath(QStringLiteral("K7.abp")));
        QCOMPARE(r.json().value("created").toBool(), false);
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("K7/K7.abp"))));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing data file") << "missing";
        QTest::newRow("not a data file") << "suffix";
        QTest::newRow("513 data files") << "many";
        QTest::newRow("empty data file") << "empty";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, what);
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("x"));
        QDir().mkpath(d);
        QString file = d + QStringLiteral("/gone.abd");
        if (what == QLatin1String("suffix")) {
            file = d + QStringLiteral("/notes.txt");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (what == QLatin1String("empty")) {
            // The reader refuses it: no project carrying its header is made.
            file = d + QStringLiteral("/E1.abd");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (what == QLatin1String("many")) {
            for (int i = 0; i < 513; ++i) {
                QFile f(d + QStringLiteral("/P%1.abd").arg(i));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            file = d + QStringLiteral("/P0.abd");
        }
        const QStringList before = QDir(d).entryList(QDir::Files);
        const CliRun r = runCli({QStringLiteral("open"), file});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("halvix-cli: "), r.err.constData());
        QCOMPARE(QDir(d).entryList(QDir::Files), before);
    }

    void badUsage()
    {
        QCOMPARE(runCli({QStringLiteral("open")}).exitCode, 2);
        QCOMPARE(
            runCli({QStringLiteral("open"), QStringLiteral("a.abd"), QStringLiteral("b.abd")}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(tst_CliOpen)
#include "tst_CliOpen.moc"
