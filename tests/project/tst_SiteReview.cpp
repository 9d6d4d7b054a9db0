// SPDX-License-Identifier: GPL-3.0-or-later
// A site read in one go and reviewed through the session: the order the engineer sees, the states,
// the accepted proposals saved in one write that leaves the old site or the new one, and an
// engineer's model never replaced unless asked.
#include "FailingIo.h"
#include "KillingIo.h"
#include "ManagementFixture.h"
#include "ReviewSite.h"
#include "project/BatchReading.h"
#include "project/ProjectRecovery.h"
#include "project/ProjectSession.h"
#include "project/SiteReview.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace fixture;

namespace {

QHash<QString, BatchReading::Outcome> readSite(const ProjectSession& s, int threads = 3)
{
    BatchReading batch(s.projectFile(), s.kind(), s.block());
    batch.start(s.testPointNames(), &reviewsite::propose, threads);
    batch.wait();
    QHash<QString, BatchReading::Outcome> out;
    for (const BatchReading::Outcome& o : batch.takeOutcomes())
        out.insert(o.strName, o);
    return out;
}

QVector<ReviewRow> rowsOf(const ProjectSession& s, const QHash<QString, BatchReading::Outcome>& read)
{
    const QHash<QString, ModelRecord> saved = readSavedRecords(s.project());
    QVector<ReviewRow> rows;
    const QStringList names = s.testPointNames();
    for (int i = 0; i < names.size(); ++i) {
        const auto o = read.constFind(names[i]);
        const auto m = saved.constFind(names[i]);
        rows.append(makeReviewRow(
            i, names[i], o == read.constEnd() ? nullptr : &*o, m == saved.constEnd() ? nullptr : &*m));
    }
    std::stable_sort(rows.begin(), rows.end(), reviewBefore);
    return rows;
}

QStringList namesOf(const QVector<ReviewRow>& rows)
{
    QStringList out;
    for (const ReviewRow& r : rows)
        out << r.strName;
    return out;
}

const ReviewRow& rowOf(const QVector<ReviewRow>& rows, const QString& name)
{
    for (const ReviewRow& r : rows)
        if (r.strName == name)
            return r;
    qFatal("no row %s", qPrintable(name));
}

// The models accepting these rows saves.
QVector<ModelManager::NewModel> accepted(const QHash<QString, BatchReading::Outcome>& read,
    const QStringList& names, const QStringList& replace = {})
{
    QVector<ModelManager::NewModel> out;
    for (const QString& n : names) {
        const BatchReading::Outcome& o = read[n];
        if (o.bModel)
            out.append({n, o.model.record, o.model.wave, replace.contains(n)});
    }
    return out;
}

} // namespace

