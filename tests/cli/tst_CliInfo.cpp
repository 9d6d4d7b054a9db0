// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TestFiles.h"
#include "datafiles/TestDataFile.h"
#include "samplegen/SampleDataFile.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using samplegen::SampleDataFile;

namespace {

using testfiles::sha1Of;

} // namespace

// Runs halvix-cli info on generated data files and compares its JSON, exit code and stderr with
// the values that went into each file. A SampleDataFile is filled in, written to the temporary
// folder the tests share, and its path passed to runCli; the _data functions supply the rows. The
// three exit codes split the tests: 0 for a file that was read, even a damaged one, 1 for a file
// refused, 2 for a wrong command line. Two example files from the source tree are read at the end.
class tst_CliInfo : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

    // Callers build the name from the row's values, so different rows do not share a path in the
    // common folder.
    QString write(const QString& name, const SampleDataFile& gen)
    {
        return testfiles::writeGenerated(m_tmp, name, gen);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A failed initTestCase keeps Qt Test from running the remaining tests, so a missing
        // program shows up once here and not as a failure in each row.
        QVERIFY(!qEnvironmentVariable("HALVIX_CLI").isEmpty());
    }

    void readsBothLayouts_data()
    {
        QTest::addColumn<bool>("newLayout");
        QTest::newRow("old") << false;
        QTest::newRow("new") << true;
    }
    void readsBothLayouts()
    {
        QFETCH(bool, newLayout);
        SampleDataFile gen;
        gen.newLayout = newLayout;
        gen.sampleNum = 512;
        gen.testNo = QStringLiteral("T5");
        gen.testPos = QStringLiteral("左侧边坡第二排");
        gen.designLen = 4000;
        // The bool is formatted as a number, giving both0.abd for the old layout and both1.abd for
        // the new one.
        const QString path = write(QStringLiteral("both%1.abd").arg(newLayout), gen);
        const QByteArray before = sha1Of(path);

        const CliRun r = runCli({QStringLiteral("info"), path, QStringLiteral("--samples")});
        QCOMPARE(r.exitCode, 0);
        // Other text on stderr is tolerated, such as library warnings; only a line with the
        // program's own prefix counts as a complaint.
        QVERIFY(r.err.isEmpty() || !r.err.contains("halvix-cli:"));
        const QJsonObject o = r.json();
        QCOMPARE(o.value("file").toString(), path);
        QCOMPARE(o.value("layout").toString(), newLayout ? QStringLiteral("new") : QStringLiteral("old"));
        // Both headers are 22 characters with the trailing blank, and the comparison is exact, so
        // a reader that trims the text fails here.
        QCOMPARE(o.value("header").toString(),
            newLayout ? QStringLiteral("QUORVANE20240826 AABD ") : QStringLiteral("QUORVANE V5.0A   AABD "));
        const QJsonObject acq = o.value("acq").toObject();
        QCOMPARE(acq.value("nSampleRate").toInt(), 500000);
        QCOMPARE(acq.value("nSampleNum").toInt(), 512);
        QCOMPARE(acq.value("nDesignLen").toInt(), 4000);
        QCOMPARE(acq.value("nFreeSegVFile").toInt(), 5180);
        QCOMPARE(acq.value("nWaveVelocity").toInt(), 4700);
        // Five keys are checked by name above; the count pins the whole set, so adding or dropping
        // a key in acq must be matched here.
        QCOMPARE(acq.keys().size(), 7);

        const QJsonObject rec = o.value("record").toObject();
        const QStringList keys = {"nSampleNum", "nWaveNum", "nHeaderWord27", "nDesignLen", "nDesignDiameter",
            "nHeadPos", "nTailPos", "nFreePos", "nFileParam", "nFreeSegV", "nSampleRate", "nReserved44",
            "nFlawNum", "szTestNo", "szInstallDate", "szTestDate", "dAmpRatio", "fCompactness",
            "nQualityGrade", "nRockGrade", "nBoltType", "fExposedLen", "fReserved299", "bCustomLen",
            "fYScale", "szResultDesc", "szTestPos", "nConcreteSegV", "szBoltTypeName", "nReserved639",
            "nFreqHigh", "nFreqLow", "nReserved648", "nReserved649", "nTubePos", "dStretch", "flaws"};
        for (const QString& k : keys)
            QVERIFY2(rec.contains(k), qPrintable(k));
        // Together with the loop this proves the key sets are equal: all 37 names are present, and
        // an equal size leaves no room for an extra one.
        QCOMPARE(rec.size(), keys.size());
        QCOMPARE(rec.value("szTestNo").toString(), QStringLiteral("T5"));
        QCOMPARE(rec.value("szTestPos").toString(), QStringLiteral("左侧边坡第二排"));
        QCOMPARE(rec.value("fCompactness").toDouble(), 90.0);
        QVERIFY(rec.value("fCompactness").isDouble()); // a number, never a string
        QCOMPARE(rec.value("nHeaderWord27").toInt(), 0);
        QCOMPARE(rec.value("flaws").toArray().size(), 0);

        const QJsonArray waves = o.value("waves").toArray();
        QCOMPARE(waves.size(), 6);
        for (int w = 0; w < 6; ++w) {
            const QJsonObject wave = waves[w].toObject();
            QCOMPARE(wave.value("index").toInt(), w);
            const QVector<std::int16_t> raw = gen.synthesiseWave(w);
            const QJsonArray samples = wave.value("samples").toArray();
            QCOMPARE(samples.size(), 512);
            // The extremes are recomputed from the converted samples, not the raw ones, because
            // min and max are reported in the same units as samples. Starting at INT_MAX and
            // INT_MIN lets the first sample set both.
            int lo = INT_MAX, hi = INT_MIN;
            for (int i = 0; i < 512; ++i) {
                const int v = TestDataFile::convertSample(raw[i]);
                QCOMPARE(samples[i].toInt(), v);
                lo = qMin(lo, v);
                hi = qMax(hi, v);
            }
            QCOMPARE(wave.value("min").toInt(), lo);
            QCOMPARE(wave.value("max").toInt(), hi);
            // The head is detected from the signal, so it may lie up to 3 samples from where the
            // generator put it. The free and tail marks are then checked against the detected
            // head, not against headIndex.
            QVERIFY(qAbs(wave.value("head").toInt() - gen.headIndex) <= 3);
            QCOMPARE(wave.value("free").toInt(), wave.value("head").toInt());
            // 851 agrees with the acq values above: 2 * 4.000 / 4700 * 500000 = 851.06, cut to a
            // whole number. With only 512 samples this lies past the end of the wave, so the mark
            // must not be clamped to the samples.
            QCOMPARE(wave.value("tail").toInt(), wave.value("head").toInt() + 851);
        }
        // The record has a single head position although each wave has its own; the last wave's is
        // the one expected.
        QCOMPARE(rec.value("nHeadPos").toInt(), waves[5].toObject().value("head").toInt());
        QCOMPARE(sha1Of(path), before); // never changes the file

        // Without --samples, no samples.
        const CliRun plain = runCli({QStringLiteral("info"), path});
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(!plain.json().value("waves").toArray().first().toObject().contains("samples"));
    }

    void readsSafely_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("short file") << "short";
        QTest::newRow("word 22 = 0") << "v0";
        QTest::newRow("texts fill their fields") << "full";
        QTest::newRow("no samples") << "empty waves";
    }
    void readsSafely()
    {
        QFETCH(QString, what);
        SampleDataFile gen;
        gen.sampleNum = 64;
        // The file is cut after 612 bytes while its header still promises six waves of 64 samples.
        if (what == QLatin1String("short"))
            gen.truncateTo = 512 + 100;
        if (what == QLatin1String("v0"))
            gen.v2 = 0;
        if (what == QLatin1String("full"))
            gen.testNo = QStringLiteral("ABCDEFGHIJ");
        if (what == QLatin1String("empty waves"))
            gen.sampleNum = 0;
        const QString path = write(what + QStringLiteral(".abd"), gen);
        const CliRun r = runCli({QStringLiteral("info"), path, QStringLiteral("--samples")});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray waves = r.json().value("waves").toArray();
        // The wave count follows the header, so the cut file and the one without samples list six
        // waves too.
        QCOMPARE(waves.size(), 6);
        // Only a file shorter than its header promises says so.
        QCOMPARE(r.json().value("truncated").toBool(), what == QLatin1String("short"));
        // toBool() also gives false for an absent key, so the line above cannot tell the two
        // apart. This one requires the key to be left out unless the file is short.
        QCOMPARE(r.json().contains("truncated"), what == QLatin1String("short"));
        if (what == QLatin1String("short")) {
            // Samples beyond the end of the file must read as 0, both inside an early wave and for
            // the whole of the last one.
            QCOMPARE(waves[1].toObject().value("samples").toArray().at(50).toInt(), 0);
            QCOMPARE(waves[5].toObject().value("max").toInt(), 0);
        }
        // A velocity of 0 gives no distance to divide out, so the tail has to fall back on the
        // head.
        if (what == QLatin1String("v0"))
            QCOMPARE(waves[0].toObject().value("tail").toInt(), waves[0].toObject().value("head").toInt());
        // Ten characters leave no room for a terminating zero, so the reader must stop at the
        // field's width and still return the last letter.
        if (what == QLatin1String("full"))
            QCOMPARE(r.json().value("record").toObject().value("szTestNo").toString(),
                QStringLiteral("ABCDEFGHIJ"));
        // isNull() is false for an absent key, so min has to be present and be null: a wave
        // without samples has no minimum.
        if (what == QLatin1String("empty waves"))
            QVERIFY(waves[0].toObject().value("min").isNull());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("too old") << "old" << QStringLiteral("无法打开该文件，版本号太低了！");
        // For these two rows the message only has to contain the offending number, here the wave
        // count and below the sample count.
        QTest::newRow("seven waves") << "waves" << QStringLiteral("7");
        QTest::newRow("8193 samples") << "samples" << QStringLiteral("8193");
        QTest::newRow("missing") << "missing" << QStringLiteral("文件打开失败！");
        QTest::newRow("empty file") << "empty" << QStringLiteral("无法打开该文件，文件是空的！");
    }
    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        SampleDataFile gen;
        gen.sampleNum = 32;
        if (what == QLatin1String("old"))
            gen.header = "QUORVANE ABD V4.3A";
        if (what == QLatin1String("waves"))
            gen.waveCount = 7;
        if (what == QLatin1String("samples"))
            gen.sampleNum = 8193;
        if (what == QLatin1String("empty"))
            gen.truncateTo = 0;
        // The row "missing" skips the writing, so this path names a file that was never created.
        const QString path = what == QLatin1String("missing") ? m_tmp.filePath(QStringLiteral("none.abd"))
                                                              : write(what + QStringLiteral(".abd"), gen);
        const CliRun r = runCli({QStringLiteral("info"), path});
        QCOMPARE(r.exitCode, 1);
        // A refusal must leave stdout empty, so that a caller parsing it never takes half a result
        // for a whole one.
        QVERIFY(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.startsWith(QStringLiteral("halvix-cli: ")) && err.contains(message), qPrintable(err));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        // No file is written for these rows. Exit code 2, and not the 1 of a file that cannot be
        // opened, shows that the command line is judged before a file is touched.
        QTest::newRow("no file") << QStringList{"info"};
        QTest::newRow("two files") << QStringList{"info", "a.abd", "b.abd"};
        QTest::newRow("unknown option") << QStringList{"info", "a.abd", "--nope"};
        // A shortened subcommand is not completed to info.
        QTest::newRow("unknown subcommand") << QStringList{"inf", "a.abd"};
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("usage"));
    }

    void readsTheExamples()
    {
        // If the variable is unset, the paths begin at /examples and the exit code check fails.
        const QString source = qEnvironmentVariable("HALVIX_SOURCE_DIR");
        for (const QString& f : {QStringLiteral("/examples/anchor-bolt/M04.abd"),
                 QStringLiteral("/examples/anchor-cable/MS05.acd")}) {
            const CliRun r = runCli({QStringLiteral("info"), source + f});
            QCOMPARE(r.exitCode, 0);
            QVERIFY(!r.json().value("record").toObject().value("szTestPos").toString().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(tst_CliInfo)
#include "tst_CliInfo.moc"
