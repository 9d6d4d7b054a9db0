// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingIo.h"
#include "ManagementFixture.h"
#include "project/TestPointManager.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace fixture;

// Runs add, rename and delete of test points against a small site on disk and checks the result in
// raw bytes, both in the project file and in the data files beside it. A test builds its site with
// makeSite, calls the manager, then reads the table back through contents or at fixed offsets.
// Where an operation must be refused or taken back, a snapshot of the temporary folder from before
// the call is usually compared with one from after it. The offsets follow the file's layout: a
// 1050-byte header with the count at 1046, 40-byte entries, then the model blocks from kModels.
class tst_TestPointManager : public QObject {
    Q_OBJECT

private:
    // Owns the folder that the paths below point into. Resetting it deletes the previous folder
    // with its contents, so those paths are valid only after makeSite has run in the current test
    // or data row.
    QScopedPointer<QTemporaryDir> m_tmp;
    QString m_root; // the project's folder
    QString m_project; // <root>/site.abp
    QString m_data; // <root>/site: the data folder
    QString m_outside; // a folder beside the project's that nothing may touch

    // Writes one data file per name, so table and data folder agree at the start; a test that
    // needs them to differ changes the files afterwards. The names become paths here, so a hostile
    // name must not be passed in: put it into the project file later, as
    // hostileNamesFromTheProjectFile does.
    void makeSite(const QStringList& names, const QVector<Model>& models = {}, bool newLayout = true)
    {
        m_tmp.reset(new QTemporaryDir);
        QVERIFY(m_tmp->isValid());
        m_root = m_tmp->filePath("site");
        m_project = m_root + "/site.abp";
        m_data = m_root + "/site";
        m_outside = m_tmp->filePath("outside");
        QVERIFY(QDir().mkpath(m_data));
        QVERIFY(QDir().mkpath(m_outside));
        QVERIFY(writeFile(m_project, projectBytes(names, models)));
        for (const QString& n : names)
            QVERIFY(writeFile(m_data + "/" + n + ".abd", dataFileBytes(n, newLayout)));
        // Targets for names that climb out: from the data folder "../../outside/victim" plus
        // ".abd" is the first file, and from the project's folder "../victim" plus ".abd" is the
        // second. Both lie inside the temporary folder, so a snapshot shows it if either is
        // changed, moved or deleted.
        QVERIFY(writeFile(m_outside + "/victim.abd", "victim"));
        QVERIFY(writeFile(m_tmp->filePath("victim.abd"), "victim"));
    }
    // Keeps table order, which the tests rely on to see where an entry was added or which one
    // moved up.
    QStringList entryNames(const Contents& c) const
    {
        QStringList names;
        for (const TestPointEntry& e : c.entries)
            names << fromGb18030(e.szName, 35);
        return names;
    }
    // Maps full path to content for the whole temporary folder, so a renamed, extra or missing
    // file shows up as well as a changed byte. Hidden files are included to catch leftovers with a
    // leading dot. Folders are not listed, so an empty folder left behind makes no difference.
    // Files in a test's separate source folder are not covered.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(m_tmp->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            files.insert(f, readFile(f));
        }
        return files;
    }

