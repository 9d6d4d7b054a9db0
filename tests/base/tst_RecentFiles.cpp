// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-files list: order, the limit of eight, duplicates, files that are gone, a damaged list
// file, and that the list never lands in the settings INI.
#include "base/RecentFiles.h"
#include "base/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exercises the recent-files list against real files in a temporary folder, through the list file
// that several RecentFiles objects can share. A test typically changes the list with one object
// and loads it with a second, so that what was saved is checked and not just what is in memory.
// The helper makes the empty files that the entries point to.
QString touch(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
}

} // namespace

// The folder is shared by all the tests and files made in it stay there, while the list file is
// removed before each test. Hence each test uses file names of its own.
class tst_RecentFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_store;

private slots:
    void initTestCase()
    {
        // Sends the standard paths to Qt's test locations, so the user's own settings are left
        // alone. It has to come before any such path is asked for.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // The etc folder is not created here, so the first add to write the list has to create it.
        // This runs before each data row too.
        m_store = m_dir.path() + QStringLiteral("/etc/recent-files.json");
        QFile::remove(m_store);
    }

    void besideTheSettingsNotInThem()
    {
        QVERIFY(RecentFiles::defaultStorePath().contains(QLatin1String(".qttest")));
        QCOMPARE(QFileInfo(RecentFiles::defaultStorePath()).absolutePath() + QLatin1Char('/'),
            QFileInfo(SettingsStore::iniFilePath()).absolutePath() + QLatin1Char('/'));
        QVERIFY(RecentFiles::defaultStorePath() != SettingsStore::iniFilePath());
    }

    void newestFirstEightAtMostNoDuplicates()
    {
        RecentFiles list(m_store);
        QStringList made;
        for (int i = 0; i < 10; ++i) {
            made << touch(m_dir, QStringLiteral("P%1.abp").arg(i));
            QVERIFY(list.add(made.last()));
        }
        // Ten files went in, P0 to P9. The newest eight remain, P9 down to P2, so P0 and P1 have
        // fallen off the end.
        QCOMPARE(list.files().size(), RecentFiles::kMaxEntries);
        QCOMPARE(list.files().first(), made[9]);
        QCOMPARE(list.files().last(), made[2]);

        // Opening an older one again moves it up instead of listing it twice, also when the path is
        // spelled differently.
        QVERIFY(list.add(m_dir.path() + QStringLiteral("/sub/../P5.abp")));
        // The folder sub does not exist, so the spelling has to be tidied as text. P5 was still
        // listed, so the size stays at the limit.
        QCOMPARE(list.files().first(), made[5]);
        QCOMPARE(list.files().count(made[5]), 1);
        QCOMPARE(list.files().size(), RecentFiles::kMaxEntries);

        RecentFiles again(m_store);
        QVERIFY(again.load());
        QCOMPARE(again.files(), list.files());
    }

    void twoWindowsAddToOneList()
    {
        RecentFiles a(m_store);
        RecentFiles b(m_store);
        QVERIFY(a.add(touch(m_dir, QStringLiteral("a.abp"))));
        QVERIFY(b.add(touch(m_dir, QStringLiteral("b.acd"))));
        QVERIFY(a.add(touch(m_dir, QStringLiteral("c.vyn"))));
        // The second add through a must pick up what b wrote in between. Working from its own
        // memory alone, a would hold two entries and overwrite b's.
        QCOMPARE(a.files().size(), 3);
        QVERIFY(b.load());
        QCOMPARE(b.files(), a.files());
    }

    void missingFilesAreDropped()
    {
        RecentFiles list(m_store);
        const QString kept = touch(m_dir, QStringLiteral("kept.abp"));
        const QString gone = touch(m_dir, QStringLiteral("gone.abd"));
        QVERIFY(list.add(kept));
        QVERIFY(list.add(gone));
        QVERIFY(list.add(m_dir.path())); // a folder is not a file to open
        QVERIFY(QFile::remove(gone));
        bool saved = false;
        const QStringList dropped = list.dropMissing(&saved);
        QVERIFY(saved);
        // Newest first, like the list itself: the folder was added last. Its path is normalized
        // because the list stores paths in that form.
        QCOMPARE(dropped, QStringList({RecentFiles::normalized(m_dir.path()), gone}));
        QCOMPARE(list.files(), QStringList({kept}));
        RecentFiles again(m_store);
        QVERIFY(again.load());
        QCOMPARE(again.files(), QStringList({kept}));
        QVERIFY(list.dropMissing().isEmpty());
    }

    void damagedOrMissingListFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("not JSON") << QByteArray("\x01\x02garbage") << false << QStringList();
        // Valid JSON, yet load must refuse it, since the top level has to be an object.
        QTest::newRow("array, not object") << QByteArray("[\"/a\"]") << false << QStringList();
        // Entries that are not strings are skipped and the repeated path is kept once, without
        // making the file count as damaged.
        QTest::newRow("entries of other types")
            << QByteArray(R"({"recent": [1, null, "/x/a.abp", {}, "/x/a.abp"]})") << true
            << QStringList({"/x/a.abp"});
        QTest::newRow("no list") << QByteArray("{}") << true << QStringList();
    }
    void damagedOrMissingListFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(QStringList, files);
        // QFile does not create folders, and this test may run before any other has made this one.
        QDir().mkpath(QFileInfo(m_store).absolutePath());
        QFile f(m_store);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes to disk, so load below reads the whole content.
        f.close();
        RecentFiles list(m_store);
        QCOMPARE(list.load(), readable);
        QCOMPARE(list.files(), files);
        // The next change replaces a damaged file with a good one.
        const QString p = touch(m_dir, QStringLiteral("new.abp"));
        QVERIFY(list.add(p));
        RecentFiles again(m_store);
        QVERIFY(again.load());
        QCOMPARE(again.files().first(), p);
    }

    void noFileIsAnEmptyList()
    {
        RecentFiles list(m_store);
        // A list file that does not exist loads successfully, unlike a damaged one.
        QVERIFY(list.load());
        QVERIFY(list.files().isEmpty());
        // Removing a path that is not listed also counts as success.
        QVERIFY(list.remove(QStringLiteral("/nothing.abp")));
        QVERIFY(!QFile::exists(m_store)); // nothing changed, nothing written
    }

    void replacedWholeNoTemporaryLeft()
    {
        RecentFiles list(m_store);
        QVERIFY(list.add(touch(m_dir, QStringLiteral("x.abp"))));
        QVERIFY(list.remove(m_dir.path() + QStringLiteral("/x.abp")));
        QVERIFY(list.files().isEmpty());
        const QStringList left = QDir(QFileInfo(m_store).absolutePath()).entryList(QDir::Files);
        // Exactly one file is left: the list file stays even when its last entry is removed, and
        // saving leaves nothing beside it.
        QCOMPARE(left, QStringList({QStringLiteral("recent-files.json")}));
    }

    void unwritableFolderIsReported()
    {
        // A plain file where the list's folder should be: nothing can be written under it.
        const QString blocker = touch(m_dir, QStringLiteral("blocker"));
        RecentFiles list(blocker + QStringLiteral("/recent-files.json"));
        QVERIFY(!list.add(touch(m_dir, QStringLiteral("y.abp"))));
        // add returns false because saving failed, yet the entry is in memory, so the return value
        // tells about the file and not the list.
        QCOMPARE(list.files().size(), 1); // kept for this run
    }
};

// Starts only a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_RecentFiles)
#include "tst_RecentFiles.moc"
