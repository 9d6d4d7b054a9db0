// SPDX-License-Identifier: GPL-3.0-or-later
// A writer killed before or after each of its steps (every write, sync, rename, copy and replace
// goes through ProjectIo) leaves a site that the next open turns into the old one or the new one.
#include "FailingIo.h"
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

// Returns the raw 32-byte field at offset 72 of a data file, padding included. If the file ends
// early, mid() gives fewer bytes, so a comparison with field() fails rather than matching by
// chance.
QByteArray testNo(const QString& dataFile)
{
    return readFile(dataFile).mid(72, 32);
}

// Builds the 32 bytes a name should take up on disk, for comparing with testNo() or a record's
// szTestNo. The buffer starts zeroed and the explicit length keeps the zeros: "t1" becomes 0x74
// 0x31 and 30 zero bytes. Comparing the whole field also catches the tail of an older, longer name
// that was left behind it.
QByteArray field(const QString& name)
{
    char f[33] = {};
    toGb18030(name, f, 32);
    return QByteArray(f, 32);
}

} // namespace

// The kill tests run an operation through killAtEveryStep(), which cuts it short at one step, lets
// ProjectRecovery::recover() settle the site and asks the test which state it sees. The record
// tests skip the operation and write the intent file by hand, so they reach states that a kill
// cannot produce. The last test makes both a step and its undo fail inside a live writer. Each of
// them builds its site with makeSite(), and the paths it sets are what the checks read.
class tst_ProjectRecovery : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_tmp;
    // Set by makeSite() and valid until its next call, which replaces the temporary folder they
    // point into.
    QString m_project, m_data, m_src;

    // Builds a fresh site with one data file per point. QVERIFY in a helper returns from the
    // helper alone, so after a failure here the caller carries on with the test already marked as
    // failed.
    void makeSite(const QStringList& points, const QVector<Model>& models)
    {
        // Resetting deletes the previous temporary folder with its contents, so nothing from an
        // earlier kill can reach the next run.
        m_tmp.reset(new QTemporaryDir);
        m_project = m_tmp->filePath("site/site.abp");
        m_data = m_tmp->filePath("site/data");
        m_src = m_tmp->filePath("src");
        // Creating site/data also creates site, which has to exist before the project file is
        // written into it.
        QVERIFY(QDir().mkpath(m_data) && QDir().mkpath(m_src));
        QVERIFY(writeFile(m_project, projectBytes(points, models)));
        for (const QString& n : points)
            QVERIFY(writeFile(m_data + "/" + n + ".abd", dataFileBytes(n, true)));
    }

    // Covers the whole temporary folder, not just the site, so a change to the source files or to
    // a folder that a link leads to shows up as well.
    QMap<QString, QByteArray> snapshot() const { return tree(m_tmp->path()); }

    // Nothing of an operation's own is left beside the project or in the data folder.
    void noLeftovers()
    {
        // Hidden and System widen the listing to dot files and to entries such as broken links,
        // which a plain Files filter passes over. Subdirectories takes it into data and data/Bak.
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
        // Counts of the outcomes, indexed by what check() returns.
        int seen[2] = {0, 0};
        for (bool after : {false, true}) {
            // The number of steps is not known beforehand: the loop goes up until a run gets
            // through without being killed. An operation of 5 steps is run 6 times for each value
            // of after, 12 times in all. The limit of 60 turns an operation that never gets
            // through into a failure instead of an endless loop.
            for (int step = 1;; ++step) {
                QVERIFY2(step < 60, "the operation never finished");
                // The site is rebuilt for each kill, since recovery has changed the last one and
                // the step numbers hold only from the same starting point.
                setUp();
                const bool killed = KillingIo::runKilled(step, after, op);
                // Recovery gets no ProjectIo from here, so the kill does not carry over into it.
                // It must come before the checks: until it has run, the record and half-finished
                // files may rightly be there.
                const ManagementResult r = ProjectRecovery::recover(m_project);
                QVERIFY2(r.ok(), qPrintable(r.message()));
                QVERIFY(!ProjectRecovery::pending(m_project));
                QVERIFY(readerTakesIt(m_project));
                const int state = check();
                // A failed QVERIFY inside setUp() or check() leaves just that function, so the
                // loop has to ask for the failure itself. Stopping at once keeps the step number
                // in the warning tied to the kill that caused it.
                if (QTest::currentTestFailed()) {
                    qWarning("killed %s step %d", after ? "after" : "before", step);
                    return;
                }
                QVERIFY(state == 0 || state == 1);
                ++seen[state];
                noLeftovers();
                // The run that got through is checked and counted like the others before the loop
                // ends.
                if (!killed)
                    break;
            }
        }
        qInfo("kills: %d left the old site, %d the new one", seen[0], seen[1]);
        QVERIFY(seen[1] > 0);
        // An exact demand in both directions. With takenBack false, a single kill that leaves the
        // old site fails the test; with true, at least one kill must do so.
        QCOMPARE(seen[0] > 0, takenBack);
    }

