// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TestFiles.h"
#include "datafiles/TestDataFile.h"
#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleProject.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <limits>

using samplegen::SampleModel;
using samplegen::SampleProject;

namespace {

using testfiles::readBytes;
using testfiles::sha1Of;

// Runs the CLI's `project` command on shipped and generated project files and compares the JSON it
// prints with what was stored. `sampleModel` makes a data file in memory, reads it and turns its
// first block into a model; a `SampleProject` then carries models and test point names into a file
// that `runCli` is given. The tests change single fields of the model or the project to reach one
// edge case per row. Damage inside a file is reported in the JSON with exit code 0, while a file
// refused as a whole gives exit code 1 and no JSON.
SampleModel sampleModel(const QString& name, int sampleNum = 128)
{
    samplegen::SampleDataFile gen;
    gen.sampleNum = sampleNum;
    TestDataFile file;
    // The bytes pass through the data file reader, so the record and the wave given to the model
    // come from one parsed file and agree with each other.
    readBytes(file, gen.toBytes());
    return SampleProject::modelFromWave(name, file.record(), file.blocks()[0]->data());
}

} // namespace

class tst_CliProject : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

    // Writes into the folder shared by all tests and returns the full path. Files stay there until
    // the test object is destroyed, so each caller picks a different name: the row's keyword in
    // `readsSafely`, the count in `refusals`.
    QString write(const QString& name, const SampleProject& gen)
    {
        return testfiles::writeGenerated(m_tmp, name, gen);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void readsTheExamples_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        // The number of models is below the eight test points of each example, since a point can
        // be listed without having one.
        QTest::addColumn<int>("models");
        QTest::newRow("anchor bolt") << "examples/anchor-bolt/anchor-bolt.abp"
                                     << "abp" << 4;
        QTest::newRow("anchor cable") << "examples/anchor-cable/anchor-cable.acp"
                                      << "acp" << 3;
    }
    void readsTheExamples()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(int, models);
        // HALVIX_SOURCE_DIR must name the source tree. When it is unset the path starts at the
        // root folder and the example is not found.
        const QString file = qEnvironmentVariable("HALVIX_SOURCE_DIR") + QLatin1Char('/') + path;
        // The hash is taken again at the end, because reading a project must not change a byte of
        // it.
        const QByteArray before = sha1Of(file);
        const CliRun r = runCli({QStringLiteral("project"), file, QStringLiteral("--samples")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = r.json();
        QCOMPARE(o.value("file").toString(), file);
        QCOMPARE(o.value("valid").toBool(), true);
        QCOMPARE(o.value("kind").toString(), kind);
        QCOMPARE(o.value("nTestedNum").toInt(), 8);
        QCOMPARE(o.value("entries").toArray().size(), 8);
        QCOMPARE(o.value("block").toObject().size(), 12);
        QVERIFY(!o.value("block").toObject().value("projectName").toString().isEmpty());
        const QJsonArray list = o.value("models").toArray();
        QCOMPARE(list.size(), models);
        for (const QJsonValue& v : list) {
            const QJsonObject m = v.toObject();
            QVERIFY(!m.contains("error"));
            const QJsonObject rec = m.value("record").toObject();
            // With `--samples` each model carries its wave, and the array must be as long as the
            // count in its own record.
            QCOMPARE(m.value("samples").toArray().size(), rec.value("nSampleNum").toInt());
            const QJsonObject lengths = m.value("lengths").toObject();
            // Measured above exposed and exposed above zero together also mean that a positive
            // length remains after the exposed part is taken off.
            QVERIFY(lengths.value("measured").toDouble() > lengths.value("exposed").toDouble());
            QVERIFY(lengths.value("exposed").toDouble() > 0);
            QCOMPARE(lengths.value("voids").toInt(), 0);
            QVERIFY(m.value("grade").toString().endsWith(QStringLiteral("类")));
        }
        QCOMPARE(sha1Of(file), before);
    }

    void numbersRoundTrip()
    {
        SampleProject gen;
        gen.testPoints = QStringList{QStringLiteral("T1")};
        SampleModel m = sampleModel(QStringLiteral("T1"));
        // 0.1 has no exact binary form, so it comes back equal only if enough digits are printed.
        // The float fields below are cast back to float before the comparison, which accepts 0.1
        // as well as the longer decimal form of 0.1f.
        m.record.dAmpRatio = 0.1;
        m.record.fCompactness = 0.1f;
        m.record.fExposedLen = 1.0e-7f;
        // JSON has no way to write NaN or infinity, so this field and fYScale must come out as
        // null and leave the rest of the document parseable.
        m.record.dStretch = std::numeric_limits<double>::quiet_NaN();
        m.record.fYScale = std::numeric_limits<float>::infinity();
        // The largest unsigned 32-bit value. Printed through a signed int it would turn into -1.
        m.record.nFileParam = 4294967295u;
        m.record.nHeaderWord27 = -1;
        // The stored grade 1 prints as Ⅱ类, so the number is one behind the numeral.
        m.record.nQualityGrade = 1;
        gen.models = {m};
        const CliRun r = runCli({QStringLiteral("project"), write(QStringLiteral("numbers.abp"), gen)});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject rec
            = r.json().value("models").toArray().first().toObject().value("record").toObject();
        QCOMPARE(rec.value("dAmpRatio").toDouble(), 0.1);
        QCOMPARE(float(rec.value("fCompactness").toDouble()), 0.1f);
        QCOMPARE(float(rec.value("fExposedLen").toDouble()), 1.0e-7f);
        QVERIFY(rec.value("dStretch").isNull());
        QVERIFY(rec.value("fYScale").isNull());
        QCOMPARE(rec.value("nHeaderWord27").toInt(), -1);
        // The raw text is searched because the value does not fit the int that `toInt` returns,
        // and because a form such as 4.29e+09 must not pass.
        QVERIFY(r.out.contains("\"nFileParam\": 4294967295"));
        QCOMPARE(r.json().value("models").toArray().first().toObject().value("grade").toString(),
            QStringLiteral("Ⅱ类"));
    }

    void readsSafely_data()
    {
        // The keyword selects one change to an otherwise good project with the points T1 and T2,
        // where only T2 has a model. It also names the file written.
        QTest::addColumn<QString>("what");
        QTest::newRow("bad header") << "header";
        QTest::newRow("model offset past the end") << "offset";
        QTest::newRow("stored nSampleNum past 8192") << "samples";
        QTest::newRow("stored nSampleNum past the end") << "samples-end";
        QTest::newRow("has model, offset 0") << "zero";
        QTest::newRow("nFlawNum 11") << "flaws11";
        QTest::newRow("nFlawNum -5") << "flaws-5";
        QTest::newRow("unsafe names") << "names";
        QTest::newRow("short file") << "short";
    }
    void readsSafely()
    {
        QFETCH(QString, what);
        SampleProject gen;
        gen.testPoints = QStringList{QStringLiteral("T1"), QStringLiteral("T2")};
        SampleModel m = sampleModel(QStringLiteral("T2"));
        // The tag is AABD in place of AABP, a difference of one letter, and that alone must make
        // the project invalid.
        if (what == QLatin1String("header"))
            gen.header = "QUORVANE V5.0A   AABD ";
        if (what == QLatin1String("offset"))
            m.offsetOverride = 10000000;
        // One more than the 8192 named in the row's title.
        if (what == QLatin1String("samples"))
            m.record.nSampleNum = 8193;
        // 5000 is within the 8192 limit, but the generated wave has 128 samples and no other model
        // follows it, so the stored count reaches past the end of the file.
        if (what == QLatin1String("samples-end"))
            m.record.nSampleNum = 5000;
        // The point is still marked as having a model, so offset 0 must give an error entry and
        // not a silently missing model.
        if (what == QLatin1String("zero"))
            m.offsetOverride = 0;
        if (what == QLatin1String("flaws11"))
            m.record.nFlawNum = 11;
        if (what == QLatin1String("flaws-5"))
            m.record.nFlawNum = -5;
        // T2 stays in the list so that the model still has its point. The other names must be
        // printed exactly as stored.
        if (what == QLatin1String("names"))
            gen.testPoints = QStringList{QStringLiteral("../evil"), QStringLiteral(".hidden"),
                QStringLiteral("a\\b"), QStringLiteral("T2")};
        // The file is cut to 1093 bytes, which falls inside T2's entry.
        if (what == QLatin1String("short"))
            gen.truncateTo = 1050 + 40 + 3;
        gen.models = {m};
        const QString path = write(what + QStringLiteral(".abp"), gen);
        const QByteArray before = sha1Of(path);
        const CliRun r = runCli({QStringLiteral("project"), path});
        // Every row succeeds: what is wrong with the file is said by `valid` or by a model's
        // `error`, not by the exit code.
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = r.json();
        const QJsonArray entries = o.value("entries").toArray();
        const QJsonArray models = o.value("models").toArray();
        QCOMPARE(sha1Of(path), before);

        if (what == QLatin1String("header")) {
            QCOMPARE(o.value("valid").toBool(), false);
            QCOMPARE(o.value("kind").toString(), QStringLiteral("abp")); // from the suffix
            QVERIFY(entries.isEmpty() && models.isEmpty());
            return;
        }
        QCOMPARE(o.value("valid").toBool(), true);
        if (what == QLatin1String("short")) {
            // T2's flag and name are in the file, its offset is not: it reads as 0, no model.
            QCOMPARE(entries[1].toObject().value("name").toString(), QStringLiteral("T2"));
            QCOMPARE(entries[1].toObject().value("modelOffset").toInt(), 0);
            QCOMPARE(models.size(), 1);
            QVERIFY(models[0].toObject().contains("error"));
            return;
        }
        QCOMPARE(models.size(), 1);
        const QJsonObject model = models.first().toObject();
        QCOMPARE(model.value("name").toString(), QStringLiteral("T2"));
        // The prefix test covers both "samples" and "samples-end".
        if (what == QLatin1String("offset") || what.startsWith(QLatin1String("samples"))
            || what == QLatin1String("zero")) {
            QVERIFY(!model.value("error").toString().isEmpty());
            QVERIFY(!model.contains("record"));
            // A model that cannot be read has these three keys and no others. QJsonObject returns
            // its keys sorted, hence the order of the list.
            QCOMPARE(model.keys(), QStringList({"error", "name", "offset"}));
        }
        // The count prints as stored; only the list is limited to the ten slots.
        if (what == QLatin1String("flaws11")) {
            QCOMPARE(model.value("record").toObject().value("flaws").toArray().size(), 10);
            QCOMPARE(model.value("record").toObject().value("nFlawNum").toInt(), 11);
        }
        if (what == QLatin1String("flaws-5")) {
            QCOMPARE(model.value("record").toObject().value("flaws").toArray().size(), 0);
            QCOMPARE(model.value("record").toObject().value("nFlawNum").toInt(), -5);
        }
        if (what == QLatin1String("names")) {
            QCOMPARE(entries[0].toObject().value("name").toString(), QStringLiteral("../evil"));
            QCOMPARE(entries[1].toObject().value("name").toString(), QStringLiteral(".hidden"));
            QCOMPARE(entries[2].toObject().value("name").toString(), QStringLiteral("a\\b"));
        }
    }

    void refusals_data()
    {
        // INT_MIN is a marker and not a count: for that row no file is written and the path leads
        // nowhere.
        QTest::addColumn<int>("testedNum");
        QTest::addColumn<QString>("message");
        QTest::newRow("-1") << -1 << QStringLiteral("-1");
        QTest::newRow("513") << 513 << QStringLiteral("513");
        QTest::newRow("missing file") << INT_MIN << QStringLiteral("打开文件失败，请重试！");
    }
    void refusals()
    {
        QFETCH(int, testedNum);
        QFETCH(QString, message);
        SampleProject gen;
        gen.testPoints = QStringList{QStringLiteral("T1")};
        gen.testedNumOverride = testedNum;
        const QString path = testedNum == INT_MIN ? m_tmp.filePath(QStringLiteral("none.abp"))
                                                  : write(QStringLiteral("count%1.abp").arg(testedNum), gen);
        const CliRun r = runCli({QStringLiteral("project"), path});
        // A count outside the range refuses the whole file, unlike the damage in `readsSafely`, so
        // there is no JSON at all.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.startsWith(QStringLiteral("halvix-cli: ")) && err.contains(message), qPrintable(err));
    }

    void kindFromSuffixOrTag()
    {
        SampleProject gen;
        // The stored kind is that of an .agp file. Under the name X.ABP the suffix wins, in
        // capitals too; .dat says nothing about the kind, so the second run falls back on the
        // stored tag.
        gen.kind = 2;
        CliRun r = runCli({QStringLiteral("project"), write(QStringLiteral("X.ABP"), gen)});
        QCOMPARE(r.json().value("kind").toString(), QStringLiteral("abp"));
        r = runCli({QStringLiteral("project"), write(QStringLiteral("X.dat"), gen)});
        QCOMPARE(r.json().value("kind").toString(), QStringLiteral("agp"));
    }

    void badUsage()
    {
        // Exit code 2 is for arguments that are missing or unknown. a.abp does not exist, but the
        // unknown option is reported first, otherwise the code would be 1.
        QCOMPARE(runCli({QStringLiteral("project")}).exitCode, 2);
        QCOMPARE(
            runCli({QStringLiteral("project"), QStringLiteral("a.abp"), QStringLiteral("--x")}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(tst_CliProject)
#include "tst_CliProject.moc"
