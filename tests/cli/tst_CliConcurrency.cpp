// SPDX-License-Identifier: GPL-3.0-or-later
// Two halvix-cli runs on one project at once, started together, round after round: every run that
// says it succeeded has its effect in the file, every run that failed says the project was busy
// and has none, and both readers (ours and the reference reading in tests/cli/reference) read the
// same consistent site.
#include "CliRunner.h"
#include "ManagementFixture.h"
#include "datafiles/ProjectFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace fixture;

namespace {

// Pairs a command line with a test of its effect, so that one loop can judge any two commands run
// against each other. racingWriters() builds the pairs, rebuilds the site with makeSite() for each
// round, starts both processes and reads the project once they have ended. The exit code then
// decides whether done must hold or must not. That works only while the two commands of a pair
// have different effects and the fresh site shows neither of them.
struct Op {
    QStringList args;
    // Whether the site after both runs holds this run's effect.
    std::function<bool(const Contents&, const QString& dataDir)> done;
};

bool hasModel(const Contents& c, const QString& name)
{
    return c.models.contains(name);
}

bool hasEntry(const Contents& c, const QString& name)
{
    // Entry names are stored as GB18030 bytes, so they are decoded before the comparison.
    for (const TestPointEntry& e : c.entries)
        if (fromGb18030(e.szName, 35) == name)
            return true;
    return false;
}

} // namespace