private slots:
    // Sends standard paths to Qt's test locations, so a run does not touch the user's own settings
    // or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void projectDataDir_data()
    {
        QTest::addColumn<QStringList>("files"); // relative to the project's folder
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the project") << QStringList{"a.abd", "sub/b.abd"} << ".";
        QTest::newRow("suffix in any case") << QStringList{"a.ABD", "sub/b.abd"} << ".";
        // The files are created in the order b, A, c, so A can't win by being made first.
        QTest::newRow("first subfolder by name, case ignored")
            << QStringList{"b/x.abd", "A/y.abd", "c/z.abd"} << "A";
        // The folder "dir.abd" sorts before "z" and has the right suffix, but it is not a file and
        // holds no data file itself, so the search has to go on to "z".
        QTest::newRow("a folder named like a data file is no file")
            << QStringList{"dir.abd/keep", "z/x.abd"} << "z";
        QTest::newRow("nothing found: the project's own folder") << QStringList{"sub/readme.txt"} << ".";
    }
    void projectDataDir()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& f : files) {
            QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(f)).absolutePath()));
            QVERIFY(writeFile(dir.filePath(f), "x"));
        }
        // The file p.abp is never written: the answer comes from the path and the folder's
        // contents alone. When the result is the project's own folder, relativeFilePath gives ".",
        // which is what the rows expect.
        const QString got = TestPointManager::projectDataDir(dir.filePath("p.abp"));
        QCOMPARE(QDir(dir.path()).relativeFilePath(got), expected);
    }

    void addCopiesWithTheUnderscoreRuleOnce()
    {
        makeSite({"a"});
        QTemporaryDir src;
        QVERIFY(QDir().mkpath(src.filePath("x")));
        QVERIFY(writeFile(src.filePath("b.abd"), "first"));
        QVERIFY(writeFile(src.filePath("x/b.abd"), "second"));
        QVERIFY(writeFile(src.filePath("B-7.site.acd"), "cable"));
        // Everything after the four entries the table will hold, from byte 1050 + 160 = 1210.
        // Adding may write the count and the new entries but nothing behind them.
        const QByteArray tail = readFile(m_project).mid(1050 + 40 * 4);

        TestPointManager m(m_project);
        auto r
            = m.addTestPoints({src.filePath("b.abd"), src.filePath("x/b.abd"), src.filePath("B-7.site.acd")});
        QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
        // The second b.abd gets "_1" because the first one, from the same call, already holds "b".
        // "B-7.site.acd" becomes "B-7": the name ends at the first dot, and the copy is stored
        // with the suffix .abd.
        QCOMPARE(r.added, (QStringList{"b", "b_1", "B-7"}));
        QCOMPARE(r.firstIndex, 1);
        QCOMPARE(r.count, 4);
        // These sources are too short to reach the name field at byte 72, so the copies must equal
        // them byte for byte.
        QCOMPARE(readFile(m_data + "/b.abd"), QByteArray("first"));
        QCOMPARE(readFile(m_data + "/b_1.abd"), QByteArray("second"));
        QCOMPARE(readFile(m_data + "/B-7.abd"), QByteArray("cable"));

        // A third time: "_1" is tried once only, and with both names taken the add is refused
        // whole: no second entry of one name on one data file.
        const auto before = snapshot();
        r = m.addTestPoints({src.filePath("b.abd")});
        QCOMPARE(r.status.code(), ManagementResult::NameTaken);
        QVERIFY(r.status.message().contains("b_1"));
        QVERIFY(r.added.isEmpty());
        QCOMPARE(snapshot(), before);

        const Contents c = contents(m_project);
        QCOMPARE(c.count, 4);
        QCOMPARE(entryNames(c), (QStringList{"a", "b", "b_1", "B-7"}));
        QCOMPARE(readFile(m_project).mid(1050 + 40 * 4), tail);
    }

    // A name the table holds in any case, or whose data file is there, takes "_1" (once); when
    // that is taken too nothing at all is added. Each copy carries its test point's name in its
    // header (the instrument wrote "M01" into every one), in either layout.
    void addTakesTheTablesNamesInAnyCase_data()
    {
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QStringList>("files"); // the data files there
        QTest::addColumn<QStringList>("chosen"); // base names of the files added
        QTest::addColumn<QStringList>("names"); // what they get; empty: refused
        QTest::addColumn<bool>("newLayout");
        const QStringList m01{"M01"};
        QTest::newRow("a new name") << m01 << m01 << QStringList{"X9"} << QStringList{"X9"} << true;
        QTest::newRow("a new name, old layout")
            << m01 << m01 << QStringList{"X9"} << QStringList{"X9"} << false;
        // The suffix is added to the chosen file's own spelling: "m01" collides with "M01" and
        // becomes "m01_1", not "M01_1".
        QTest::newRow("an entry's name in other case")
            << m01 << m01 << QStringList{"m01"} << QStringList{"m01_1"} << true;
        // (Another data file keeps the data folder where it is.)
        QTest::newRow("an entry without its data file")
            << m01 << QStringList{"Z9"} << QStringList{"M01"} << QStringList{"M01_1"} << false;
        QTest::newRow("a data file without entry")
            << QStringList{} << m01 << QStringList{"M01"} << QStringList{"M01_1"} << true;
        // Names given out earlier in the same call count as taken, again ignoring case, so "X"
        // after "x" becomes "X_1".
        QTest::newRow("one name twice in one add")
            << m01 << m01 << QStringList{"x", "X"} << QStringList{"x", "X_1"} << true;
        QTest::newRow("the _1 name held in other case")
            << QStringList{"M01", "m01_1"} << QStringList{"M01", "m01_1"} << QStringList{"M01"}
            << QStringList{} << true;
        QTest::newRow("the _1 data file there")
            << m01 << QStringList{"M01", "m01_1"} << QStringList{"m01"} << QStringList{} << true;
    }
    void addTakesTheTablesNamesInAnyCase()
    {
        QFETCH(QStringList, table);
        QFETCH(QStringList, files);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, names);
        QFETCH(bool, newLayout);
        makeSite(table, {}, newLayout);
        // makeSite gave each table name a data file. They are removed and only those in the files
        // column are written, so a row can have an entry without a data file or a data file
        // without an entry.
        for (const QString& n : table)
            QVERIFY(QFile::remove(m_data + "/" + n + ".abd"));
        for (const QString& n : files)
            QVERIFY(writeFile(m_data + "/" + n + ".abd", dataFileBytes(n, newLayout)));
        QStringList sources;
        for (int i = 0; i < chosen.size(); ++i) {
            // Each source gets its own folder, so "x.abd" and "X.abd" stay two files even where
            // the file system ignores case.
            sources << m_tmp->filePath(QStringLiteral("src%1/%2.abd").arg(i).arg(chosen[i]));
            QVERIFY(QDir().mkpath(QFileInfo(sources.last()).absolutePath()));
            // The header says "M01" whatever the file is called. The comparison at the end with
            // dataFileBytes(n) therefore passes only if the copy's name field was rewritten and
            // the rest of the file was kept.
            QVERIFY(writeFile(sources.last(), dataFileBytes("M01", newLayout)));
        }
        const auto before = snapshot();
        const auto r = TestPointManager(m_project).addTestPoints(sources);
        if (names.isEmpty()) {
            QCOMPARE(r.status.code(), ManagementResult::NameTaken);
            QVERIFY(r.added.isEmpty());
            QCOMPARE(snapshot(), before);
            return;
        }
        QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
        QCOMPARE(r.added, names);
        // New entries go behind the existing ones, in the order the files were given.
        QCOMPARE(entryNames(contents(m_project)), table + names);
        for (const QString& n : names)
            QCOMPARE(readFile(m_data + "/" + n + ".abd"), dataFileBytes(n, newLayout));
    }

    // A table that would pass 512 entries takes what fits and refuses the rest before copying it;
    // nothing lands past the table.
    void addBeyond512RefusesTheExtraFiles()
    {
        QStringList names;
        // 510 entries leave room for two, so of the four files n1 and n2 fit while n3 and n4 are
        // refused.
        for (int i = 0; i < 510; ++i)
            names << QStringLiteral("p%1").arg(i);
        const Model m = makeModel("p0", 100, 1);
        // One data file is enough to give the site its data folder. The project file is then
        // replaced by the 510-entry one without creating 510 data files.
        makeSite({"p0"});
        QVERIFY(writeFile(m_project, projectBytes(names, {m})));
        // A full table ends at 1050 + 40 * 512 = 21530, exactly where the model blocks begin. A
        // 513th entry would overwrite the first model, which this copy would reveal.
        const QByteArray models = readFile(m_project).mid(int(kModels));
        QTemporaryDir src;
        QStringList files;
        for (const char* n : {"n1", "n2", "n3", "n4"}) {
            files << src.filePath(QString(n) + ".abd");
            QVERIFY(writeFile(files.last(), n));
        }
        const auto r = TestPointManager(m_project).addTestPoints(files);
        // The status is TableFull although two files were added, so a caller has to look at added
        // and refused to know what happened, not at the code alone.
        QCOMPARE(r.status.code(), ManagementResult::TableFull);
        QCOMPARE(r.status.show(), ManagementResult::Warning);
        QVERIFY(r.status.message().contains("n3.abd") && r.status.message().contains("n4.abd"));
        QCOMPARE(r.added, (QStringList{"n1", "n2"}));
        QCOMPARE(r.refused, files.mid(2));
        QVERIFY(!QFile::exists(m_data + "/n3.abd"));
        const Contents c = contents(m_project);
        QVERIFY(c.ok);
        QCOMPARE(c.count, 512);
        QCOMPARE(readFile(m_project).mid(int(kModels)), models);

        QCOMPARE(
            TestPointManager(m_project).addTestPoints({files[2]}).status.code(), ManagementResult::TableFull);
        QCOMPARE(contents(m_project).count, 512);
    }

    void addRefusesBadNamesAndBadProjects()
    {
        makeSite({"a"});
        QTemporaryDir src;
        QVERIFY(writeFile(src.filePath("good.abd"), "g"));
        QVERIFY(writeFile(src.filePath(".hidden.abd"), "h"));
        const auto before = snapshot();
        // The good file comes first, so the test also shows that one bad name refuses the whole
        // call and no copy of the good file stays behind.
        auto r = TestPointManager(m_project).addTestPoints(
            {src.filePath("good.abd"), src.filePath(".hidden.abd")});
        QCOMPARE(r.status.code(), ManagementResult::UnsafeName);
        QCOMPARE(snapshot(), before);

        QByteArray bad = readFile(m_project);
        // Byte 20 lies inside the kind text that starts at byte 17; the magic before it stays
        // intact.
        bad[20] = 'X';
        QVERIFY(writeFile(m_project, bad));
        const auto before2 = snapshot();
        r = TestPointManager(m_project).addTestPoints({src.filePath("good.abd")});
        QCOMPARE(r.status.code(), ManagementResult::NotAProject);
        QCOMPARE(snapshot(), before2);
    }

    void addOnFullDiskTakesTheCopiesBack()
    {
        makeSite({"a"});
        QTemporaryDir src;
        QVERIFY(writeFile(src.filePath("n.abd"), "n"));
        const auto before = snapshot();
        // 20 bytes are less than one 40-byte entry, so the table can't be completed. The snapshot
        // then requires both the project file and the data folder to be back as they were.
        FailingIo io(20);
        const auto r = TestPointManager(m_project, io).addTestPoints({src.filePath("n.abd")});
        QCOMPARE(r.status.code(), ManagementResult::WriteFailed);
        QCOMPARE(snapshot(), before);
    }

    void rename_data()
    {
        QTest::addColumn<bool>("newLayout");
        QTest::addColumn<bool>("withModel");
        QTest::addColumn<QString>("to");
        QTest::newRow("t1 to T1, new layout, model") << true << true << "T1";
        QTest::newRow("t1 to T1, old layout, model") << false << true << "T1";
        QTest::newRow("new layout, model, gb18030 name") << true << true << "T1-北区";
        // In GB18030 this name takes 12 bytes: 3 for "T1-", 4 for the next two characters, 1 for
        // the dash and 4 for the last two. Ten bytes end exactly after "东", so no character is
        // split.
        QTest::newRow("old layout, long name cut to 10 bytes") << false << true << "T1-北区-东段";
        QTest::newRow("new layout, no model") << true << false << "T2";
    }
    // t1 to T1: the table entry t1 is found because table matching ignores case.
    void rename()
    {
        QFETCH(bool, newLayout);
        QFETCH(bool, withModel);
        QFETCH(QString, to);
        const Model m = makeModel("t1", 200, 4);
        // "t1" stands second so that the index must be 1 and the entry before it can be checked
        // for stray writes.
        makeSite({"x", "t1"}, withModel ? QVector<Model>{m} : QVector<Model>{}, newLayout);
        const QByteArray before = readFile(m_project);
        const QByteArray dataBefore = readFile(m_data + "/t1.abd");
        const auto r = TestPointManager(m_project).renameTestPoint("t1", to);
        QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
        QCOMPARE(r.index, 1);
        QVERIFY(r.fileRenamed);
        QCOMPARE(r.modelUpdated, withModel);
        QVERIFY(!QFile::exists(m_data + "/t1.abd"));
        const QByteArray data = readFile(m_data + "/" + to + ".abd");
        // The buffer starts zeroed, so the bytes after the name are zeros. Comparing the full
        // width below therefore also checks that no remains of a longer old name are left in the
        // field.
        char field[33] = {};
        toGb18030(to, field, 32);
        // The name field starts at byte 72 in both layouts but is 32 bytes wide in the new one and
        // 10 in the old. Writing 32 bytes into an old file would destroy the 22 bytes that follow,
        // which the check from 72 + width would catch.
        const int width = newLayout ? 32 : 10;
        QCOMPARE(data.mid(72, width), QByteArray(field, width));
        QCOMPARE(data.left(72), dataBefore.left(72));
        QCOMPARE(data.mid(72 + width), dataBefore.mid(72 + width));

        const Contents c = contents(m_project);
        QCOMPARE(entryNames(c), (QStringList{"x", to}));
        QCOMPARE(r.testNo, QByteArray(field, 32));
        const QByteArray after = readFile(m_project);
        if (withModel) {
            Model renamed = m;
            // The expected model differs from the original in its test number alone, so a change
            // to any other part that sameModel compares fails the test.
            std::memcpy(renamed.record.szTestNo, field, 32);
            QVERIFY(sameModel(c.models.value(to), renamed));
        } else {
            QCOMPARE(after.mid(int(kModels)), before.mid(int(kModels)));
        }
        // The header, with its count, and entry 0 must not change: a rename concerns only the
        // second entry.
        QCOMPARE(after.left(1050 + 40), before.left(1050 + 40));
    }

    void renameSameTextOrTakenNameChangesNothing_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("code");
        QTest::newRow("same text") << "t1" << int(ManagementResult::NothingToDo);
        // The entry is "x"; "X" is taken as well because names are compared without regard to
        // case.
        QTest::newRow("another entry's name") << "X" << int(ManagementResult::NameTaken);
        // "loose.abd" has no entry in the table, yet renaming onto it would replace a file, so its
        // name counts as taken.
        QTest::newRow("an existing data file") << "loose" << int(ManagementResult::NameTaken);
        QTest::newRow("hostile: parent") << "../outside/victim" << int(ManagementResult::UnsafeName);
        QTest::newRow("hostile: slash") << "a/b" << int(ManagementResult::UnsafeName);
        QTest::newRow("hostile: backslash") << "a\\b" << int(ManagementResult::UnsafeName);
        QTest::newRow("hostile: leading dot") << ".t1" << int(ManagementResult::UnsafeName);
        // The NUL is inside the string, so code that treats the name as a C string would see just
        // "t1".
        QTest::newRow("hostile: NUL") << QString("t1") + QChar(0) + "x" << int(ManagementResult::UnsafeName);
        QTest::newRow("empty") << "" << int(ManagementResult::UnsafeName);
    }
    void renameSameTextOrTakenNameChangesNothing()
    {
        QFETCH(QString, to);
        QFETCH(int, code);
        makeSite({"x", "t1"}, {makeModel("t1", 50, 1)});
        QVERIFY(writeFile(m_data + "/loose.abd", "loose"));
        const auto before = snapshot();
        const auto r = TestPointManager(m_project).renameTestPoint("t1", to);
        QCOMPARE(int(r.status.code()), code);
        QVERIFY(!r.status.message().isEmpty());
        QCOMPARE(snapshot(), before);
    }

    // A write that fails in the project file puts back what was written: nothing changes.
    void renameOnFullDiskChangesNothing_data()
    {
        // The budget is the number of bytes that can be written before the disk is full. The model
        // record is 680 bytes and the entry 40: 300 stops inside the record, 680 completes it and
        // leaves nothing for the entry, and 700 leaves 20 bytes, half the entry.
        QTest::addColumn<qint64>("budget");
        QTest::newRow("nothing") << qint64(0);
        QTest::newRow("half the record") << qint64(300);
        QTest::newRow("the record, not the entry") << qint64(680);
        QTest::newRow("the record, half the entry") << qint64(700);
    }
    void renameOnFullDiskChangesNothing()
    {
        QFETCH(qint64, budget);
        makeSite({"x", "t1"}, {makeModel("t1", 50, 1)});
        const auto before = snapshot();
        FailingIo io(budget);
        const auto r = TestPointManager(m_project, io).renameTestPoint("t1", "t2");
        QCOMPARE(r.status.code(), ManagementResult::WriteFailed);
        QCOMPARE(r.status.message(), QStringLiteral("更改失败!"));
        // The snapshot goes by path as well as content, so a data file left under its new name
        // "t2" would fail here just like a half-written record.
        QCOMPARE(snapshot(), before);
    }

    // Refused before the project changes; the user sees "更改失败!".
    void renameWithoutDataFileFails()
    {
        makeSite({"t1"});
        QVERIFY(QFile::remove(m_data + "/t1.abd"));
        const auto r = TestPointManager(m_project).renameTestPoint("t1", "t2");
        QCOMPARE(r.status.code(), ManagementResult::DataFileFailed);
        QCOMPARE(r.status.message(), QStringLiteral("更改失败!"));
        QCOMPARE(r.status.title(), QStringLiteral("错误"));
        QCOMPARE(entryNames(contents(m_project)), QStringList{"t1"});
        QVERIFY(!QFile::exists(m_data + "/t1.abd") && !QFile::exists(m_data + "/t2.abd"));
    }

    void deleteMovesIntoBakAndRewritesTheTable()
    {
        const Model a = makeModel("a", 100, 1), b = makeModel("b", 120, 2), c = makeModel("c", 140, 3);
        makeSite({"a", "b", "c"}, {a, b, c});
        const auto r = TestPointManager(m_project).deleteTestPoint("b");
        QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
        QVERIFY(r.backedUp);
        QCOMPARE(r.count, 2);
        QVERIFY(!QFile::exists(m_data + "/b.abd"));
        QCOMPARE(readFile(m_data + "/Bak/b.abd"), dataFileBytes("b", true));
        const Contents after = contents(m_project);
        QVERIFY(after.ok);
        QCOMPARE(entryNames(after), (QStringList{"a", "c"}));
        QCOMPARE(after.models.keys(), (QList<QString>{"a", "c"}));
        QCOMPARE(after.offsets.value("a"), kModels);
        // A block is the 680-byte record plus 8 * 102 bytes for a model made with 100, so "c"
        // moves up to 1496 bytes after kModels, directly behind "a". The block of "b" is gone and
        // no gap is left.
        QCOMPARE(after.offsets.value("c"), kModels + 680 + 8 * 102);
        // The file ends with the last block: 1496 bytes for "a" and 680 + 8 * 142 = 1816 for "c".
        // A longer file would mean that bytes of the deleted model remain.
        QCOMPARE(QFileInfo(m_project).size(), kModels + 680 + 8 * 102 + 680 + 8 * 142);
        // The old last entry stays behind the count.
        const QByteArray f = readFile(m_project);
        // "c" moved from slot 2 to slot 1 and slot 2 was not cleared, so both hold the same 40
        // bytes. With a count of 2, readers stop before slot 2.
        QCOMPARE(f.mid(1050 + 80, 40), f.mid(1050 + 40, 40));
    }

    void deleteTheLastTestPointWritesCountZero()
    {
        makeSite({"only"});
        // The backup folder is there beforehand in this test, whereas the delete of "b" above has
        // to create it.
        QVERIFY(QDir().mkpath(m_data + "/Bak"));
        const QByteArray entry = readFile(m_project).mid(1050, 40);
        const auto r = TestPointManager(m_project).deleteTestPoint("only");
        QVERIFY(r.status.ok());
        QCOMPARE(contents(m_project).count, 0);
        // The entry's bytes stay in the file; only the count of zero says that the table is empty.
        QCOMPARE(readFile(m_project).mid(1050, 40), entry);
    }

    // A backup of the same name exists: the move fails and the data file stays, though the
    // entry is gone.
    void aFailedMoveKeepsTheDataFile()
    {
        makeSite({"a", "b"});
        QVERIFY(QDir().mkpath(m_data + "/Bak"));
        QVERIFY(writeFile(m_data + "/Bak/b.abd", "older backup"));
        const auto r = TestPointManager(m_project).deleteTestPoint("b");
        QVERIFY(r.status.ok());
        // The status is still ok because the entry was removed. A caller learns that the data file
        // was not moved from backedUp and from the note naming the file.
        QVERIFY(!r.backedUp);
        QVERIFY(r.status.notes().join(' ').contains("b.abd"));
        QCOMPARE(readFile(m_data + "/b.abd"), dataFileBytes("b", true));
        QCOMPARE(readFile(m_data + "/Bak/b.abd"), QByteArray("older backup"));
        QCOMPARE(entryNames(contents(m_project)), QStringList{"a"});
    }

    void renameAndDeleteRefuseBadProjects_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::newRow("magic") << 0 << QByteArray("QUORVANT") << int(ManagementResult::NotAProject);
        QTest::newRow("kind") << 17 << QByteArray("AABD ") << int(ManagementResult::NotAProject);
        // The count is a little-endian 32-bit number: bytes 58 02 00 00 are 0x0258 = 600, above
        // the table's 512. The length is passed explicitly because the text contains NUL bytes, at
        // which a plain string would end.
        QTest::newRow("count 600") << 1046 << QByteArray("\x58\x02\0\0", 4)
                                   << int(ManagementResult::BadTestedNum);
        QTest::newRow("count -1") << 1046 << QByteArray("\xff\xff\xff\xff", 4)
                                  << int(ManagementResult::BadTestedNum);
    }
    void renameAndDeleteRefuseBadProjects()
    {
        QFETCH(int, at);
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        makeSite({"a", "b"}, {makeModel("a", 10, 1)});
        QByteArray f = readFile(m_project);
        // The replacement has the same length as what it replaces, so everything behind it stays
        // in place and only the one field is wrong.
        f.replace(at, bytes.size(), bytes);
        QVERIFY(writeFile(m_project, f));
        const auto before = snapshot();
        TestPointManager m(m_project);
        QCOMPARE(int(m.renameTestPoint("a", "c").status.code()), code);
        QCOMPARE(int(m.deleteTestPoint("a").status.code()), code);
        QCOMPARE(snapshot(), before);
        QVERIFY(!QFile::exists(m_project + ".new"));
    }

    void deleteWithoutAReadableProjectTouchesNothing()
    {
        makeSite({"a"});
        const auto before = snapshot();
        const auto r = TestPointManager(m_root + "/missing.abp").deleteTestPoint("a");
        QCOMPARE(r.status.code(), ManagementResult::OpenFailed);
        // The failure has its own code but is marked Silent, so callers can tell that the delete
        // did nothing without showing a message.
        QCOMPARE(r.status.show(), ManagementResult::Silent);
        QCOMPARE(snapshot(), before);
    }

    // Names read from a crafted project file never make an operation touch a file outside the data
    // folder, nor anything at all.
    void hostileNamesFromTheProjectFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../../outside/victim";
        QTest::newRow("parent, short") << "../victim";
        QTest::newRow("absolute") << "/tmp/victim";
        QTest::newRow("backslash") << "..\\victim";
        // This name would stay inside the data folder, but two dots in a row are refused wherever
        // they stand.
        QTest::newRow("dot dot inside") << "a..b";
        QTest::newRow("leading dot") << ".victim";
    }
    void hostileNamesFromTheProjectFile()
    {
        QFETCH(QString, name);
        makeSite({"a"}, {makeModel("a", 10, 1)});
        // The hostile entry is put straight into the table, as a crafted file would have it, while
        // makeSite was given only the harmless "a".
        QByteArray bytes = projectBytes({"a", name}, {makeModel("a", 10, 1)});
        QVERIFY(writeFile(m_project, bytes));
        const auto before = snapshot();
        TestPointManager m(m_project);
        // The name is tried in the three places it can enter: as the point to delete, as the old
        // name of a rename and as the new one. The stored name has to be refused even when the
        // user's new name, "fine", is acceptable.
        QCOMPARE(m.deleteTestPoint(name).status.code(), ManagementResult::UnsafeName);
        QCOMPARE(m.renameTestPoint(name, "fine").status.code(), ManagementResult::UnsafeName);
        QCOMPARE(m.renameTestPoint("a", name).status.code(), ManagementResult::UnsafeName);
        QCOMPARE(snapshot(), before);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in this source file, which is why its moc output is included below it.
QTEST_GUILESS_MAIN(tst_TestPointManager)
#include "tst_TestPointManager.moc"