class tst_SiteReview : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_tmp;
    QString m_project;

    void makeSite()
    {
        m_tmp.reset(new QTemporaryDir);
        m_project = reviewsite::write(m_tmp->path());
        QVERIFY(!m_project.isEmpty());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { makeSite(); }

    // What needs the engineer first: short bolts, low confidence, no echo, Ⅳ类, then the rest by
    // confidence; what the engineer decided last, showing the engineer's values.
    void orderAndStates()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project).ok());
        const auto read = readSite(s);
        QCOMPARE(read.size(), 10);
        const QVector<ReviewRow> rows = rowsOf(s, read);
        QCOMPARE(namesOf(rows),
            QStringList({"P02", "P03", "P04", "P09", "P05", "P08", "P10", "P01", "P07", "P06"}));
        QCOMPARE(rowOf(rows, "P02").tier(), ReviewRow::ShortBolt);
        QCOMPARE(rowOf(rows, "P02").nShort, 1);
        QCOMPARE(rowOf(rows, "P02").nGrade, 3); // a short bolt is Ⅳ类 whatever its ratio
        QCOMPARE(rowOf(rows, "P05").nGrade, 3);
        QCOMPARE(rowOf(rows, "P01").nGrade, 0);
        QCOMPARE(rowOf(rows, "P01").nShort, 0);

        QVERIFY(!rowOf(rows, "P04").bProposal);
        QCOMPARE(rowOf(rows, "P04").strReason, QStringLiteral("底端反射不清晰"));
        QVERIFY(!rowOf(rows, "P09").bRead);
        QVERIFY(!rowOf(rows, "P09").strReason.isEmpty());
        QVERIFY(!rowOf(rows, "P09").bProposal);

        const ReviewRow& engineer = rowOf(rows, "P06");
        QCOMPARE(engineer.state, EvaluationState::Engineer);
        QVERIFY(engineer.bFromModel);
        QCOMPARE(engineer.nGrade, 1); // the engineer's Ⅱ类, not the reading's Ⅰ类
        QCOMPARE(engineer.strReason, QStringLiteral("工程师已复核（自动判读：底端反射清晰）"));
        QVERIFY(std::isnan(engineer.dConfidence));
        QCOMPARE(rowOf(rows, "P07").state, EvaluationState::Automatic);
        QCOMPARE(rowOf(rows, "P08").state, EvaluationState::None);
        QVERIFY(rowOf(rows, "P08").bModelled);
        QVERIFY(!rowOf(rows, "P01").bModelled);
        QCOMPARE(rowOf(rows, "P01").strPosition, QStringLiteral("K1+120 边坡"));
        // Reading wrote nothing.
        QCOMPARE(contents(m_project).models.keys(), QList<QString>({"P06", "P07", "P08"}));
    }

    // The accepted proposals go into the project in one write; the engineer's model and the one
    // saved by hand stay, said so; the session's table is the new file's.
    void acceptSavesInOneWrite()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project).ok());
        const auto read = readSite(s);
        const Contents before = contents(m_project);
        const auto r = s.saveModels(accepted(read, {"P01", "P02", "P05", "P06", "P08"}));
        QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
        QCOMPARE(r.saved, QStringList({"P01", "P02", "P05"}));
        QCOMPARE(r.kept, QStringList({"P06", "P08"}));
        QCOMPARE(r.status.show(), ManagementResult::Warning);
        QVERIFY(r.status.message().contains("P06"));

        const Contents after = contents(m_project);
        QVERIFY(after.ok && readerTakesIt(m_project));
        QCOMPARE(after.models.keys(), QList<QString>({"P01", "P02", "P05", "P06", "P07", "P08"}));
        for (const char* n : {"P06", "P07", "P08"})
            QVERIFY(sameModel(after.models.value(n), before.models.value(n)));
        for (const char* n : {"P01", "P02", "P05"}) {
            QCOMPARE(evaluationState(after.models.value(n).record), EvaluationState::Automatic);
            QCOMPARE(
                testfiles::bytesOf(after.models.value(n).record), testfiles::bytesOf(read[n].model.record));
        }
        QVERIFY(qAbs(evaluationConfidence(after.models.value("P02").record) - 0.85f) < 1e-6f);
        // One compaction: the blocks packed from 21530 in table order.
        QCOMPARE(after.offsets.value("P01"), kModels);
        ProjectFile disk;
        QVERIFY(disk.read(m_project));
        for (int i = 0; i < disk.testedNum(); ++i)
            QVERIFY(std::memcmp(&disk.entry(i), &s.entry(i), sizeof(TestPointEntry)) == 0);

        const QVector<ReviewRow> rows = rowsOf(s, read);
        for (const char* n : {"P01", "P02", "P05"})
            QCOMPARE(rowOf(rows, n).state, EvaluationState::Automatic);
        QCOMPARE(rowOf(rows, "P06").state, EvaluationState::Engineer);
    }

    // Only with the overwrite question answered does a proposal take an engineer's place.
    void engineerModelReplacedOnlyWhenAsked()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project).ok());
        const auto read = readSite(s);
        auto r = s.saveModels(accepted(read, {"P06"}));
        QCOMPARE(r.status.code(), ManagementResult::NothingToDo);
        QVERIFY(r.saved.isEmpty());
        QCOMPARE(r.kept, QStringList({"P06"}));
        QCOMPARE(evaluationState(contents(m_project).models.value("P06").record), EvaluationState::Engineer);

        r = s.saveModels(accepted(read, {"P06", "P08"}, {"P06", "P08"}));
        QVERIFY(r.status.ok());
        QCOMPARE(r.saved, QStringList({"P06", "P08"}));
        QCOMPARE(r.status.show(), ManagementResult::Silent);
        QCOMPARE(evaluationState(contents(m_project).models.value("P06").record), EvaluationState::Automatic);
    }

    // Another program saved the engineer's model after this window read the site: the save reads
    // the table under the lock and does not write over it.
    void modelSavedMeanwhileIsKept()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project).ok());
        const auto read = readSite(s);
        ModelRecord mine = read["P01"].model.record;
        setEvaluationState(mine, EvaluationState::Engineer);
        QVERIFY(
            ModelManager(m_project).saveModelBlock("P01", mine, read["P01"].model.wave.get()).status.ok());
        const auto r = s.saveModels(accepted(read, {"P01", "P10"}));
        QVERIFY(r.status.ok());
        QCOMPARE(r.saved, QStringList({"P10"}));
        QCOMPARE(r.kept, QStringList({"P01"}));
        QCOMPARE(evaluationState(contents(m_project).models.value("P01").record), EvaluationState::Engineer);
    }

    // A save that cannot be written leaves the file and the session exactly as they were.
    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("failSync");
        QTest::addColumn<bool>("failReplace");
        QTest::newRow("disk full") << qint64(30000) << false << false;
        QTest::newRow("sync") << qint64(1) << true << false;
        QTest::newRow("rename") << qint64(1) << false << true;
    }
    void failedSaveChangesNothing()
    {
        QFETCH(qint64, budget);
        QFETCH(bool, failSync);
        QFETCH(bool, failReplace);
        FailingIo io(failSync || failReplace ? (1 << 30) : budget, failSync, failReplace);
        ProjectSession s(io);
        QVERIFY(s.openProject(m_project).ok());
        const auto read = readSite(s);
        const QByteArray bytes = readFile(m_project);
        const ProjectSession before = s;
        const auto r = s.saveModels(accepted(read, {"P01", "P02"}));
        QCOMPARE(r.status.code(), ManagementResult::WriteFailed);
        QVERIFY(r.status.message().contains(QStringLiteral("工程文件未改变")));
        QVERIFY(r.saved.isEmpty());
        QCOMPARE(readFile(m_project), bytes);
        QVERIFY(s.sameState(before));
        QVERIFY(!QFile::exists(m_project + ".new"));
    }

    // Killed before or after any of its steps, the save leaves the old site (byte for byte) or the
    // new one with every accepted model.
    void killedHalfWayLeavesOldOrNew()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project).ok());
        const auto read = readSite(s);
        const QVector<ModelManager::NewModel> models = accepted(read, {"P01", "P02", "P05"});
        const QByteArray original = readFile(m_project);
        int seen[2] = {0, 0};
        for (bool after : {false, true}) {
            for (int step = 1;; ++step) {
                QVERIFY2(step < 40, "the save never finished");
                QVERIFY(writeFile(m_project, original));
                const bool killed = KillingIo::runKilled(step, after, [&](ProjectIo& io) {
                    return ModelManager(m_project, io).saveModelBlocks(models).status.ok();
                });
                QVERIFY(ProjectRecovery::recover(m_project).ok());
                QVERIFY(readerTakesIt(m_project));
                const Contents c = contents(m_project);
                if (c.models.contains("P01")) {
                    ++seen[1];
                    QCOMPARE(c.models.keys(), QList<QString>({"P01", "P02", "P05", "P06", "P07", "P08"}));
                    for (const auto& m : models)
                        QCOMPARE(evaluationState(c.models.value(m.name).record), EvaluationState::Automatic);
                } else {
                    ++seen[0];
                    QCOMPARE(readFile(m_project), original);
                }
                if (!killed)
                    break;
            }
        }
        qInfo("kills: %d left the old site, %d the new one", seen[0], seen[1]);
        QVERIFY(seen[0] > 0 && seen[1] > 0);
        // A ".new" a kill left behind is dropped by the next writer.
        QVERIFY(writeFile(m_project, original));
        QVERIFY(writeFile(m_project + ".new", "left by a kill"));
        QVERIFY(ModelManager(m_project).saveModelBlocks(models).status.ok());
        QVERIFY(!QFile::exists(m_project + ".new"));
        QVERIFY(contents(m_project).models.contains("P05"));
    }

    // Cancelling stops the reading after the points in hand; what was read stays, nothing is lost
    // or counted twice.
    void cancelKeepsWhatWasRead()
    {
        ProjectSession s;
        QVERIFY(s.openProject(m_project).ok());
        std::atomic<int> calls{0};
        std::atomic<bool> release{false};
        BatchReading batch(s.projectFile(), s.kind(), s.block());
        QVERIFY(batch.start(
            s.testPointNames(),
            [&](const TestDataFile& d) {
                ++calls;
                while (!release)
                    std::this_thread::yield();
                return reviewsite::propose(d);
            },
            2));
        QVERIFY(batch.isRunning());
        QTRY_COMPARE(calls.load(), 2);
        batch.cancel();
        release = true;
        batch.wait();
        QVERIFY(!batch.isRunning());
        QCOMPARE(batch.done(), batch.total());
        const auto outcomes = batch.takeOutcomes();
        QVERIFY(outcomes.size() >= 2 && outcomes.size() < 10);
        // Every point read counts once (P09's missing file is an outcome without a reading).
        QSet<QString> names;
        for (const auto& o : outcomes)
            names.insert(o.strName);
        QCOMPARE(names.size(), outcomes.size());
        QVERIFY(outcomes.size() - calls.load() <= 1);
        QVERIFY(batch.takeOutcomes().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SiteReview)
#include "tst_SiteReview.moc"
