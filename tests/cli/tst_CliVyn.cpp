// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli info and open of low-strain files (.vyn).
#include "CliRunner.h"
#include "TestFiles.h"
#include "samplegen/SampleVynFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using samplegen::SampleVynFile;

// Runs the command-line program as a separate process and checks its exit code, its JSON on
// standard output and its error text. Expected values come from SampleVynFile, which describes the
// example piles kept in the source tree and also generates files in a temporary folder. The tests
// do not depend on each other, but the second open relies on the project that the first one wrote.
class tst_CliVyn : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before the first test, so standard paths asked for in this process already
    // lead to test locations instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The files come from the source tree and the expected values from the generator, so the two
    // must be changed together.
    void infoOfTheExamplePiles()
    {
        const QString source = qEnvironmentVariable("HALVIX_SOURCE_DIR");
        if (source.isEmpty())
            QSKIP("HALVIX_SOURCE_DIR not set");
        const QVector<SampleVynFile> piles = SampleVynFile::lowStrainExample();
        for (const SampleVynFile& pile : piles) {
            const QString path
                = source + QStringLiteral("/examples/lowstrain/") + pile.pileNo + QStringLiteral(".vyn");
            const CliRun r = runCli({QStringLiteral("info"), path});
            QCOMPARE(r.exitCode, 0);
            QVERIFY(r.err.isEmpty());
            const QJsonObject o = r.json();
            QCOMPARE(o.value("file").toString(), path);
            QCOMPARE(o.value("headerComplete").toBool(), true);
            const QJsonObject h = o.value("header").toObject();
            QCOMPARE(h.value("projectName").toString(), pile.projectName);
            QCOMPARE(h.value("pileNo").toString(), pile.pileNo);
            QCOMPARE(h.value("waveVelocity").toInt(), 3800);
            QCOMPARE(h.value("concreteGradeName").toString(), QStringLiteral("C30"));
            QCOMPARE(h.value("pileDiameter").toInt(), 800);
            QCOMPARE(h.value("pileLength").toInt(), pile.pileLength);
            QCOMPARE(h.value("sampleNum").toInt(), 1024);
            QCOMPARE(h.value("sampleInterval").toInt(), 20);
            QCOMPARE(h.value("testDate").toString(), QString::fromLatin1(pile.testDate));
            QCOMPARE(h.value("resultDesc").toString(), pile.resultDesc);
            QCOMPARE(h.value("pileClass").toInt(), pile.pileClass);
            QCOMPARE(h.value("sensorTypeName").toString(), QStringLiteral("加速度计"));
            QCOMPARE(h.value("sensitivity").toDouble(), 100.0);
            QCOMPARE(h.value("recordIndex").toInt(), pile.recordIndex);
            const QJsonArray records = o.value("records").toArray();
            // recordIndex counts from zero and names the last record: a value of 3 means four
            // records, the last with index 3.
            QCOMPARE(records.size(), pile.recordIndex + 1);
            QCOMPARE(records.last().toObject().value("index").toInt(), pile.recordIndex);
            QCOMPARE(records.last().toObject().value("samples").toInt(), 1024);
            // Sample values are listed on request; without --samples a record gives their number
            // but not the values.
            QVERIFY(!records.last().toObject().contains("values"));
        }
    }

    void samplesAndAnIndexPromisingTooMuch()
    {
        QTemporaryDir dir;
        SampleVynFile f;
        // Index 0 means one record, so the first entry of the records array is the wave that
        // synthesiseWave(0) gives.
        f.recordIndex = 0;
        f.sampleNum = 8;
        const QString path = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), f);
        CliRun r = runCli({QStringLiteral("info"), path, QStringLiteral("--samples")});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray values
            = r.json().value("records").toArray().first().toObject().value("values").toArray();
        QCOMPARE(values.size(), 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(values[i].toInt(), f.synthesiseWave(0)[i]);

        // Index 32767 on a file of one record's size: lists only what is there (nothing).
        f.bytesAt.insert(302, QByteArray("\xff\x7f", 2));
        // The two bytes are read low byte first: FF 7F is 0x7FFF, or 32767, the largest signed
        // 16-bit value.
        const QString big = testfiles::writeGenerated(dir, QStringLiteral("P2.vyn"), f);
        r = runCli({QStringLiteral("info"), big});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("header").toObject().value("recordIndex").toInt(), 32767);
        // The promise is the index plus one, 32767 + 1 = 32768, and is reported apart from the
        // records really found.
        QCOMPARE(r.json().value("promisedRecords").toInt(), 32768);
        QVERIFY(r.json().value("records").toArray().isEmpty());

        r = runCli({QStringLiteral("info"), dir.filePath(QStringLiteral("none.vyn"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().startsWith(QStringLiteral("halvix-cli: ")), qPrintable(r.errText()));
        QVERIFY(r.errText().contains(QStringLiteral("文件打开失败，请重试！")));
        QVERIFY(r.out.isEmpty());
    }

    void openWritesTheProjectBeside()
    {
        QTemporaryDir dir;
        // The mixed-case suffix must be accepted and replaced as a whole: P1.Vyn gives P1.vyp, not
        // P1.Vyn.vyp.
        const QString path = testfiles::writeGenerated(dir, QStringLiteral("P1.Vyn"), SampleVynFile());
        CliRun r = runCli({QStringLiteral("open"), path});
        QCOMPARE(r.exitCode, 0);
        const QString vyp = dir.filePath(QStringLiteral("P1.vyp"));
        QCOMPARE(r.json().value("project").toString(), vyp);
        QCOMPARE(r.json().value("created").toBool(), true);
        // The new project is 1024 bytes: the pile file's first 74 bytes, then 950 zeros.
        QCOMPARE(testfiles::readFile(vyp), testfiles::readFile(path).left(74) + QByteArray(950, '\0'));
        // The project now exists, so the second open must succeed and report that it created
        // nothing.
        r = runCli({QStringLiteral("open"), path});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("created").toBool(), false);

        // Nothing to read, nothing written.
        r = runCli({QStringLiteral("open"), dir.filePath(QStringLiteral("P2.vyn"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.errText().contains(QStringLiteral("文件打开失败，请重试！")));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("P2.vyp"))));
    }
};

QTEST_GUILESS_MAIN(tst_CliVyn)
#include "tst_CliVyn.moc"
