// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TestFiles.h"
#include "datafiles/ProjectFile.h"
#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleVynFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using samplegen::SampleDataFile;
using samplegen::SampleVynFile;

// Runs the CLI's `open` command and checks its exit code, its JSON reply, its error text and the
// files it leaves on disk. Most tests write generated data files into a temporary folder of their
// own, call `runCli`, then read the project back or list the folder again. Nothing is shared
// between the tests, so they can run in any order. Success is exit code 0 with a project path and
// a `created` flag; a refusal is 1 and bad arguments are 2.
class tst_CliOpen : public QObject {
    Q_OBJECT
private slots:
    // Qt's test mode moves the standard paths of this process to separate test locations, away
    // from the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void createsThenFindsTheProject()
    {
        QTemporaryDir tmp;
        // The folder `site` is not made here, so the generator's write has to create it.
        const QString d = tmp.filePath(QStringLiteral("site"));
        SampleDataFile gen;
        gen.sampleNum = 16;
        // Written out of order, and T2 is the one opened: the sorted list checked below can come
        // neither from the order of writing nor from putting the opened file first.
        for (const char* name : {"T2", "T1", "T3"}) {
            gen.testNo = QLatin1String(name);
            QVERIFY(gen.write(d + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".acd")));
        }
        CliRun r = runCli({QStringLiteral("open"), d + QStringLiteral("/T2.acd")});
        QCOMPARE(r.exitCode, 0);
        // The project takes the folder's name and the suffix that matches the data file:
        // site/T2.acd gives site/site.acp.
        QCOMPARE(r.json().value("project").toString(), d + QStringLiteral("/site.acp"));
        QCOMPARE(r.json().value("created").toBool(), true);
        ProjectFile project;
        QVERIFY(project.read(d + QStringLiteral("/site.acp")).ok());
        QCOMPARE(project.testPointNames(), QStringList({"T1", "T2", "T3"}));
        // The block a freshly started window holds: reset values.
        QCOMPARE(int(project.block().byteAt(578)), 90);
        QCOMPARE(int(project.block().byteAt(599)), 1);

        // Another data file of the same folder must lead to the project made above, not to a
        // second one.
        r = runCli({QStringLiteral("open"), d + QStringLiteral("/T1.acd")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("created").toBool(), false);
        QCOMPARE(r.json().value("project").toString(), d + QStringLiteral("/site.acp"));
    }