private slots:
    // Points QStandardPaths at its test locations for the whole run, so anything stored through it
    // stays apart from the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void renameKilledAtEveryStep()
    {
        const Model t1 = makeModel("t1", 200, 1);
        auto setUp = [&] { makeSite({"a", "t1", "c"}, {t1}); };
        auto op = [&](ProjectIo& io) {
            return TestPointManager(m_project, io).renameTestPoint("t1", "T5").status.ok();
        };
        // Decides old or new from the table alone, then requires the rest to agree with it. The
        // checks sit in inner lambdas without a result because QVERIFY and QCOMPARE expand to a
        // bare return, which does not compile in a lambda that returns int.
        auto check = [&]() -> int {
            const Contents c = contents(m_project);
            [&] { QVERIFY(c.ok); }();
            const bool renamed = names(c) == QStringList({"a", "T5", "c"});
            const QString name = renamed ? "T5" : "t1";
            [&] {
                // If the table is neither the old nor the new one, name is "t1" and this
                // comparison fails, so a mixed table cannot pass as the old site.
                QCOMPARE(names(c), (QStringList{"a", name, "c"}));
                // The name is stored in the table entry, in the model's record, in the data file's
                // name and inside the data file. All four have to change together, while the
                // model's values stay as they were.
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
        // The deleted point is the middle one, so a model stands on either side of the gap. The
        // models are made with different arguments, so one that ends up under another's name is
        // noticed.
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
                // The data file must be in exactly one of the two places, with its bytes
                // unchanged: in data while the point exists, in data/Bak once it is deleted.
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
        // The two source files differ in the flag given to dataFileBytes(), so both forms are
        // copied in one operation.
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
            // One point was there and two are added, so 3 means the add is in. A kill after x.abd
            // was copied but before the count must end with neither file in the data folder, not
            // with one of them.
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

    // Records that do not fit the site (forged, stale, or in a state no operation of ours leaves):
    // left alone with the whole site, also when a writer comes next, with a message that says how
    // to clear it; once cleared as it says, the site takes writes again. Nothing inside or outside
    // the site changes, and both readers read it.
    void recordsThatDoNotFitAreLeftAlone_data()
    {
        // The counts in these records are to be read against a site of three points: a, b and c.
        // An add record's count is the number of points before the add.
        QTest::addColumn<QByteArray>("record");
        // "evil": site/evil is a link to a folder outside; "stray": data/z.abd exists; "linkb":
        // data/b.abd is a link to a file outside; "linkx": data/x.abd is one.
        QTest::addColumn<QString>("setUp");
        QTest::newRow("not json") << QByteArray("garbage") << "";
        QTest::newRow("unknown op") << QByteArray(R"({"op":"format","dataDir":"data"})") << "";
        // Joined to the data folder, this name would lead up into site.
        QTest::newRow("name outside")
            << QByteArray(R"({"op":"delete","name":"../x","dataDir":"data"})") << "";
        // The data folder is taken relative to the project's folder, so ".." is the folder above
        // the site.
        QTest::newRow("folder outside") << QByteArray(R"({"op":"delete","name":"a","dataDir":".."})") << "";
        // A count of 3 equals the present table, which alone would read as an add cut short, to be
        // undone by deleting the created c.abd. But c is a point in the table and that file is its
        // data, so the record must be refused.
        QTest::newRow("add: forged count over a point's data")
            << QByteArray(R"({"op":"add","count":3,"names":["c"],"created":["c"],"dataDir":"data"})") << "";
        // One point before and one name added allow a table of 1 or 2 points. The site has 3, so
        // the record belongs to some other state.
        QTest::newRow("add: count neither before nor after")
            << QByteArray(R"({"op":"add","count":1,"names":["x"],"created":["x"],"dataDir":"data"})") << "";
        // The file to be removed is not among the added names, and it is the data of point b.
        QTest::newRow("add: a created file it did not add")
            << QByteArray(R"({"op":"add","count":3,"names":["x"],"created":["b"],"dataDir":"data"})") << "";
        QTest::newRow("add: a created file that is a link")
            << QByteArray(R"({"op":"add","count":3,"names":["x"],"created":["x"],"dataDir":"data"})")
            << "linkx";
        // The count fits an add cut short, and evil/victim.abd does exist behind the link. Undoing
        // this add would delete a file outside the site.
        QTest::newRow("add through a linked folder") << QByteArray(
            R"({"op":"add","count":3,"names":["victim"],"created":["victim"],"dataDir":"evil"})")
                                                     << "evil";
        QTest::newRow("rename through a linked folder")
            << QByteArray(R"({"op":"rename","from":"a","to":"z","dataDir":"evil"})") << "evil";
        QTest::newRow("delete through a linked folder")
            << QByteArray(R"({"op":"delete","name":"a","dataDir":"evil"})") << "evil";
        // The target differs from point b only in case and still counts as taken.
        QTest::newRow("rename onto another point")
            << QByteArray(R"({"op":"rename","from":"a","to":"B","dataDir":"data"})") << "";
        // Neither q nor r is in the table, so it shows neither the state before the rename nor the
        // one after.
        QTest::newRow("rename of no point")
            << QByteArray(R"({"op":"rename","from":"q","to":"r","dataDir":"data"})") << "";
        // The table still has a, so finishing would mean moving a.abd onto z.abd, a file that the
        // rename did not put there.
        QTest::newRow("rename onto a file that is there")
            << QByteArray(R"({"op":"rename","from":"a","to":"z","dataDir":"data"})") << "stray";
        QTest::newRow("delete of a linked data file")
            << QByteArray(R"({"op":"delete","name":"b","dataDir":"data"})") << "linkb";
    }
    void recordsThatDoNotFitAreLeftAlone()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, setUp);
        makeSite({"a", "b", "c"}, {makeModel("b", 100, 2)});
        const QString outside = m_tmp->filePath("outside");
        QVERIFY(QDir().mkpath(outside));
        // The outside files carry names that the records use, so a record followed through a link
        // would find something to move or delete, and the snapshot would show it.
        for (const QString& n : {"a", "b", "victim"})
            QVERIFY(writeFile(outside + "/" + n + ".abd", dataFileBytes(n, true)));
        if (setUp == "evil")
            QVERIFY(QFile::link(outside, m_tmp->filePath("site/evil")));
        if (setUp == "stray")
            QVERIFY(writeFile(m_data + "/z.abd", dataFileBytes("z", true)));
        if (setUp == "linkb")
            QVERIFY(QFile::remove(m_data + "/b.abd") && QFile::link(outside + "/b.abd", m_data + "/b.abd"));
        if (setUp == "linkx")
            QVERIFY(QFile::link(outside + "/victim.abd", m_data + "/x.abd"));
        const QString intent = ProjectRecovery::intentPath(m_project);
        QVERIFY(writeFile(intent, record));
        // Taken after the record is written, so the comparison below also proves that the record
        // itself was neither removed nor rewritten.
        const auto before = snapshot();

        const ManagementResult r = ProjectRecovery::recover(m_project);
        QCOMPARE(r.code(), ManagementResult::Unfinished);
        QVERIFY2(r.message().contains(intent), qPrintable(r.message()));
        // A writer has to stop at the same record before doing anything of its own, and report the
        // same path.
        const auto d = TestPointManager(m_project).deleteTestPoint("a");
        QCOMPARE(d.status.code(), ManagementResult::Unfinished);
        QVERIFY2(d.status.message().contains(intent), qPrintable(d.status.message()));
        QCOMPARE(snapshot(), before);
        const QString problem = readersDisagree(m_project);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // Deleting the file named in the message is all the user has to do. The same delete that
        // was just refused must then succeed.
        QVERIFY(QFile::remove(intent));
        const auto again = TestPointManager(m_project).deleteTestPoint("a");
        QVERIFY2(again.status.ok(), qPrintable(again.status.message()));
    }

    // Records that fit, in a state their operation leaves: finished or taken back as far as the
    // site shows, and nothing else touched. The records a run of an older program left with
    // names longer than the table's 32 bytes are matched as the table stores them.
    void recordsThatFitAreSettled_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QStringList>("table"); // the names afterwards
        QTest::addColumn<QStringList>("files"); // the data folder afterwards
        const QString longName(40, QLatin1Char('L'));
        // x is not in the table, so the delete counts as finished and the x.abd in the data folder
        // is not its to move. Compare the cut-short add below, where the same file goes because
        // the record lists it as created.
        QTest::newRow("delete already done: a stray file of that name stays")
            << QByteArray(R"({"op":"delete","name":"x","dataDir":"data"})") << "strayx"
            << QStringList{"a", "b", "c"} << QStringList{"a.abd", "b.abd", "c.abd", "x.abd"};
        // 2 points before plus 1 name make the 3 that the table has, so the add is complete. Its
        // created file stays and only the record goes.
        QTest::newRow("add whose count is in")
            << QByteArray(R"({"op":"add","count":2,"names":["c"],"created":["c"],"dataDir":"data"})") << ""
            << QStringList{"a", "b", "c"} << QStringList{"a.abd", "b.abd", "c.abd"};
        // The table still has the 3 points from before the add, so it is taken back and x.abd is
        // removed.
        QTest::newRow("add cut short before its count")
            << QByteArray(R"({"op":"add","count":3,"names":["x"],"created":["x"],"dataDir":"data"})")
            << "strayx" << QStringList{"a", "b", "c"} << QStringList{"a.abd", "b.abd", "c.abd"};
        // The name has 40 characters and the table keeps the first 32. Comparing the full name
        // with the entry would miss it and make a finished add look foreign.
        QTest::newRow("older add of a long name whose count is in")
            << QByteArray(R"({"op":"add","count":3,"names":[")" + longName.toLatin1() + R"("],"created":[")"
                   + longName.toLatin1() + R"("],"dataDir":"data"})")
            << "addlong" << QStringList{"a", "b", "c", longName.left(32)}
            << QStringList{"a.abd", "b.abd", "c.abd", longName + ".abd"};
        // The entry already has the new name but the data file is still c.abd. Recovery has to
        // finish the move, and the file gets the full 40-character name, not the 32 the table
        // keeps.
        QTest::newRow("older rename to a long name, entry renamed")
            << QByteArray(
                   R"({"op":"rename","from":"c","to":")" + longName.toLatin1() + R"(","dataDir":"data"})")
            << "renamelong" << QStringList{"a", "b", longName.left(32)}
            << QStringList{"a.abd", "b.abd", longName + ".abd"};
    }
    void recordsThatFitAreSettled()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, setUp);
        QFETCH(QStringList, table);
        QFETCH(QStringList, files);
        makeSite({"a", "b", "c"}, {makeModel("b", 100, 2)});
        const QString longName(40, QLatin1Char('L'));
        if (setUp == "strayx")
            QVERIFY(writeFile(m_data + "/x.abd", dataFileBytes("x", true)));
        // The table built in this block is what gets written. The fetched column of the same name
        // is the expected result and is compared further down.
        if (setUp == "addlong" || setUp == "renamelong") {
            // As the older program left it: the entry holds 32 bytes, the file the whole name.
            QStringList table{"a", "b", "c"};
            if (setUp == "addlong")
                table << longName;
            else
                table[2] = longName;
            QVERIFY(writeFile(m_project, projectBytes(table, {makeModel("b", 100, 2)})));
            if (setUp == "addlong")
                QVERIFY(writeFile(m_data + "/" + longName + ".abd", dataFileBytes("L", true)));
        }
        QVERIFY(writeFile(ProjectRecovery::intentPath(m_project), record));
        const ManagementResult r = ProjectRecovery::recover(m_project);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QVERIFY(!ProjectRecovery::pending(m_project));
        QCOMPARE(names(contents(m_project)), table);
        // The listing is sorted by name without regard to case, which is why the file of L's is
        // expected after c.abd. The Files filter leaves out folders such as Bak.
        QCOMPARE(QDir(m_data).entryList(QDir::Files), files);
        const QString problem = readersDisagree(m_project);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A name the table cannot hold whole (more than 32 gb18030 bytes, the "_1" rule included) is
    // refused by add and rename before their first step: a kill at step 1 never comes, and the
    // site is as it was. 32 bytes fit.
    void longNamesAreRefusedBeforeAnyStep_data()
    {
        QTest::addColumn<QString>("op"); // "rename" b to name, "add" a file of that name
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("rename, 32 bytes") << "rename" << QString(32, QLatin1Char('n')) << true;
        QTest::newRow("rename, 33 bytes") << "rename" << QString(33, QLatin1Char('n')) << false;
        // The limit counts encoded bytes, not characters. This character takes 2 bytes in gb18030,
        // so 16 of them make 32 and fit, while 17 make 34 and do not.
        QTest::newRow("rename, 16 hanzi") << "rename" << QString(16, QChar(0x957f)) << true;
        QTest::newRow("rename, 17 hanzi") << "rename" << QString(17, QChar(0x957f)) << false;
        QTest::newRow("add, 32 bytes") << "add" << QString(32, QLatin1Char('n')) << true;
        QTest::newRow("add, 33 bytes") << "add" << QString(33, QLatin1Char('n')) << false;
        QTest::newRow("add, 17 hanzi") << "add" << QString(17, QChar(0x957f)) << false;
        // The table holds the 31-byte name: the "_1" rule would make it 33 bytes.
        QTest::newRow("add, 31 bytes taken") << "add" << QString(31, QLatin1Char('t')) << false;
    }
    void longNamesAreRefusedBeforeAnyStep()
    {
        QFETCH(QString, op);
        QFETCH(QString, name);
        QFETCH(bool, fits);
        // The third point is there for the last row: adding a file of the same 31-character name
        // brings in the "_1" rule.
        makeSite({"a", "b", QString(31, QLatin1Char('t'))}, {});
        QVERIFY(writeFile(m_src + "/" + name + ".abd", dataFileBytes("src", true)));
        const auto before = snapshot();
        // A name that fits gets a kill at step 1000, far beyond what the operation needs, so it
        // runs to its end. A name that does not fit gets a kill before step 1, so the first step
        // it tried would end the run and show up as killed.
        const bool killed = KillingIo::runKilled(fits ? 1000 : 1, false, [&](ProjectIo& io) {
            TestPointManager m(m_project, io);
            const ManagementResult r = op == "rename" ? m.renameTestPoint("b", name).status
                                                      : m.addTestPoints({m_src + "/" + name + ".abd"}).status;
            return fits ? r.ok() : r.code() == ManagementResult::UnsafeName;
        });
        QVERIFY2(!killed, "a refused name reached a step");
        // A name that fits must be in the table uncut. After a refusal the whole folder must be
        // unchanged, which also rules out an intent file left behind.
        if (fits)
            QVERIFY(names(contents(m_project)).contains(name));
        else
            QCOMPARE(snapshot(), before);
    }

    // A step fails and so does its undo (each undo write goes through the fault seam): the result
    // says what stands changed, never "未做任何更改", and the record stays until the next open
    // makes the site the old one or the new one.
    void failedUndoKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("failSyncFrom");
        QTest::addColumn<int>("failRenameFrom");
        QTest::addColumn<bool>("ends"); // the next open leaves the new site (else the old one)
        // In this row and the next the same add fails one sync apart. Here the table still has 3
        // points at the next open, so x is taken back. In the next row the count has been written
        // although its sync failed, so recovery finds 4 points and keeps x.
        QTest::newRow("add: the entries' sync") << "add" << 1 << 0 << false;
        QTest::newRow("add: the count's sync") << "add" << 2 << 0 << true;
        // A failed rename ends on the old name here, whereas one that is killed is carried through
        // to the new name.
        QTest::newRow("rename: the data file's sync") << "rename" << 2 << 0 << false;
        QTest::newRow("delete: the table's sync") << "delete" << 2 << 0 << true;
        // The first rename moves the data file to Bak and the second would bring it back. With
        // that one failing, the file is already where a finished delete leaves it, and the next
        // open completes the delete.
        QTest::newRow("delete: compaction, then the move back") << "delete" << 1 << 2 << true;
    }
    void failedUndoKeepsTheRecord()
    {
        QFETCH(QString, op);
        QFETCH(int, failSyncFrom);
        QFETCH(int, failRenameFrom);
        QFETCH(bool, ends);
        const Model t1 = makeModel("t1", 200, 1), c = makeModel("c", 120, 3);
        makeSite({"a", "t1", "c"}, {t1, c});
        QVERIFY(writeFile(m_src + "/x.abd", dataFileBytes("x", true)));
        FailingIo io(1 << 30);
        // The faults are set before the manager runs anything, because the numbers count its calls
        // from the start of the operation.
        io.failSyncsFrom(failSyncFrom);
        io.failRenamesFrom(failRenameFrom);
        io.failUndo();
        TestPointManager m(m_project, io);
        const ManagementResult r = op == "add" ? m.addTestPoints({m_src + "/x.abd"}).status
            : op == "rename"                   ? m.renameTestPoint("t1", "T5").status
                                               : m.deleteTestPoint("t1").status;
        QVERIFY2(r.partial(), qPrintable(r.message()));
        QVERIFY2(!r.message().contains("未做任何更改"), qPrintable(r.message()));
        QVERIFY2(r.message().contains("下次打开"), qPrintable(r.message()));
        QVERIFY(ProjectRecovery::pending(m_project));

        // Stands for the next open: it is not given the failing io, so the faults above do not
        // touch it.
        const ManagementResult back = ProjectRecovery::recover(m_project);
        QVERIFY2(back.ok(), qPrintable(back.message()));
        QVERIFY(!ProjectRecovery::pending(m_project));
        const QString problem = readersDisagree(m_project);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const Contents now = contents(m_project);
        // The names of the old site. A rename needs no case of its own below, since its row ends
        // on the old site.
        QStringList want{"a", "t1", "c"};
        if (ends && op == "add")
            want << "x";
        if (ends && op == "delete")
            want.removeOne("t1");
        QCOMPARE(names(now), want);
        QCOMPARE(QFile::exists(m_data + "/x.abd"), ends && op == "add");
        if (op == "rename") {
            // Both copies of the name must be back, the one in the data file and the one in the
            // model's record. Either one left at "T5" would contradict the table.
            QCOMPARE(testNo(m_data + "/t1.abd"), field("t1"));
            QCOMPARE(QByteArray(now.models.value("t1").record.szTestNo, 32), field("t1"));
        }
        if (op == "delete")
            QCOMPARE(QFile::exists(m_data + "/Bak/t1.abd"), ends);
        // c lies behind t1 in the table and takes no part in any of these operations, so its model
        // must come through unchanged whichever way the site ended.
        QVERIFY(sameModel(now.models.value("c"), c));
        noLeftovers();
    }
};

QTEST_GUILESS_MAIN(tst_ProjectRecovery)
#include "tst_ProjectRecovery.moc"
