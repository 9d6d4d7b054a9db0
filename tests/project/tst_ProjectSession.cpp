// SPDX-License-Identifier: GPL-3.0-or-later
// The session without a window: every operation that fails leaves it exactly as it was; those that
// succeed change it as the window then shows it.
#include "FailingIo.h"
#include "TestFiles.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "project/ProjectRecovery.h"
#include "project/ProjectSession.h"
#include "project/TestPointManager.h"
#include "samplegen/SampleSite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// Drives ProjectSession through opening, selecting, saving, adding, renaming and deleting on a
// sample site that is written to disk afresh for each run. init() stores the site's paths, so a
// test may damage or rewrite the files without touching the next one. The failure tests share one
// pattern: bring a session to a known state, copy it, run the operation that must fail, then
// compare with sameState(). Several of the tests that write read the project back through a
// separate ProjectFile, so what the session holds in memory is checked against the disk.
class TestProjectSession : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The .abp file inside m_siteDir; folder and project file share the site's name.
    QString m_project;
    QString m_siteDir;

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see one another's damage. If a check in here fails, the test function is not run.
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder with
        // everything a test left there.
        m_dir = std::make_unique<QTemporaryDir>();
        const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        QVERIFY(site.write(m_dir->path()));
        m_siteDir = m_dir->path() + QLatin1Char('/') + site.name;
        m_project = m_siteDir + QLatin1Char('/') + site.name + QStringLiteral(".abp");
    }

    void openProject()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.isOpen());
        // Eight test points but only four saved models: a point without a model, such as M02, is a
        // normal state that later tests rely on.
        QCOMPARE(s.testedNum(), 8);
        QCOMPARE(s.modelNames(), QStringList({"M01", "M03", "M04", "M06"}));
        QCOMPARE(int(s.kind()), int(ProjectFile::AnchorBolt));
        // Opening loads the lists only; a model has to be selected or created before there is one
        // to work on.
        QVERIFY(!s.hasModel());
    }

    void openFinishesAnOperationCutShort()
    {
        // A delete of M05 was cut short after its record was written: opening finishes it.
        QVERIFY(testfiles::writeFile(
            ProjectRecovery::intentPath(m_project), R"({"op":"delete","name":"M05","dataDir":"."})"));
        // The record has to be on disk before this point, because recovery runs as part of
        // openProject().
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.lastRecovery().ok());
        QVERIFY(!s.lastRecovery().message().isEmpty());
        // Eight points less M05.
        QCOMPARE(s.testedNum(), 7);
        QVERIFY(!s.testPointNames().contains(QStringLiteral("M05")));
        // The record is consumed by the recovery; left in place, it would be acted on again at the
        // next opening.
        QVERIFY(!ProjectRecovery::pending(m_project));
        // Nothing left to do the next time.
        QVERIFY(s.openProject(m_project));
        // lastRecovery() speaks of the latest opening only, so reopening in the same session
        // clears the earlier message.
        QVERIFY(s.lastRecovery().message().isEmpty());
    }

    void failedOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("6 bytes of text") << "text";
        QTest::newRow("empty") << "empty";
        QTest::newRow("count 600") << "count";
        QTest::newRow("foreign header") << "header";
    }
    // Builds one bad project file per row and tries to open it over a session that already has a
    // project and a model, so that there is state to lose.
    void failedOpenChangesNothing()
    {
        QFETCH(QString, what);
        // Starting from the bytes of the good project means the "count" and "header" rows differ
        // from a valid file in a single place.
        QByteArray bytes = testfiles::readFile(m_project);
        if (what == QLatin1String("text"))
            bytes = "hello\n";
        else if (what == QLatin1String("empty"))
            bytes.clear();
        else if (what == QLatin1String("count")) {
            // Overwrites the four bytes at offset 1046 in the host's byte order and leaves the
            // length alone. memcpy checks no bounds, so the sample project must be at least 1050
            // bytes long.
            const qint32 n = 600;
            std::memcpy(bytes.data() + 1046, &n, 4);
        } else if (what == QLatin1String("header"))
            bytes.replace(0, 8, "NOTAPROJ");
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.selectModel(QStringLiteral("M04")));
        const QString bad = m_siteDir + QStringLiteral("/bad.abp");
        // The "missing" row writes nothing, so the path names a file that does not exist.
        if (what != QLatin1String("missing"))
            QVERIFY(testfiles::writeFile(bad, bytes));
        // The copy is taken after the selections and directly before the call under test; taken
        // earlier, it would differ for reasons that have nothing to do with the failure.
        const ProjectSession before = s;
        const ManagementResult r = s.openProject(bad);
        QVERIFY(!r.ok());
        QCOMPARE(r.show(), ManagementResult::Critical);
        // The user must be told that the project now open has not changed, which is what this
        // phrase says.
        QVERIFY(r.message().contains(QStringLiteral("当前打开的工程未改变")));
        QVERIFY(s.sameState(before));
    }

    void refusedDataFileWritesNothing()
    {
        // An empty data file in a folder without a project: no project is made from it.
        const QString folder = m_dir->path() + QStringLiteral("/empty-site");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testfiles::writeFile(folder + QStringLiteral("/T1.abd"), QByteArray()));
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        const ProjectSession before = s;
        // Starts as true so that the check below proves the call sets it to false on failure, not
        // merely that it left it alone.
        bool created = true;
        const ManagementResult r = s.openDataFile(folder + QStringLiteral("/T1.abd"), &created);
        QVERIFY(!r.ok());
        QVERIFY(!created);
        // The folder still holds the data file alone: no project file and no temporary file stayed
        // behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"T1.abd"}));
        QVERIFY(s.sameState(before));
        // A sound data file beside it makes the project, which its own reader then accepts.
        samplegen::SampleDataFile good;
        good.testNo = QStringLiteral("T2");
        QVERIFY(good.write(folder + QStringLiteral("/T2.abd")));
        QVERIFY(s.openDataFile(folder + QStringLiteral("/T2.abd"), &created));
        QVERIFY(created);
        // The new project takes its name from the folder, not from the data file: T2.abd in
        // empty-site gives empty-site.abp.
        QCOMPARE(s.projectFile(), folder + QStringLiteral("/empty-site.abp"));
    }

    void failedTestPointChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("damage"); // what becomes of M05.abd
        QTest::newRow("missing") << "M05"
                                 << "remove";
        QTest::newRow("old version") << "M05"
                                     << "version";
        // Nothing is damaged in this row; the name itself is the problem, since it would lead out
        // of the site folder.
        QTest::newRow("unsafe name") << "../M05"
                                     << "";
    }
    // Selects M02 first, then a point that cannot be opened, and expects M02 to stay open with its
    // data.
    void failedTestPointChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, damage);
        const QString file = m_siteDir + QStringLiteral("/M05.abd");
        // The damage is done before the project is opened, and opening still succeeds: a data file
        // is needed only once its point is selected.
        if (damage == QLatin1String("remove"))
            QVERIFY(QFile::remove(file));
        if (damage == QLatin1String("version")) {
            samplegen::SampleDataFile f;
            // Only the header text is set; the other fields keep the sample's defaults, so the
            // refusal is down to the version.
            f.header = "QUORVANE V4.3A";
            QVERIFY(f.write(file));
        }
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.selectTestPoint(QStringLiteral("M02")));
        const ProjectSession before = s;
        QVERIFY(!s.selectTestPoint(name));
        QVERIFY(s.sameState(before));
        // Already covered by sameState(), but a mismatch here prints the name that was found.
        QCOMPARE(s.testPointName(), QStringLiteral("M02"));
    }

    // A data file cut short is still opened, with a warning, unlike the damaged files above, which
    // are refused.
    void shortDataFileSaysHowMuchIsMissing()
    {
        samplegen::SampleDataFile f;
        f.testNo = QStringLiteral("M05");
        // Cuts the file at 2512 bytes: 512 ahead of the samples, then 1000 samples of two bytes
        // each.
        f.truncateTo = 512 + 2 * 1000; // 1000 of 6 x 2048 samples
        QVERIFY(f.write(m_siteDir + QStringLiteral("/M05.abd")));
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        const ManagementResult r = s.selectTestPoint(QStringLiteral("M05"));
        QVERIFY(r.ok());
        QCOMPARE(r.show(), ManagementResult::Warning);
        // 12288 samples expected less 1000 present leaves 11288 missing, and the message must
        // quote the same number.
        QCOMPARE(s.missingSamples(), 6 * 2048 - 1000);
        QVERIFY(r.message().contains(QString::number(6 * 2048 - 1000)));
        // A complete file opens silently and resets the count, so the warning does not stick to
        // the next point.
        QVERIFY(s.selectTestPoint(QStringLiteral("M02")).show() == ManagementResult::Silent);
        QCOMPARE(s.missingSamples(), 0);
    }

    void damagedModelAfterAGoodOneChangesNothing()
    {
        // The good model, with its defect, stays; saving it writes it whole.
        QVERIFY(testfiles::damageModel(m_project, 2)); // M03
        ProjectSession s;
        // A damaged model does not keep the project from opening; the damage comes to light when
        // that model is selected.
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.selectModel(QStringLiteral("M04")));
        // The one defect is the mark by which the saved model is recognised further down.
        QCOMPARE(int(s.record().nFlawNum), 1);
        const ProjectSession before = s;
        const ManagementResult r = s.selectModel(QStringLiteral("M03"));
        QVERIFY(!r.ok());
        QCOMPARE(r.show(), ManagementResult::Critical);
        QVERIFY(s.sameState(before));
        // Saves from memory after the failed selection: had M03's data leaked into the session,
        // M04's block would now be written with it.
        QVERIFY(s.saveModel(s.record()).status.ok());
        ProjectFile p;
        QVERIFY(p.read(m_project));
        ProjectFile::ModelBlock b;
        QVERIFY(p.readModel(QStringLiteral("M04"), b));
        QCOMPARE(int(b.record.nFlawNum), 1);
        // A name without a saved model is a failure too, and changes nothing.
        const ProjectSession saved = s;
        // M02 is a test point but has no model. The comparison uses a fresh copy because the save
        // in between may itself have changed the session's state.
        QVERIFY(!s.selectModel(QStringLiteral("M02")));
        QVERIFY(s.sameState(saved));
        QCOMPARE(s.currentModel(), QStringLiteral("M04"));
    }

    void failedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("save") << "save";
        QTest::newRow("delete models") << "deleteModels";
        QTest::newRow("add") << "add";
        QTest::newRow("rename onto a taken name") << "rename";
        QTest::newRow("delete unknown point") << "deletePoint";
    }
    // Runs one write per row that must fail, then checks both the session and the bytes on disk.
    void failedWritesChangeNothing()
    {
        QFETCH(QString, operation);
        // The session works through this object, yet opening and selecting below still succeed: it
        // gets in the way of writes, not reads.
        FailingIo full(0, false, true); // no room, and the final rename fails
        ProjectSession s(full);
        QVERIFY(s.openProject(m_project));
        // Point and model are both M03, so each operation has a selection it could wrongly close
        // or rename.
        QVERIFY(s.selectTestPoint(QStringLiteral("M03")));
        QVERIFY(s.selectModel(QStringLiteral("M03")));
        const ProjectSession before = s;
        const QByteArray bytes = testfiles::readFile(m_project);
        bool failed = false;
        // Each operation reports failure in its own way: a status that is not ok, an empty list of
        // added points, a negative index, or an empty data file name.
        if (operation == QLatin1String("save"))
            failed = !s.saveModel(s.record()).status.ok();
        else if (operation == QLatin1String("deleteModels"))
            failed = !s.deleteModels({QStringLiteral("M03")}).status.ok();
        else if (operation == QLatin1String("add"))
            failed = s.addTestPoints({m_siteDir + QStringLiteral("/M01.abd")}).added.isEmpty();
        else if (operation == QLatin1String("rename"))
            failed = s.renameTestPoint(QStringLiteral("M03"), QStringLiteral("M04")).index < 0;
        else
            failed = s.deleteTestPoint(QStringLiteral("Z9")).dataFile.isEmpty();
        QVERIFY(failed);
        QVERIFY(s.sameState(before));
        // Compares the whole file, so a write that failed halfway would show even if the session
        // kept its state.
        QCOMPARE(testfiles::readFile(m_project), bytes);
    }

    // Chains the successful writes in one session, so a table that drifts after one step is
    // carried into the next and shows in the final comparison. One point is added and one deleted,
    // so the count ends at eight again.
    void writesKeepTheTableInStep()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.deleteModels({QStringLiteral("M01")}).status.ok());
        QVERIFY(s.addTestPoints({m_siteDir + QStringLiteral("/M01.abd")}).status.ok());
        QVERIFY(s.selectTestPoint(QStringLiteral("M02")));
        QVERIFY(s.renameTestPoint(QStringLiteral("M02"), QStringLiteral("B2")).status.ok());
        // The open point follows its new name, and the delete below then hits the point that is
        // open.
        QCOMPARE(s.testPointName(), QStringLiteral("B2"));
        QVERIFY(s.deleteTestPoint(QStringLiteral("B2")).status.ok());
        QVERIFY(s.dataFile().isEmpty()); // the open point went
        ProjectFile p;
        QVERIFY(p.read(m_project));
        QCOMPARE(s.testedNum(), p.testedNum());
        // Compares the tables as raw bytes over kTableSize, so a difference in any field shows,
        // not only one in the names.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(s.project().entries()), ProjectFile::kTableSize),
            QByteArray(reinterpret_cast<const char*>(p.entries()), ProjectFile::kTableSize));
        // M01's model was deleted, and adding a point from M01.abd does not bring it back.
        QCOMPARE(s.modelNames(), QStringList({"M03", "M04", "M06"}));
    }

    void deletingTheModelOnScreenClosesIt()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        // Another model goes: the one on screen stays.
        QVERIFY(s.selectModel(QStringLiteral("M03")));
        QVERIFY(s.deleteModels({QStringLiteral("M01")}).status.ok());
        QCOMPARE(s.currentModel(), QStringLiteral("M03"));
        QVERIFY(s.isModelOnDisk());
        // Its own block goes: nothing is left to save back.
        QVERIFY(s.deleteModels({QStringLiteral("M03"), QStringLiteral("M04")}).status.ok());
        // With its block deleted, the model must leave memory too; otherwise a later save could
        // put it back into the file.
        QVERIFY(!s.hasModel());
        QVERIFY(!s.isDirty());
        QVERIFY(!s.isModelOnDisk());
        // Four models less M01, then M03 and M04.
        QCOMPARE(s.modelNames(), QStringList({"M06"}));
    }

    void siteTextsSurviveATestPointAndADelete()
    {
        // Picking a test point must not reset the information block that the next compaction
        // writes back: the site's texts would be gone from the file.
        ProjectFile before;
        QVERIFY(before.read(m_project));
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.selectTestPoint(QStringLiteral("M02")));
        // Deleting a model makes the session write the project again, including the information
        // block it holds in memory.
        QVERIFY(s.deleteModels({QStringLiteral("M01")}).status.ok());
        ProjectFile after;
        QVERIFY(after.read(m_project));
        // A byte comparison of the whole block catches a change in any of its fields without
        // listing them.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&after.block()), sizeof(ProjectInfoBlock)),
            QByteArray(reinterpret_cast<const char*>(&before.block()), sizeof(ProjectInfoBlock)));
    }

    void tableChangedOnDiskIsNoticed()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        // Nothing has changed yet, so the check must not raise a false alarm.
        QVERIFY(s.checkTableOnDisk().ok());
        // Another program adds a point behind our back.
        QVERIFY(
            TestPointManager(m_project).addTestPoints({m_siteDir + QStringLiteral("/M01.abd")}).status.ok());
        // The check does more than report: it also takes over the table from disk, which is why
        // the session shows nine points straight after it.
        const ManagementResult r = s.checkTableOnDisk();
        QCOMPARE(r.code(), ManagementResult::ChangedOnDisk);
        QCOMPARE(s.testedNum(), 9);
        // M01 is taken, so the added point is entered as M01_1.
        QVERIFY(s.testPointNames().contains(QStringLiteral("M01_1")));
        // The session now agrees with the file, so the same change is not reported twice.
        QVERIFY(s.checkTableOnDisk().ok());
    }

    // saveWouldReplace() must be true only when the save would overwrite a stored model other than
    // the one in hand.
    void replacingASavedModelIsKnown()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.selectTestPoint(QStringLiteral("M03")));
        const SharedWaveBlock wave = s.data()->blocks().value(0);
        // The new model belongs to the selected point, M03, but is not the M03 model already in
        // the file.
        QVERIFY(s.createModel(s.record(), wave));
        QVERIFY(s.saveWouldReplace(s.record())); // M03 has a saved model
        QVERIFY(s.saveModel(s.record()).status.ok());
        QVERIFY(!s.saveWouldReplace(s.record())); // now it is this one
        QVERIFY(s.selectTestPoint(QStringLiteral("M02")));
        QVERIFY(s.createModel(s.record(), s.data()->blocks().value(1)));
        QVERIFY(!s.saveWouldReplace(s.record())); // M02 has none
        QVERIFY(s.selectModel(QStringLiteral("M04")));
        // M04 was loaded from the file, so saving it writes back the same model.
        QVERIFY(!s.saveWouldReplace(s.record()));
    }

    // A model belongs to the test point it is made from: a test point whose data file names
    // another (added as X9 from M01's file, or a "_1" copy) saves under its own entry, with its
    // name as the record's test number; M01's saved model stays as it was.
    void aModelIsSavedUnderItsTestPoint()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        // Taken before any write, as the reference for the last check.
        const ProjectFile::ModelBlock m01 = testfiles::storedModel(m_project, QStringLiteral("M01"));
        // Guards that last check: two empty blocks would compare equal and prove nothing.
        QVERIFY(!m01.values.isEmpty());
        // A file that still says M01 in its header, as a copy made outside the program does.
        const QString x9 = m_dir->filePath(QStringLiteral("X9.abd"));
        QVERIFY(QFile::copy(m_siteDir + QStringLiteral("/M01.abd"), x9));
        QVERIFY(s.addTestPoints({x9}).status.ok());
        // Puts the original bytes back into the site's copy, so that its header names M01 whatever
        // the import did with it.
        QVERIFY(testfiles::writeFile(m_siteDir + QStringLiteral("/X9.abd"), testfiles::readFile(x9)));
        QVERIFY(s.selectTestPoint(QStringLiteral("X9")));
        // Before a model is made, the record still carries the number from the data file's header.
        QCOMPARE(fromGb18030(s.record().szTestNo, 32), QStringLiteral("M01"));
        QVERIFY(s.createModel(s.record(), s.data()->blocks().value(0)));
        QCOMPARE(s.currentModel(), QStringLiteral("X9"));
        // createModel() has replaced the number in the record; without that, the save would go by
        // M01.
        QCOMPARE(fromGb18030(s.record().szTestNo, 32), QStringLiteral("X9"));
        QVERIFY(!s.saveWouldReplace(s.record()));
        const auto saved = s.saveModel(s.record());
        QVERIFY2(saved.status.ok(), qPrintable(saved.status.message()));
        QCOMPARE(saved.name, QStringLiteral("X9"));

        // Read from the file rather than from the session, to see what was really stored.
        const ProjectFile::ModelBlock x9Model = testfiles::storedModel(m_project, QStringLiteral("X9"));
        QCOMPARE(fromGb18030(x9Model.record.szTestNo, 32), QStringLiteral("X9"));
        QVERIFY(testfiles::sameBlock(testfiles::storedModel(m_project, QStringLiteral("M01")), m01));
    }

    // hasUnsavedWork() weighs the record it is given, as the window shows it, against the one the
    // session holds.
    void unsavedWork()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project));
        QVERIFY(s.selectModel(QStringLiteral("M04")));
        ModelRecord shown = s.record();
        shown.dStretch = 8.0; // a display factor is no work
        shown.fYScale = 3.0f;
        QVERIFY(!s.hasUnsavedWork(shown));
        shown.nHeadPos = shown.nHeadPos + 5;
        QVERIFY(s.hasUnsavedWork(shown));
        shown = s.record();
        // M04 has one defect, so going from 1 to 0 counts as work.
        shown.nFlawNum = 0;
        QVERIFY(s.hasUnsavedWork(shown));
        QVERIFY(s.saveModel(shown).status.ok());
        // The saved record becomes the new reference; the same values counted as work before the
        // save.
        QVERIFY(!s.hasUnsavedWork(shown));
        // Marks work that the record does not show: it now counts as unsaved although the values
        // are equal.
        s.markDirty();
        QVERIFY(s.hasUnsavedWork(shown));
    }
};

// Runs on a QCoreApplication, so the tests need no display. The .moc include below is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestProjectSession)
#include "tst_ProjectSession.moc"
