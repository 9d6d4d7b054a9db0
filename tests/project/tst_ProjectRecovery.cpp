// SPDX-License-Identifier: GPL-3.0-or-later
// A writer killed before or after each of its steps (every write, sync, rename, copy and replace
// goes through ProjectIo) leaves a site that the next open turns into the old one or the new one.
#include "KillingIo.h"
#include "ManagementFixture.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TestDataFile.h"
#include "project/ProjectRecovery.h"
#include "project/TestPointManager.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace fixture;

namespace {

QStringList names(const Contents& c)
{
    QStringList out;
    for (const TestPointEntry& e : c.entries)
        out << fromGb18030(e.szName, 35);
    return out;
}

QByteArray testNo(const QString& dataFile)
{
    return readFile(dataFile).mid(72, 32);
}

QByteArray field(const QString& name)
{
    char f[33] = {};
    toGb18030(name, f, 32);
    return QByteArray(f, 32);
}

} // namespace

class tst_ProjectRecovery : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_tmp;
    QString m_project, m_data, m_src;

    void makeSite(const QStringList& points, const QVector<Model>& models)
    {
        m_tmp.reset(new QTemporaryDir);
        m_project = m_tmp->filePath("site/site.abp");
        m_data = m_tmp->filePath("site/data");
        m_src = m_tmp->filePath("src");
        QVERIFY(QDir().mkpath(m_data) && QDir().mkpath(m_src));
        QVERIFY(writeFile(m_project, projectBytes(points, models)));
        for (const QString& n : points)
            QVERIFY(writeFile(m_data + "/" + n + ".abd", dataFileBytes(n, true)));
    }

    // Nothing of an operation's own is left beside the project or in the data folder.
    void noLeftovers()
    {
        QDirIterator it(
            m_tmp->filePath("site"), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QVERIFY2(
                !f.endsWith(".intent") && !f.endsWith(".lock") && !f.endsWith(".part") && !f.endsWith(".new"),
                qPrintable(f));
        }
    }

    // Kills op before and after each of its steps; after each kill, recovery and check() (0: the
    // old site, 1: the new one). A rename or delete is always finished (its record is written
    // before its first step), an add cut short before its count is taken back.
    void killAtEveryStep(const std::function<void()>& setUp, const std::function<bool(ProjectIo&)>& op,
        const std::function<int()>& check, bool takenBack)
    {
        int seen[2] = {0, 0};
        for (bool after : {false, true}) {
            for (int step = 1;; ++step) {
                QVERIFY2(step < 60, "the operation never finished");
                setUp();
                const bool killed = KillingIo::runKilled(step, after, op);
                const ManagementResult r = ProjectRecovery::recover(m_project);
                QVERIFY2(r.ok(), qPrintable(r.message()));
                QVERIFY(!ProjectRecovery::pending(m_project));
                QVERIFY(readerTakesIt(m_project));
                const int state = check();
                if (QTest::currentTestFailed()) {
                    qWarning("killed %s step %d", after ? "after" : "before", step);
                    return;
                }
                QVERIFY(state == 0 || state == 1);
                ++seen[state];
                noLeftovers();
                if (!killed)
                    break;
            }
        }
        qInfo("kills: %d left the old site, %d the new one", seen[0], seen[1]);
        QVERIFY(seen[1] > 0);
        QCOMPARE(seen[0] > 0, takenBack);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void renameKilledAtEveryStep()
    {
        const Model t1 = makeModel("t1", 200, 1);
        auto setUp = [&] { makeSite({"a", "t1", "c"}, {t1}); };
        auto op = [&](ProjectIo& io) {
            return TestPointManager(m_project, io).renameTestPoint("t1", "T5").status.ok();
        };
        auto check = [&]() -> int {
            const Contents c = contents(m_project);
            [&] { QVERIFY(c.ok); }();
            const bool renamed = names(c) == QStringList({"a", "T5", "c"});
            const QString name = renamed ? "T5" : "t1";
            [&] {
                QCOMPARE(names(c), (QStringList{"a", name, "c"}));
                QCOMPARE(QByteArray(c.models.value(name).record.szTestNo, 32), field(name));
                QCOMPARE(c.models.value(name).values, t1.values);
                QVERIFY(QFile::exists(m_data + "/" + name + ".abd"));
                QVERIFY(!QFile::exists(m_data + "/" + (renamed ? "t1" : "T5") + ".abd"));
                QCOMPARE(testNo(m_data + "/" + name + ".abd"), field(name));
            }();
            return renamed ? 1 : 0;
        };
        killAtEveryStep(setUp, op, check, false);
    }

    void deleteKilledAtEveryStep()
    {
        const Model a = makeModel("a", 100, 1), b = makeModel("b", 150, 2), c = makeModel("c", 120, 3);
        auto setUp = [&] { makeSite({"a", "b", "c"}, {a, b, c}); };
        auto op
            = [&](ProjectIo& io) { return TestPointManager(m_project, io).deleteTestPoint("b").status.ok(); };
        auto check = [&]() -> int {
            const Contents now = contents(m_project);
            [&] { QVERIFY(now.ok); }();
            const bool deleted = !names(now).contains("b");
            [&] {
                QCOMPARE(names(now), deleted ? QStringList({"a", "c"}) : QStringList({"a", "b", "c"}));
                QCOMPARE(now.models.keys(),
                    deleted ? QList<QString>({"a", "c"}) : QList<QString>({"a", "b", "c"}));
                for (const Model& m : {a, b, c})
                    if (now.models.contains(m.name))
                        QVERIFY(sameModel(now.models.value(m.name), m));
                QCOMPARE(QFile::exists(m_data + "/b.abd"), !deleted);
                QCOMPARE(QFile::exists(m_data + "/Bak/b.abd"), deleted);
                QCOMPARE(readFile(m_data + (deleted ? "/Bak/b.abd" : "/b.abd")), dataFileBytes("b", true));
            }();
            return deleted ? 1 : 0;
        };
        killAtEveryStep(setUp, op, check, false);
    }

    void addKilledAtEveryStep()
    {
        auto setUp = [&] {
            makeSite({"a"}, {});
            QVERIFY(writeFile(m_src + "/x.abd", dataFileBytes("x", true)));
            QVERIFY(writeFile(m_src + "/y.abd", dataFileBytes("y", false)));
        };
        auto op = [&](ProjectIo& io) {
            return TestPointManager(m_project, io)
                .addTestPoints({m_src + "/x.abd", m_src + "/y.abd"})
                .status.ok();
        };
        auto check = [&]() -> int {
            const Contents now = contents(m_project);
            [&] { QVERIFY(now.ok); }();
            const bool added = now.count == 3;
            [&] {
                QCOMPARE(names(now), added ? QStringList({"a", "x", "y"}) : QStringList({"a"}));
                QCOMPARE(QFile::exists(m_data + "/x.abd"), added);
                QCOMPARE(QFile::exists(m_data + "/y.abd"), added);
                if (added) {
                    QCOMPARE(readFile(m_data + "/x.abd"), dataFileBytes("x", true));
                    QCOMPARE(readFile(m_data + "/y.abd"), dataFileBytes("y", false));
                }
            }();
            return added ? 1 : 0;
        };
        killAtEveryStep(setUp, op, check, true);
    }

    // A record that names no operation we know, or names outside the data folder, is left alone
    // and every writer refuses until it is dealt with; the site is untouched.
    void badRecordsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("not json") << QByteArray("garbage");
        QTest::newRow("unknown op") << QByteArray(R"({"op":"format","dataDir":"."})");
        QTest::newRow("outside") << QByteArray(R"({"op":"delete","name":"../x","dataDir":"."})");
        QTest::newRow("folder outside") << QByteArray(R"({"op":"delete","name":"a","dataDir":".."})");
    }
    void badRecordsAreRefused()
    {
        QFETCH(QByteArray, record);
        makeSite({"a"}, {});
        QVERIFY(writeFile(ProjectRecovery::intentPath(m_project), record));
        const QByteArray before = readFile(m_project);
        const ManagementResult r = ProjectRecovery::recover(m_project);
        QCOMPARE(r.code(), ManagementResult::Unfinished);
        const auto d = TestPointManager(m_project).deleteTestPoint("a");
        QCOMPARE(d.status.code(), ManagementResult::Unfinished);
        QCOMPARE(readFile(m_project), before);
        QVERIFY(QFile::exists(m_data + "/a.abd"));
    }
};

QTEST_GUILESS_MAIN(tst_ProjectRecovery)
#include "tst_ProjectRecovery.moc"
