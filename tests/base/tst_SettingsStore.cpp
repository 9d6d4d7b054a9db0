// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QVector>

#include <atomic>
#include <thread>
#include <vector>

// Checks how the process-wide settings object fills itself from an INI file and writes itself
// back. The object is filled when instance() first builds it, so a test arranges the file or
// folder first and calls instance() after. init() drops the object and deletes the file before
// each test function and data row, and resetForTesting() in mid-test forces a fresh read from
// disk. Qt's test mode keeps the paths away from the user's own settings.
class tst_SettingsStore : public QObject {
    Q_OBJECT

    void writeIni(const QByteArray& text)
    {
        // QFile does not create missing folders, and an earlier test may have removed the settings
        // folder.
        QDir().mkpath(SettingsStore::settingsDir());
        QFile f(SettingsStore::iniFilePath());
        // A failure here returns from this helper only; the calling test runs on, already marked
        // as failed.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    void initTestCase()
    {
        // Must come before the first path is asked for: test mode moves the standard locations. If
        // the check on the next line fails, QtTest runs none of the test functions.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(SettingsStore::settingsDir().contains(QLatin1String(".qttest")));
    }

    void init()
    {
        SettingsStore::resetForTesting();
        QFile::remove(SettingsStore::iniFilePath());
    }

    void cleanupTestCase() { QDir(SettingsStore::settingsDir()).removeRecursively(); }

    void defaultsWithoutIniFile()
    {
        SettingsStore* s = SettingsStore::instance();
        QCOMPARE(s->nMarkMode, 5);
        QCOMPARE(s->nAnalysisMode, 100);
        QCOMPARE(s->nFreqHigh, 6000);
        QCOMPARE(s->nFreqLow, 2500);
        QCOMPARE(s->nFilterMode, 1);
        QCOMPARE(s->dSampleFreq, 500000.0);
        QCOMPARE(s->nSampleCount, 8192);
        QCOMPARE(s->dAmpFactor, 2.5);
        QVERIFY(s->bShowMarkLine);
        QVERIFY(s->bMarksFromModel);
        QVERIFY(!s->bGrayMode);
        QVERIFY(!s->bPickAmplitude);
        QVERIFY(s->bUseRibbon);
        QCOMPARE(s->lastFilePath(), QDir::homePath() + QLatin1Char('/'));
        QCOMPARE(s->printFonts.size(), 5);
        // Size 5 and keys 0 to 4 together pin the key set: value() gives a default pair for an
        // absent key, so a gap fails the comparison.
        for (qint16 key = 0; key < 5; ++key) {
            QCOMPARE(s->printFonts.value(key).first, QString::fromUtf8("微软雅黑"));
            QCOMPARE(s->printFonts.value(key).second, qint16(10));
        }
        QCOMPARE(s->nPrintRows, qint16(1));
        QCOMPARE(s->nPrintCols, qint16(1));
        QCOMPARE(SettingsStore::instance(), s);
    }

    void iniRules_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ribbon");
        // Without a file bUseRibbon is true, but once a path is stored, a missing ribbon key
        // counts as off.
        QTest::newRow("path without ribbon key builds the classic menus")
            << QByteArray("[SysParam]\nstrLastFilePath=/data/site\n") << "/data/site" << false;
        QTest::newRow("ribbon off") << QByteArray("[SysParam]\nstrLastFilePath=/a\nbUseRibbon=0\n") << "/a"
                                    << false;
        // QSettings caches a file it saw with the same size and modification second: give this
        // row a different length from the one before, or it reads the previous row's values.
        QTest::newRow("ribbon on") << QByteArray("[SysParam]\nstrLastFilePath=/site\nbUseRibbon=1\n")
                                   << "/site" << true;
        // The path gates the ribbon key: bUseRibbon=0 stands in the file, yet the default true
        // remains.
        QTest::newRow("empty path: the ribbon switch is not read")
            << QByteArray("[SysParam]\nstrLastFilePath=\nbUseRibbon=0\n") << QString() << true;
        // The path stands in another group, so it does not count, and bUseRibbon=0 is skipped as
        // in the row above.
        QTest::newRow("other keys are ignored")
            << QByteArray("[Other]\nstrLastFilePath=/x\n[SysParam]\nbUseRibbon=0\n") << QString() << true;
    }

    void iniRules()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, path);
        QFETCH(bool, ribbon);
        writeIni(ini);
        SettingsStore* s = SettingsStore::instance();
        QCOMPARE(s->lastFilePath(), path.isEmpty() ? QDir::homePath() + QLatin1Char('/') : path);
        QCOMPARE(s->bUseRibbon, ribbon);
    }

    void saveWritesBothKeysAndCreatesTheFolder()
    {
        // With the folder gone, the file can only exist below if save() made both.
        QDir(SettingsStore::settingsDir()).removeRecursively();
        SettingsStore* s = SettingsStore::instance();
        s->strLastFilePath = QString::fromUtf8("/工地/项目");
        s->bUseRibbon = false;
        s->save();
        QSettings ini(SettingsStore::iniFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("SysParam/strLastFilePath").toString(), QString::fromUtf8("/工地/项目"));
        // The switch is stored as the digit 0; a plain bool given to QSettings would read back as
        // "false".
        QCOMPARE(ini.value("SysParam/bUseRibbon").toString(), QStringLiteral("0"));
        QCOMPARE(ini.childGroups(), QStringList{"SysParam"}); // PrintParam stays without keys
        QCOMPARE(ini.allKeys().size(), 2);

        // Without the reset, instance() would return the object whose fields were just set and
        // prove nothing about the file.
        SettingsStore::resetForTesting();
        QCOMPARE(SettingsStore::instance()->lastFilePath(), QString::fromUtf8("/工地/项目"));
        QVERIFY(!SettingsStore::instance()->bUseRibbon);
    }

    // An INI file that cannot be written (here a folder stands in its place) makes save() say so.
    void saveReportsAFailure()
    {
        QDir(SettingsStore::settingsDir()).removeRecursively();
        // mkpath() on the INI path itself makes a folder of that name, so the file cannot be
        // opened for writing.
        QVERIFY(QDir().mkpath(SettingsStore::iniFilePath()));
        SettingsStore::resetForTesting();
        SettingsStore* s = SettingsStore::instance();
        s->strLastFilePath = QStringLiteral("/site");
        QVERIFY(!s->save());
        QVERIFY(s->lastError().contains(SettingsStore::iniFilePath()));
        // Later tests need this too: QFile::remove() in init() cannot delete a folder.
        QVERIFY(QDir(SettingsStore::iniFilePath()).removeRecursively());
        SettingsStore::resetForTesting();
        QVERIFY(SettingsStore::instance()->save());
        QVERIFY(SettingsStore::instance()->lastError().isEmpty());
    }

    void concurrentFirstCallsCreateOneInstance()
    {
        SettingsStore::resetForTesting();
        std::atomic<bool> go{false};
        // Each thread writes only its own slot, and the slots are read after the joins, so the
        // array needs no lock.
        SettingsStore* seen[8] = {};
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] {
                // The gate holds early threads back until the last one exists, so that the first
                // calls to instance() overlap.
                while (!go.load())
                    std::this_thread::yield();
                seen[i] = SettingsStore::instance();
            });
        go = true;
        for (auto& t : threads)
            t.join();
        // Compared after the joins: a failing QCOMPARE returns at once, and destroying a joinable
        // std::thread ends the program.
        for (SettingsStore* p : seen)
            QCOMPARE(p, SettingsStore::instance());
    }
};

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
