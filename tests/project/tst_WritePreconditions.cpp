// SPDX-License-Identifier: GPL-3.0-or-later
// The writers check every precondition before their first change: a read-only project (0444,
// refused even for root), folder or data file, or a link planted where they would write, move or
// create, refuses the operation whole, and nothing inside or outside the site changes.
#include "FailingIo.h"
#include "ManagementFixture.h"
#include "project/ModelManager.h"
#include "project/ProjectRecovery.h"
#include "project/TestPointManager.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace fixture;

class tst_WritePreconditions : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_tmp;
    QString m_root, m_project, m_data, m_outside, m_src;
    QStringList m_chmodded;

    void makeSite()
    {
        restore();
        m_tmp.reset(new QTemporaryDir);
        m_root = m_tmp->filePath("site");
        m_project = m_root + "/site.abp";
        m_data = m_root + "/data";
        m_outside = m_tmp->filePath("outside");
        m_src = m_tmp->filePath("src");
        QVERIFY(QDir().mkpath(m_data + "/Bak") && QDir().mkpath(m_outside) && QDir().mkpath(m_src));
        QVERIFY(
            writeFile(m_project, projectBytes({"a", "b"}, {makeModel("a", 40, 1), makeModel("b", 50, 2)})));
        for (const QString& n : {"a", "b"})
            QVERIFY(writeFile(m_data + "/" + n + ".abd", dataFileBytes(n, true)));
        QVERIFY(writeFile(m_outside + "/victim.abd", "victim"));
        QVERIFY(writeFile(m_src + "/x.abd", dataFileBytes("x", true)));
    }
    void chmodTo(const QString& path, int mode)
    {
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        m_chmodded.append(path);
    }
    void restore()
    {
        for (const QString& p : m_chmodded)
            ::chmod(QFile::encodeName(p).constData(), 0755);
        m_chmodded.clear();
    }
    // Every name under the temporary folder with what it holds, links as links.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(m_tmp->path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            files.insert(f.filePath(),
                f.isSymLink()   ? "link to " + f.symLinkTarget().toUtf8()
                    : f.isDir() ? QByteArray("folder")
                                : readFile(f.filePath()));
        }
        return files;
    }
    // One operation on the site: its status.
    ManagementResult run(const QString& op)
    {
        if (op == "delete")
            return TestPointManager(m_project).deleteTestPoint("b").status;
        if (op == "rename")
            return TestPointManager(m_project).renameTestPoint("b", "c").status;
        if (op == "add")
            return TestPointManager(m_project).addTestPoints({m_src + "/x.abd"}).status;
        if (op == "model delete")
            return ModelManager(m_project).deleteModels({"b"}).status;
        const Model m = makeModel("b", 30, 9);
        const WaveBlock w = waveOf(m);
        return ModelManager(m_project).saveModelBlock("b", m.record, &w).status;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { restore(); }

    void readOnlyRefusesBeforeAnyChange_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("op");
        for (const char* op : {"delete", "rename", "add", "model delete", "model save"})
            QTest::addRow("project 0444, %s", op) << "site/site.abp" << 0444 << op;
        for (const char* op : {"delete", "rename", "add"})
            QTest::addRow("data folder 0555, %s", op) << "site/data" << 0555 << op;
        QTest::newRow("Bak 0555, delete") << "site/data/Bak" << 0555 << "delete";
        QTest::newRow("data file 0444, rename") << "site/data/b.abd" << 0444 << "rename";
        QTest::newRow("project folder 0555, delete") << "site" << 0555 << "delete";
        QTest::newRow("project folder 0555, model delete") << "site" << 0555 << "model delete";
    }
    void readOnlyRefusesBeforeAnyChange()
    {
        QFETCH(QString, what);
        QFETCH(int, mode);
        QFETCH(QString, op);
        makeSite();
        chmodTo(m_tmp->filePath(what), mode);
        const auto before = snapshot();
        const ManagementResult r = run(op);
        QCOMPARE(r.code(), ManagementResult::ReadOnly);
        QVERIFY2(r.message().contains("未做任何更改"), qPrintable(r.message()));
        QCOMPARE(snapshot(), before);
        struct stat st; // the mode is kept as it was
        QVERIFY(::stat(QFile::encodeName(m_tmp->filePath(what)).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
    }

    void plantedLinksAreNeverFollowed_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target"); // relative to the temporary folder
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("code");
        QTest::newRow("data file links outside, rename") << "site/data/b.abd"
                                                         << "outside/victim.abd"
                                                         << "rename" << int(ManagementResult::UnsafeLink);
        QTest::newRow("new name is a dangling link, rename") << "site/data/c.abd"
                                                             << "outside/new.abd"
                                                             << "rename" << int(ManagementResult::NameTaken);
        QTest::newRow("Bak links outside, delete") << "site/data/Bak"
                                                   << "outside"
                                                   << "delete" << int(ManagementResult::UnsafeLink);
        QTest::newRow("data folder links outside, add") << "site/data"
                                                        << "outside"
                                                        << "add" << int(ManagementResult::UnsafeLink);
        for (const char* op : {"delete", "rename", "add", "model delete", "model save"})
            QTest::addRow("project is a link, %s", op)
                << "site/site.abp"
                << "outside/real.abp" << op << int(ManagementResult::UnsafeLink);
        QTest::newRow("lock file links outside, model save")
            << "site/site.abp.lock"
            << "outside/made"
            << "model save" << int(ManagementResult::OpenFailed);
    }
    void plantedLinksAreNeverFollowed()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QString, op);
        QFETCH(int, code);
        makeSite();
        const QString l = m_tmp->filePath(link), t = m_tmp->filePath(target);
        if (link == "site/data") {
            // The data folder is the first subfolder holding data files: a link to one outside.
            QVERIFY(QDir(l).removeRecursively());
            QVERIFY(writeFile(m_outside + "/b.abd", dataFileBytes("b", true)));
        } else if (QFileInfo(l).isDir()) {
            QVERIFY(QDir(l).removeRecursively());
        } else if (QFile::exists(l)) {
            QVERIFY(QFile::rename(l, t) || QFile::remove(l));
        }
        QVERIFY(QFile::link(t, l));
        const auto before = snapshot();
        const ManagementResult r = run(op);
        QCOMPARE(int(r.code()), code);
        QCOMPARE(snapshot(), before);
        QVERIFY(QFileInfo(l).isSymLink());
    }

    // A dangling link where an add would copy to: the copy takes the "_1" name beside it (and in
    // its header), and nothing is created where the link points.
    void addNeverCopiesThroughALink()
    {
        makeSite();
        QVERIFY(QFile::link(m_outside + "/x.abd", m_data + "/x.abd"));
        const auto r = TestPointManager(m_project).addTestPoints({m_src + "/x.abd"});
        QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
        QCOMPARE(r.added, QStringList{"x_1"});
        QVERIFY(!QFile::exists(m_outside + "/x.abd"));
        QCOMPARE(readFile(m_data + "/x_1.abd"), dataFileBytes("x_1", true));
    }

    // Refusals that need no file mode: a name too long for a file name (the entry would take its
    // first 32 bytes, the file never), and, for the CLI, a file whose two targets both exist.
    void refusedBeforeAnyChange()
    {
        makeSite();
        const auto before = snapshot();
        const auto r = TestPointManager(m_project).renameTestPoint("b", QString(300, QLatin1Char('n')));
        QCOMPARE(r.status.code(), ManagementResult::UnsafeName);
        QCOMPARE(r.index, -1);
        QVERIFY(writeFile(m_data + "/x.abd", "x"));
        QVERIFY(writeFile(m_data + "/x_1.abd", "x_1"));
        const auto withBoth = snapshot();
        const auto a = TestPointManager(m_project).addTestPoints({m_src + "/x.abd"}, true);
        QCOMPARE(a.status.code(), ManagementResult::NameTaken);
        QVERIFY(a.added.isEmpty());
        QCOMPARE(snapshot(), withBoth);
        QVERIFY(QFile::remove(m_data + "/x.abd") && QFile::remove(m_data + "/x_1.abd"));
        QCOMPARE(snapshot(), before);
    }

    // A compaction that the file system says will not fit is not started; one byte more and it
    // runs.
    void noRoomForTheCompaction()
    {
        makeSite();
        const qint64 compacted = 21530 + 680 + 8 * 42;
        const auto before = snapshot();
        FailingIo tight(compacted - 1);
        tight.tellRoom();
        const auto r = TestPointManager(m_project, tight).deleteTestPoint("b");
        QCOMPARE(r.status.code(), ManagementResult::NoRoom);
        QVERIFY(r.status.message().contains("未改变"));
        QCOMPARE(snapshot(), before);
        FailingIo enough(compacted + 40 * 2 + 4);
        enough.tellRoom();
        QVERIFY(TestPointManager(m_project, enough).deleteTestPoint("b").status.ok());
    }

    // A step that fails after others changed the site says what stands changed.
    void partialOutcomesSaySo()
    {
        makeSite();
        // The data file's rename fails after the entry and its test number were written: both are
        // taken back.
        {
            const auto before = snapshot();
            FailingIo io(1 << 20);
            io.failRenamesFrom(1);
            const auto r = TestPointManager(m_project, io).renameTestPoint("b", "c");
            QCOMPARE(r.status.code(), ManagementResult::DataFileFailed);
            QCOMPARE(r.index, -1);
            QCOMPARE(snapshot(), before);
        }
        // The table cannot be written after the compaction: the model is gone and the entry stays,
        // the result says so, and the record stays so that the next open finishes the delete.
        {
            FailingIo io(21530 + 680 + 8 * 42 + 10); // the compacted file, then nothing more
            const auto r = TestPointManager(m_project, io).deleteTestPoint("b");
            QVERIFY2(r.status.partial(), qPrintable(r.status.message()));
            QVERIFY2(r.status.message().contains("模型已删除"), qPrintable(r.status.message()));
            QVERIFY(!r.status.message().contains("未做任何更改"));
            const Contents c = contents(m_project);
            QCOMPARE(c.count, 2);
            QCOMPARE(c.models.keys(), QList<QString>{"a"});
            QVERIFY(QFile::exists(m_project + ".intent"));
            QVERIFY2(ProjectRecovery::recover(m_project).ok(), "the next open finishes it");
            QCOMPARE(contents(m_project).count, 1);
            QVERIFY(!QFile::exists(m_data + "/b.abd") && QFile::exists(m_data + "/Bak/b.abd"));
            QVERIFY(!QFile::exists(m_project + ".intent"));
            makeSite();
        }
        // A copy that fails takes every copy back.
        {
            const auto before = snapshot();
            FailingIo io(1 << 20);
            io.failCopies();
            const auto r = TestPointManager(m_project, io).addTestPoints({m_src + "/x.abd"});
            QCOMPARE(r.status.code(), ManagementResult::WriteFailed);
            QVERIFY(r.added.isEmpty());
            QCOMPARE(snapshot(), before);
        }
    }
};

QTEST_GUILESS_MAIN(tst_WritePreconditions)
#include "tst_WritePreconditions.moc"
