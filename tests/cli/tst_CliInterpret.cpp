// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "ReadingPoints.h"
#include "TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace readingpoints;

// Checks halvix-cli interpret, and model save --auto which stores its result, against generated
// reading points whose true values are known. Each point carries its data and its truth: the data
// goes to a file, the program proposes marks, ratio, length and grade, and the proposal is
// compared with the truth within tolerances. A point with an unclear bottom must give nulls, or
// stop a save, and not a guess. The saving tests build a whole project in a folder of their own
// and read it back through the project command.
class tst_CliInterpret : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The file is named after the point, so writing the same point again with the same suffix
    // replaces the earlier file.
    QString write(const samplegen::ReadingPoint& p, const char* suffix = ".abd")
    {
        const QString path = m_dir.filePath(p.truth.name + QLatin1String(suffix));
        // qFatal ends the run because QVERIFY cannot be used here: it returns without a value, and
        // this function must return a path.
        if (!p.data.write(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(!qEnvironmentVariable("HALVIX_CLI").isEmpty(), "HALVIX_CLI is not set");
        QVERIFY(m_dir.isValid());
    }

    // The proposal's fields as CLI.md gives them, against the truth; nothing is written.
    void clearPoint_data()
    {
        QTest::addColumn<bool>("isCable");
        QTest::newRow("bolt, short") << false;
        QTest::newRow("cable") << true;
    }
    void clearPoint()
    {
        QFETCH(bool, isCable);
        const samplegen::ReadingPoint point = samplegen::makeReadingPoint(isCable ? cable() : shortBolt());
        const QString path = write(point, isCable ? ".acd" : ".abd");
        const QByteArray before = testfiles::sha1Of(path);
        // Listed after the point is written and before the program runs, so that the comparison at
        // the end shows only what interpret itself might add.
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
        const CliRun r = runCli({QStringLiteral("interpret"), path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        const QJsonObject p = r.json().value(QStringLiteral("proposal")).toObject();
        // Only the presence of the keys is checked here. A key stays present even when it has no
        // value, as buriedPointHasNulls shows.
        for (const char* key : {"wave", "head", "free", "bottom", "ratio", "measuredLength", "designLength",
                 "short", "compactness", "grade", "gradeName", "confidence", "reason"})
            QVERIFY2(p.contains(QLatin1String(key)), key);
        const samplegen::ReadingTruth& t = point.truth;
        // The program chooses the wave itself, so the bottom has to be judged for the wave it
        // reports and not for a fixed one.
        const int wave = p.value(QStringLiteral("wave")).toInt();
        QVERIFY(bottomWithin(p.value(QStringLiteral("bottom")).toInt(), wave, t));
        QVERIFY(ratioWithin(p.value(QStringLiteral("ratio")).toDouble(), t));
        QCOMPARE(p.value(QStringLiteral("short")).toBool(), t.isShort);
        QCOMPARE(p.value(QStringLiteral("designLength")).toDouble(), t.designLength);
        // The length may be off by 3 %: a true length of 2.0 accepts 1.94 to 2.06.
        QVERIFY(std::abs(p.value(QStringLiteral("measuredLength")).toDouble() - t.trueLength)
            <= 0.03 * t.trueLength);
        const int grade = p.value(QStringLiteral("grade")).toInt();
        QVERIFY(grade >= 0 && grade <= 3);
        QVERIFY(!p.value(QStringLiteral("gradeName")).toString().isEmpty());
        const double c = p.value(QStringLiteral("confidence")).toDouble();
        // A found bottom never has a confidence of exactly 0, while 1 is allowed.
        QVERIFY(c > 0.0 && c <= 1.0);
        // One entry is expected for each blow the point was made with.
        QCOMPARE(r.json().value(QStringLiteral("waves")).toArray().size(), t.blows);
        QCOMPARE(testfiles::sha1Of(path), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), files);
    }

    void buriedPointHasNulls()
    {
        const QString path = write(samplegen::makeReadingPoint(buriedBolt()));
        const CliRun r = runCli({QStringLiteral("interpret"), path});
        // An unclear bottom is a result and not an error, so the exit code stays 0 and the reason
        // field explains the nulls.
        QCOMPARE(r.exitCode, 0);
        const QJsonObject p = r.json().value(QStringLiteral("proposal")).toObject();
        // These are the values that depend on the bottom. isNull() is false for an absent key, so
        // leaving one out fails as well.
        for (const char* key :
            {"bottom", "ratio", "measuredLength", "short", "compactness", "grade", "gradeName"})
            QVERIFY2(p.value(QLatin1String(key)).isNull(), key);
        QCOMPARE(p.value(QStringLiteral("reason")).toString(), QStringLiteral("底端反射不清晰"));
        // The head does not need the bottom and must still be a number.
        QVERIFY(p.value(QStringLiteral("head")).isDouble());
    }

    // --wave reads that wave alone; --v1/--v2 replace the file's velocities.
    void options()
    {
        const QString path = write(samplegen::makeReadingPoint(clearBolt()));
        CliRun r = runCli({QStringLiteral("interpret"), path, QStringLiteral("--wave"), QStringLiteral("1")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(
            r.json().value(QStringLiteral("proposal")).toObject().value(QStringLiteral("wave")).toInt(), 1);
        const QJsonArray waves = r.json().value(QStringLiteral("waves")).toArray();
        // Without --wave the list covers all blows; with it, only the wave asked for, still under
        // its own index and not renumbered to 0.
        QCOMPARE(waves.size(), 1);
        QCOMPARE(waves.at(0).toObject().value(QStringLiteral("index")).toInt(), 1);
        const double length = r.json()
                                  .value(QStringLiteral("proposal"))
                                  .toObject()
                                  .value(QStringLiteral("measuredLength"))
                                  .toDouble();

        // Wave 1 is named again so that both lengths come from the same signal and differ only
        // through the velocities.
        r = runCli({QStringLiteral("interpret"), path, QStringLiteral("--wave"), QStringLiteral("1"),
            QStringLiteral("--v1"), QStringLiteral("5180"), QStringLiteral("--v2"), QStringLiteral("4230")});
        QCOMPARE(r.exitCode, 0);
        // The bottom's delay read at 10 % less velocity on the grouted segment: about 10 % shorter.
        const double slower = r.json()
                                  .value(QStringLiteral("proposal"))
                                  .toObject()
                                  .value(QStringLiteral("measuredLength"))
                                  .toDouble();
        // The band is wider than an exact 10 % because the part read at --v1 does not shrink. For
        // a length of 3.0 with 0.3 of it free, 0.3 + 2.7 * 0.9 = 2.73, a factor of 0.91. A factor
        // near 1 would mean that --v2 was ignored.
        QVERIFY2(slower < 0.93 * length && slower > 0.87 * length,
            qPrintable(QStringLiteral("%1 %2").arg(slower).arg(length)));
    }

    // model save --auto: the proposal becomes the model, "proposed automatically"; without a bottom
    // nothing is written.
    void saveAuto()
    {
        // A folder of its own, because the saves below change the project and the other tests
        // count the files in m_dir.
        QTemporaryDir dir;
        QVector<samplegen::ReadingPoint> points{samplegen::makeReadingPoint(shortBolt()),
            samplegen::makeReadingPoint(buriedBolt()), samplegen::makeReadingPoint(clearBolt())};
        QVERIFY(samplegen::writeReadingSet(dir.path(), points));
        const QString project = dir.filePath(QStringLiteral("reading-bolts/reading-bolts.abp"));

        // The proposal is taken from interpret first and serves as the expected value for the save
        // and for the record read back later.
        const CliRun p
            = runCli({QStringLiteral("interpret"), dir.filePath(QStringLiteral("reading-bolts/SHORT.abd"))});
        const QJsonObject proposal = p.json().value(QStringLiteral("proposal")).toObject();
        CliRun r = runCli({QStringLiteral("model"), QStringLiteral("save"), project, QStringLiteral("SHORT"),
            QStringLiteral("--auto")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value(QStringLiteral("wave")), proposal.value(QStringLiteral("wave")));
        // The whole object is compared, so both commands must arrive at the same proposal down to
        // its last field.
        QCOMPARE(r.json().value(QStringLiteral("proposal")).toObject(), proposal);

        // --wave reads that wave alone and saves it.
        r = runCli({QStringLiteral("model"), QStringLiteral("save"), project, QStringLiteral("CLEAR"),
            QStringLiteral("--auto"), QStringLiteral("--wave"), QStringLiteral("2")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value(QStringLiteral("wave")).toInt(), 2);

        // Hashed after the two successful saves, so the refused one is measured against a project
        // that already holds models.
        const QByteArray before = testfiles::sha1Of(project);
        r = runCli({QStringLiteral("model"), QStringLiteral("save"), project, QStringLiteral("BURIED"),
            QStringLiteral("--auto")});
        QCOMPARE(r.exitCode, 1);
        // The refusal repeats the reason interpret gives for the same kind of point.
        QVERIFY2(r.errText().contains(QStringLiteral("底端反射不清晰")), qPrintable(r.errText()));
        QCOMPARE(testfiles::sha1Of(project), before);

        // What reached the file: the proposal's marks and ratio, evaluated, in the state automatic.
        const QJsonArray models
            = runCli({QStringLiteral("project"), project}).json().value(QStringLiteral("models")).toArray();
        // SHORT and CLEAR were saved; a third model would mean that the refused BURIED had left
        // something behind.
        QCOMPARE(models.size(), 2);
        QJsonObject m;
        // Looked up by name so that the order of the models does not matter. If SHORT is not
        // found, m stays empty and the next comparison fails.
        for (const QJsonValue& v : models)
            if (v.toObject().value(QStringLiteral("name")).toString() == QLatin1String("SHORT"))
                m = v.toObject();
        QCOMPARE(m.value(QStringLiteral("evaluation")).toString(), QStringLiteral("automatic"));
        const QJsonObject rec = m.value(QStringLiteral("record")).toObject();
        QCOMPARE(
            rec.value(QStringLiteral("nHeadPos")).toInt(), proposal.value(QStringLiteral("head")).toInt());
        QCOMPARE(
            rec.value(QStringLiteral("nFreePos")).toInt(), proposal.value(QStringLiteral("free")).toInt());
        // Head and free end must match exactly, while the bottom may move by one sample on its way
        // into the record.
        QVERIFY(std::abs(rec.value(QStringLiteral("nTailPos")).toInt()
                    - proposal.value(QStringLiteral("bottom")).toInt())
            <= 1);
        QCOMPARE(rec.value(QStringLiteral("dAmpRatio")).toDouble(),
            proposal.value(QStringLiteral("ratio")).toDouble());
        QCOMPARE(m.value(QStringLiteral("grade")).toString(),
            proposal.value(QStringLiteral("gradeName")).toString());
        // The difference has to stay under 0.002: 2.4000 passes beside 2.4015 but not beside
        // 2.4030.
        QVERIFY(std::abs(
                    m.value(QStringLiteral("lengths")).toObject().value(QStringLiteral("measured")).toDouble()
                    - proposal.value(QStringLiteral("measuredLength")).toDouble())
            < 0.002);
    }

    void saveAutoRefusesMarksAndRatio_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        // The values in these rows are valid in themselves, so the refusal can only come from
        // combining the option with --auto.
        QTest::newRow("--ratio") << "--ratio"
                                 << "0.3";
        QTest::newRow("--marks") << "--marks"
                                 << "10,20,30";
        QTest::newRow("--evaluate") << "--evaluate" << QString();
    }
    void saveAutoRefusesMarksAndRatio()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QTemporaryDir dir;
        QVERIFY(samplegen::writeReadingSet(dir.path(), {samplegen::makeReadingPoint(clearBolt())}));
        const QString project = dir.filePath(QStringLiteral("reading-bolts/reading-bolts.abp"));
        const QByteArray before = testfiles::sha1Of(project);
        QStringList args{QStringLiteral("model"), QStringLiteral("save"), project, QStringLiteral("CLEAR"),
            QStringLiteral("--auto"), option};
        // --evaluate takes no value. Passing the empty string along would add one more argument
        // and change what is being tested.
        if (!value.isEmpty())
            args << value;
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 2);
        // A command line that contradicts itself must be turned down before the project is
        // written.
        QCOMPARE(testfiles::sha1Of(project), before);
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("interpret"), QStringLiteral("/nonexistent/x.abd")} << 1
            << QStringLiteral("文件打开失败");
        QTest::newRow("wave outside") << QStringList{QStringLiteral("interpret"), QStringLiteral("FILE"),
            QStringLiteral("--wave"), QStringLiteral("9")}
                                      << 1 << QStringLiteral("第9个波形不存在");
        // Text that is no number is wrong usage, exit 2. The 0 in the next row is a number but no
        // usable velocity, so it is exit 1.
        QTest::newRow("velocity not a number") << QStringList{QStringLiteral("interpret"),
            QStringLiteral("FILE"), QStringLiteral("--v2"), QStringLiteral("fast")}
                                               << 2 << QStringLiteral("--v2");
        QTest::newRow("velocity 0") << QStringList{QStringLiteral("interpret"), QStringLiteral("FILE"),
            QStringLiteral("--v1"), QStringLiteral("0")}
                                    << 1 << QStringLiteral("波速为0");
        QTest::newRow("no file") << QStringList{QStringLiteral("interpret")} << 2 << QStringLiteral("usage");
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const QString path = write(samplegen::makeReadingPoint(clearBolt()));
        // The path exists only once the point has been written, so the rows carry the word FILE
        // and it is replaced here. The rows without that word pass through unchanged.
        args.replaceInStrings(QStringLiteral("FILE"), path);
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.errText().contains(says), qPrintable(r.errText()));
    }
};

QTEST_GUILESS_MAIN(tst_CliInterpret)
#include "tst_CliInterpret.moc"