class tst_CliConcurrency : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_site, m_project;
    QMap<QString, Model> m_solo; // each model as a save alone writes it

    void makeSite()
    {
        // Clears what an earlier round left, such as renamed data files or the Bak folder, which
        // would make an effect look done.
        QDir(m_site).removeRecursively();
        QVERIFY(QDir().mkpath(m_site));
        const QStringList names{"t0", "t1", "t2", "t3", "t4", "t5"};
        // Six test points but only two models: t0 and t1 can lose theirs, and a save for t2, t3 or
        // t4 adds a new one.
        QVERIFY(writeFile(m_project, projectBytes(names, {makeModel("t0", 64, 1), makeModel("t1", 64, 2)})));
        for (const QString& n : names)
            QVERIFY(writeFile(m_site + "/" + n + ".abd", dataFileBytes(n, false)));
        // Lies outside the site, so the add command has to bring it in.
        QVERIFY(writeFile(m_tmp.filePath("n9.abd"), dataFileBytes("n9", false)));
    }

    // Both readers agree with the bytes (ManagementFixture's readersDisagree).
    void readersAgree(const Contents& c)
    {
        QVERIFY(c.ok);
        const QString problem = readersDisagree(m_project);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QFileInfo(qEnvironmentVariable("HALVIX_CLI")).isExecutable());
        m_site = m_tmp.filePath("site");
        m_project = m_site + "/site.abp";
        // Each model as a save alone writes it.
        for (const QString& n : {"t2", "t3", "t4"}) {
            // A fresh site for each name, so the model is recorded from a save with no other save
            // before it.
            makeSite();
            const CliRun r = runCli({"model", "save", m_project, n, "--wave", "1"});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            m_solo.insert(n, contents(m_project).models.value(n));
        }
    }

    void racingWriters_data()
    {
        // An index into the pairs list in racingWriters(); the two have to keep the same order.
        QTest::addColumn<int>("pair");
        QTest::newRow("two saves of new models") << 0;
        QTest::newRow("a save and a model delete") << 1;
        QTest::newRow("two model deletes") << 2;
        QTest::newRow("a rename and a save") << 3;
        QTest::newRow("a test point delete and an add") << 4;
    }
    void racingWriters()
    {
        QFETCH(int, pair);
        // The effect is the whole model, not just its name: it has to equal the one a save alone
        // wrote, so a mixture of two writers' data fails. n is captured by value because the test
        // outlives this call.
        auto save = [&](const QString& n) {
            return Op{
                {"model", "save", m_project, n, "--wave", "1"}, [n, this](const Contents& c, const QString&) {
                    return hasModel(c, n) && sameModel(c.models.value(n), m_solo.value(n));
                }};
        };
        // The test point has to stay when its model goes.
        auto deleteModel = [&](const QString& n) {
            return Op{{"model", "delete", m_project, n},
                [n](const Contents& c, const QString&) { return hasEntry(c, n) && !hasModel(c, n); }};
        };
        const Op rename{
            {"testpoint", "rename", m_project, "t4", "r4"}, [](const Contents& c, const QString& d) {
                return hasEntry(c, "r4") && !hasEntry(c, "t4") && QFile::exists(d + "/r4.abd")
                    && !QFile::exists(d + "/t4.abd");
            }};
        // Deleting a test point moves its data file to the Bak folder.
        const Op deletePoint{
            {"testpoint", "delete", m_project, "t5"}, [](const Contents& c, const QString& d) {
                return !hasEntry(c, "t5") && QFile::exists(d + "/Bak/t5.abd");
            }};
        const Op add{{"testpoint", "add", m_project, m_tmp.filePath("n9.abd")},
            [](const Contents& c, const QString& d) {
                return hasEntry(c, "n9") && QFile::exists(d + "/n9.abd");
            }};
        const QVector<QPair<Op, Op>> pairs{{save("t2"), save("t3")}, {save("t3"), deleteModel("t0")},
            {deleteModel("t0"), deleteModel("t1")}, {rename, save("t2")}, {deletePoint, add}};
        const auto& ops = pairs[pair];

        QElapsedTimer t;
        t.start();
        int rounds = 0, busy = 0;
        // Stops after 20 rounds or 4 seconds, whichever comes first; a round that has begun is
        // finished.
        while (rounds < 20 && t.elapsed() < 4000) {
            makeSite();
            QProcess a, b;
            // start() does not wait for the program to end, so the two runs overlap.
            a.start(qEnvironmentVariable("HALVIX_CLI"), ops.first.args);
            b.start(qEnvironmentVariable("HALVIX_CLI"), ops.second.args);
            QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
            QCOMPARE(a.exitStatus(), QProcess::NormalExit);
            QCOMPARE(b.exitStatus(), QProcess::NormalExit);
            const Contents c = contents(m_project);
            readersAgree(c);
            // A failure inside readersAgree() returns only from that helper, so the test has to be
            // stopped here.
            if (QTest::currentTestFailed())
                return;
            for (const auto& [p, op] : {std::make_pair(&a, &ops.first), std::make_pair(&b, &ops.second)}) {
                const QString err = QString::fromUtf8(p->readAllStandardError());
                // If both runs succeed, both effects must be there: a save of t3 that wrote back
                // an older reading of the project would lose t2 and fail here.
                if (p->exitCode() == 0) {
                    QVERIFY2(op->done(c, m_site), qPrintable(op->args.join(' ') + " said it succeeded"));
                } else {
                    QCOMPARE(p->exitCode(), 1);
                    QVERIFY2(err.contains("工程文件正被另一程序修改"), qPrintable(err));
                    QVERIFY2(!op->done(c, m_site), qPrintable(op->args.join(' ') + " failed but changed"));
                    // Only reported, not checked: how often the runs collide depends on timing.
                    ++busy;
                }
            }
            // After both runs have ended, neither the lock file nor the intent file may remain.
            QVERIFY(!QFile::exists(m_project + ".lock") && !QFile::exists(m_project + ".intent"));
            ++rounds;
        }
        qInfo("%d rounds, %d runs found the project busy", rounds, busy);
    }

    // A writer that cannot have the lock waits a little, then says so and changes nothing.
    void busyProjectIsRefused()
    {
        makeSite();
        const QByteArray before = readFile(m_project);
        QProcess holder; // flock(1) holds the lock file as a second program would
        // The lock has to be held for longer than the program is willing to wait, or the delete
        // would go through.
        holder.start("flock", {m_project + ".lock", "sleep", "8"});
        QVERIFY(holder.waitForStarted());
        // waitForStarted() only tells that the process runs; the pause gives it time to take the
        // lock.
        QTest::qWait(300);
        const CliRun r = runCli({"model", "delete", m_project, "t0"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains("工程文件正被另一程序修改"), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QCOMPARE(readFile(m_project), before);
        holder.kill();
        holder.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(tst_CliConcurrency)
#include "tst_CliConcurrency.moc"
