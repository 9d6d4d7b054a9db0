// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli model save PROJECTFILE --auto --all: every test point without a model read by the
// automatic reading and saved in one write, what was left said with its reason, an engineer's
// model and a point the reading cannot read left alone.
#include "CliRunner.h"
#include "ManagementFixture.h"
#include "TestFiles.h"
#include "datafiles/EvaluationState.h"
#include "datafiles/ProjectFile.h"
#include "samplegen/SampleReadingSet.h"
#include "samplegen/SampleSite.h"

#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Only the data of the generated reading is taken. The other fields of the SamplePoint keep their
// defaults, so a point counts as modelled only where makeSite sets that afterwards. With leak and
// seed left out, as for A1 and A5, two points get the same reading under different names.
samplegen::SamplePoint point(const QString& name, double design, double length, double noiseDb,
    double leak = 0.3, std::uint32_t seed = 1)
{
    samplegen::ReadingPointSpec spec;
    spec.name = name;
    spec.designLength = design;
    spec.trueLength = length;
    spec.noiseDb = noiseDb;
    spec.leakPerMetre = leak;
    spec.seed = seed;
    samplegen::SamplePoint p;
    p.data = samplegen::makeReadingPoint(spec).data;
    return p;
}

// Order and number are kept, so a comparison with a literal array also catches a swapped, doubled
// or extra entry.
QJsonArray names(const QJsonArray& entries)
{
    QJsonArray out;
    for (const QJsonValue& v : entries)
        out.append(v.toObject().value("name"));
    return out;
}

} // namespace

// The first test runs on the site from initTestCase and leaves models for A1 and A2 in it. The
// rows of refusedChangesNothing therefore each build their own site, and no row depends on what
// ran before.
class tst_CliSaveAll : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Lies inside m_tmp, so the path is good only until the next makeSite.
    QString m_project;

    // A1 whole, A2 short, A3 buried in noise, A4 modelled by the engineer, A5 without a data file.
    void makeSite()
    {
        // Assigning the new folder deletes the previous one with everything in it.
        m_tmp = std::make_unique<QTemporaryDir>();
        samplegen::SampleSite site;
        site.name = QStringLiteral("auto");
        // A2 is 2.4 long against a design of 4.0, which is 60 percent: readable, but short. A3 has
        // noiseDb 22 where the others have 44, and a leak of 3.0 in place of 0.3.
        site.points = {point("A1", 3.0, 3.0, 44), point("A2", 4.0, 2.4, 44, 0.3, 2),
            point("A3", 4.0, 4.0, 22, 3.0, 3), point("A4", 3.0, 3.0, 44, 0.3, 4), point("A5", 3.0, 3.0, 44)};
        // Index 3 is A4. Its model must be set before write, which puts it into the project file.
        site.points[3].modelled = true;
        site.points[3].ampRatio = 0.3;
        site.points[3].compactness = 86.0f;
        site.points[3].qualityGrade = 1;
        QVERIFY(site.write(m_tmp->path()));
        m_project = m_tmp->filePath("auto/auto.abp");
        // Removed after writing, so the project still names A5 while its data cannot be loaded.
        QVERIFY(QFile::remove(m_tmp->filePath("auto/A5.abd")));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        makeSite();
    }

    void savesWhatItCanAndSaysWhatItLeft()
    {
        // Taken before the first save, as the reference for A4's model further down.
        const fixture::Contents before = fixture::contents(m_project);
        const CliRun r = runCli({"model", "save", m_project, "--auto", "--all"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject j = r.json();
        QCOMPARE(names(j.value("saved").toArray()), QJsonArray({"A1", "A2"}));
        QCOMPARE(j.value("modelled").toArray(), QJsonArray({"A4"}));
        const QJsonArray left = j.value("left").toArray();
        QCOMPARE(names(left), QJsonArray({"A3", "A5"}));
        // The two points left differ in kind: A3's data was read but gave no usable result, hence
        // read is true with a fixed reason. A5 has no data, so read is false and any reason that
        // is not empty will do.
        QCOMPARE(left[0].toObject().value("reason").toString(), QStringLiteral("底端反射不清晰"));
        QVERIFY(left[0].toObject().value("read").toBool());
        QVERIFY(!left[1].toObject().value("read").toBool());
        QVERIFY(!left[1].toObject().value("reason").toString().isEmpty());
        // Entry 1 is A2. Being short does not stop the save; it is saved as short and gets the
        // lowest class.
        const QJsonObject a2 = j.value("saved").toArray()[1].toObject();
        QVERIFY(a2.value("short").toBool());
        QCOMPARE(a2.value("gradeName").toString(), QStringLiteral("Ⅳ类"));

        // The file itself is read back, so the reported result is checked against what was really
        // stored. A3 and A5 must have no model block.
        ProjectFile p;
        QVERIFY(p.read(m_project));
        QCOMPARE(p.modelNames(), QStringList({"A1", "A2", "A4"}));
        for (const char* n : {"A1", "A2"}) {
            ProjectFile::ModelBlock b;
            QVERIFY(p.readModel(n, b));
            QCOMPARE(evaluationState(b.record), EvaluationState::Automatic);
        }
        QVERIFY(
            fixture::sameModel(fixture::contents(m_project).models.value("A4"), before.models.value("A4")));

        // Run again: nothing is left to read but what the reading cannot read; nothing changes.
        const QByteArray bytes = testfiles::readFile(m_project);
        // A1 and A2 have models by now, so saved is empty. Having nothing to save still ends in
        // exit 0.
        const CliRun again = runCli({"model", "save", m_project, "--auto", "--all"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.json().value("saved").toArray(), QJsonArray());
        QCOMPARE(names(again.json().value("left").toArray()), QJsonArray({"A3", "A5"}));
        QCOMPARE(testfiles::readFile(m_project), bytes);
    }

    void refusedChangesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        // Exit 2 stands for arguments that do not go together, exit 1 for a correct command that
        // fails on the file.
        QTest::newRow("no --auto") << QStringList({"--all"}) << 2;
        QTest::newRow("a name too") << QStringList({"A1", "--auto", "--all"}) << 2;
        QTest::newRow("read-only") << QStringList({"--auto", "--all"}) << 1;
    }
    void refusedChangesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        const bool readOnly = QTest::currentDataTag() == QByteArray("read-only");
        // Needed for the read-only row above all: on the site of the first test A1 and A2 would
        // already be saved, and no write would be tried.
        makeSite();
        const QByteArray bytes = testfiles::readFile(m_project);
        if (readOnly)
            QFile::setPermissions(m_project, QFile::ReadOwner);
        QStringList all = {"model", "save", m_project};
        const CliRun r = runCli(all + args);
        // Restored before the checks, since a failing QCOMPARE returns at once and would leave the
        // file read-only.
        QFile::setPermissions(m_project, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(r.exitCode, exit);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.errText().startsWith("halvix-cli: ") || r.errText().contains("usage"));
        QCOMPARE(testfiles::readFile(m_project), bytes);
    }
};

QTEST_GUILESS_MAIN(tst_CliSaveAll)
#include "tst_CliSaveAll.moc"