    void findsTheProjectBesideTheDirectory()
    {
        QTemporaryDir tmp;
        QVERIFY(SampleDataFile().write(tmp.filePath(QStringLiteral("K7/P1.abd"))));
        // The header is 22 characters: 14 of text, three spaces, the tag AABP and a closing space
        // at byte 21.
        QVERIFY(ProjectFile::createProjectFile(
            tmp.filePath(QStringLiteral("K7.abp")), "QUORVANE V5.0A   AABP ", ProjectInfoBlock())
                    .ok());
        const CliRun r = runCli({QStringLiteral("open"), tmp.filePath(QStringLiteral("K7/P1.abd"))});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("project").toString(), tmp.filePath(QStringLiteral("K7.abp")));
        QCOMPARE(r.json().value("created").toBool(), false);
        // The project in the parent folder was used, so none may appear inside K7.
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("K7/K7.abp"))));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing data file") << "missing";
        QTest::newRow("not a data file") << "suffix";
        QTest::newRow("513 data files") << "many";
        QTest::newRow("empty data file") << "empty";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, what);
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("x"));
        QDir().mkpath(d);
        // No row creates gone.abd, so the row "missing" passes through the branches below
        // unchanged.
        QString file = d + QStringLiteral("/gone.abd");
        if (what == QLatin1String("suffix")) {
            file = d + QStringLiteral("/notes.txt");
            QFile f(file);
            // Opening for writing is enough to create the file, and `f` closes it at the end of
            // this block, before the CLI runs.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (what == QLatin1String("empty")) {
            // The reader refuses it: no project carrying its header is made.
            file = d + QStringLiteral("/E1.abd");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (what == QLatin1String("many")) {
            // i runs from 0 to 512, which makes 513 files.
            for (int i = 0; i < 513; ++i) {
                QFile f(d + QStringLiteral("/P%1.abd").arg(i));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            file = d + QStringLiteral("/P0.abd");
        }
        // Taken before the run and compared after it, so a project left behind by a refusal shows
        // up as an extra name.
        const QStringList before = QDir(d).entryList(QDir::Files);
        const CliRun r = runCli({QStringLiteral("open"), file});
        QCOMPARE(r.exitCode, 1);
        // A refusal prints nothing on stdout, so a caller that parses the JSON never gets half a
        // reply.
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("halvix-cli: "), r.err.constData());
        QCOMPARE(QDir(d).entryList(QDir::Files), before);
    }

    // The header the project gets from its data file passes the reader whatever the data file
    // holds at byte 21, and `open` says created only for a project that reads.
    void createdHeaderPassesTheReader_data()
    {
        QTest::addColumn<QByteArray>("header");
        // The length is given because the text holds a NUL, where a plain C string would end. The
        // 17 characters fill bytes 0 to 16, the NUL is byte 17, and byte 21 is 0x04.
        QTest::newRow("instrument header, no space at 21")
            << QByteArray("QuorvaneZEL-V5.1B\0\x01\x02\x03\x04", 22);
        // Here the text is 14 characters, the NUL is byte 14, and X fills bytes 15 to 21.
        QTest::newRow("short text, bytes behind its NUL") << QByteArray("QUORVANE V5.0A\0XXXXXXX", 22);
    }
    void createdHeaderPassesTheReader()
    {
        QFETCH(QByteArray, header);
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("site"));
        SampleDataFile gen;
        gen.sampleNum = 16;
        gen.header = header;
        QVERIFY(gen.write(d + QStringLiteral("/T1.abd")));
        CliRun r = runCli({QStringLiteral("open"), d + QStringLiteral("/T1.abd")});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(r.json().value("created").toBool());
        ProjectFile project;
        // The reply's `created` is not taken on its word: the file must also read back and count
        // as valid.
        QVERIFY(project.read(d + QStringLiteral("/site.abp")).ok());
        QVERIFY(project.isValid());
        QVERIFY(project.headerText().endsWith(QStringLiteral("AABP ")));
        QCOMPARE(project.testPointNames(), QStringList{"T1"});
        r = runCli({QStringLiteral("open"), d + QStringLiteral("/T1.abd")});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(!r.json().value("created").toBool());
    }

    // A folder marked read-only gets no project and no lock file, root included.
    void readOnlyFolderGetsNoProject()
    {
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("ro"));
        SampleDataFile gen;
        gen.sampleNum = 16;
        QVERIFY(gen.write(d + QStringLiteral("/T1.abd")));
        // The mode becomes 0555. Root can still write into such a folder, so for root the refusal
        // has to come from looking at the mode and not from a write that fails.
        QVERIFY(QFile::setPermissions(d,
            QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const CliRun r = runCli({QStringLiteral("open"), d + QStringLiteral("/T1.abd")});
        // Hidden entries are listed too, so a lock file whose name starts with a dot would be
        // seen.
        const QStringList after = QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Write permission comes back before the first check, because a failed check returns at
        // once and the temporary folder could then not be emptied by an ordinary user.
        QFile::setPermissions(d, QFile::permissions(d) | QFileDevice::WriteOwner);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("只读")), r.err.constData());
        QCOMPARE(after, QStringList{"T1.abd"});
    }

    // A read-only .vyp is not replaced by any user (it keeps its bytes and mode); a writable one is
    // replaced and keeps its mode.
    void vypModeIsKept()
    {
        QTemporaryDir tmp;
        // QTemporaryDir makes its folder for the owner alone. Opening it to everyone means a
        // second user is stopped by the file's mode and not by the folder.
        QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 0777) == 0);
        const QString vyn = testfiles::writeGenerated(tmp, QStringLiteral("P1.vyn"), SampleVynFile());
        const QString vyp = tmp.filePath(QStringLiteral("P1.vyp"));
        const QByteArray path = QFile::encodeName(vyp);
        // Gives the permission bits, or -1 when stat fails, which matches no expected mode.
        auto mode = [&] {
            struct stat st;
            return ::stat(path.constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        const QByteArray old("an older project of this pile");
        QStringList users{QString()};
        // Where no change of user is possible, the loop still runs once with the empty name.
        if (canRunAsAnotherUser())
            users << QStringLiteral("65534");
        for (const QString& user : users) {
            // The file from the round before is still 0444, and an ordinary user could not open it
            // for writing, so it is deleted and written anew.
            QFile::remove(vyp);
            QVERIFY(testfiles::writeFile(vyp, old));
            QVERIFY(::chmod(path.constData(), 0444) == 0);
            const CliRun r = runCli({QStringLiteral("open"), vyn}, user);
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.errText().contains(QStringLiteral("只读")), r.err.constData());
            QCOMPARE(testfiles::readFile(vyp), old);
            QCOMPARE(mode(), 0444);
        }
        // 0600 is narrower than the 0644 a new file commonly gets, so a replacement that forgot
        // the old mode would be noticed.
        QVERIFY(::chmod(path.constData(), 0600) == 0);
        const CliRun r = runCli({QStringLiteral("open"), vyn});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The new project is the first 74 bytes of the .vyn followed by 950 zero bytes, 1024 in
        // all.
        QCOMPARE(testfiles::readFile(vyp), testfiles::readFile(vyn).left(74) + QByteArray(950, '\0'));
        QCOMPARE(mode(), 0600);
    }

    void badUsage()
    {
        QCOMPARE(runCli({QStringLiteral("open")}).exitCode, 2);
        // Neither file exists, yet the code is 2 and not 1: the number of arguments is judged
        // before a file is looked for.
        QCOMPARE(
            runCli({QStringLiteral("open"), QStringLiteral("a.abd"), QStringLiteral("b.abd")}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(tst_CliOpen)
#include "tst_CliOpen.moc"
