// SPDX-License-Identifier: GPL-3.0-or-later
// The open low-strain folder: the .vyp written beside a data file, the file list, the current
// pile, and what a failure leaves.
#include "TestFiles.h"
#include "VynFixtures.h"
#include "lowstrain/VynSession.h"
#include "samplegen/SampleVynFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using samplegen::SampleVynFile;

namespace {

SampleVynFile pile(const QString& no, int k)
{
    SampleVynFile f;
    f.pileNo = no;
    f.recordIndex = k;
    return f;
}

} // namespace

class tst_VynSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void dataFileWritesItsProjectAndListsTheFolder()
    {
        QTemporaryDir dir;
        const QString p1 = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), pile("P1", 0));
        testfiles::writeGenerated(dir, QStringLiteral("p2.VYN"), pile("p2", 0));
        testfiles::writeGenerated(dir, QStringLiteral("A0.Vyn"), pile("A0", 0));
        testfiles::writeFile(dir.filePath(QStringLiteral("notes.txt")), "x");
        testfiles::writeFile(dir.filePath(QStringLiteral("P1.vyn.bak")), "x");
        QDir(dir.path()).mkdir(QStringLiteral("old.vyn")); // a folder, not a data file
        // An older, longer .vyp of that name is replaced whole.
        testfiles::writeFile(dir.filePath(QStringLiteral("P1.vyp")), QByteArray(3000, 'z'));

        VynSession s;
        QVERIFY(s.openDataFile(p1).ok());
        const QByteArray data = testfiles::readFile(p1);
        QCOMPARE(testfiles::readFile(dir.filePath(QStringLiteral("P1.vyp"))),
            data.left(74) + QByteArray(950, '\0'));
        QCOMPARE(s.projectFile(), dir.filePath(QStringLiteral("P1.vyp")));
        QCOMPARE(s.folder(), dir.path());
        QCOMPARE(s.fileNames(), QStringList({"A0.Vyn", "P1.vyn", "p2.VYN"}));
        QVERIFY(!s.hasCurrentFile());
        QVERIFY(QDir(dir.path()).entryList({"*.vyp*"}, QDir::Files | QDir::Hidden).size()
            == 1); // no temporary left
    }

    void projectBytesOfAShortDataFile()
    {
        QCOMPARE(VynSession::projectBytes("abc"), QByteArray("abc") + QByteArray(1021, '\0'));
        QCOMPARE(
            VynSession::projectBytes(QByteArray(2000, 'q')), QByteArray(74, 'q') + QByteArray(950, '\0'));
    }

    // The .vyp cannot be put in place (here a folder holds its name): reported, and the session and
    // the files are as they were.
    void unwritableProjectChangesNothing()
    {
        QTemporaryDir dir;
        const QString p1 = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), pile("P1", 0));
        const QString other = testfiles::writeGenerated(dir, QStringLiteral("sub/Q1.vyn"), pile("Q1", 1));
        VynSession s;
        QVERIFY(s.openDataFile(other).ok());
        QVERIFY(s.selectFile(QStringLiteral("Q1.vyn")).ok());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("P1.vyp")));

        const FileResult r = s.openDataFile(p1);
        QCOMPARE(r.code(), FileResult::WriteFailed);
        QVERIFY2(r.message().contains(QStringLiteral("P1.vyp")), qPrintable(r.message()));
        QCOMPARE(s.currentFile(), QStringLiteral("Q1.vyn"));
        QCOMPARE(s.folder(), dir.filePath(QStringLiteral("sub")));
        QCOMPARE(s.records().size(), 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"P1.vyn"}));

        QCOMPARE(s.openDataFile(dir.filePath(QStringLiteral("P7.vyn"))).code(), FileResult::OpenFailed);
        QCOMPARE(s.currentFile(), QStringLiteral("Q1.vyn"));
    }

    // A link planted under the .vyp's name is not followed: what it points to stays as it was.
    void projectNamedByALinkIsRefused()
    {
        QTemporaryDir dir;
        const QString p1 = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), pile("P1", 0));
        const QString outside = dir.filePath(QStringLiteral("outside.txt"));
        QVERIFY(testfiles::writeFile(outside, "keep"));
        QVERIFY(QFile::link(outside, dir.filePath(QStringLiteral("P1.vyp"))));
        VynSession s;
        const FileResult r = s.openDataFile(p1);
        QCOMPARE(r.code(), FileResult::WriteFailed);
        QVERIFY2(r.message().contains(QStringLiteral("符号链接")), qPrintable(r.message()));
        QCOMPARE(testfiles::readFile(outside), QByteArray("keep"));
        QVERIFY(!s.isOpen());
    }

    // One file's records at a time: pressing a pile again does not grow the list.
    void recordsOfOneFileAtATime()
    {
        QTemporaryDir dir;
        const QString p1 = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), pile("P1", 2));
        testfiles::writeGenerated(dir, QStringLiteral("P2.vyn"), pile("P2", 0));
        VynSession s;
        QVERIFY(s.openDataFile(p1).ok());
        for (int i = 0; i < 3; ++i) {
            QVERIFY(s.selectFile(QStringLiteral("P1.vyn")).ok());
            QCOMPARE(s.records().size(), 3);
        }
        QVERIFY(s.selectFile(QStringLiteral("P2.vyn")).ok());
        QCOMPARE(s.records().size(), 1);
        QCOMPARE(s.header().pileNo(), QStringLiteral("P2"));
    }

    // A pile that cannot be read leaves the pile read before current, whole: its name, header and
    // records together, never another pile's header under its name.
    void failedPileKeepsTheCurrentFile()
    {
        QTemporaryDir dir;
        const QString p1 = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), pile("P1", 2));
        const QString p2 = testfiles::writeGenerated(dir, QStringLiteral("P2.vyn"), pile("P2", 0));
        VynSession s;
        QVERIFY(s.openDataFile(p1).ok());
        QVERIFY(s.selectFile(QStringLiteral("P1.vyn")).ok());
        const QByteArray header = s.header().bytes();
        QVERIFY(QFile::remove(p2));
        const FileResult r = s.selectFile(QStringLiteral("P2.vyn"));
        QCOMPARE(r.message(), QStringLiteral("文件打开失败，请重试！"));
        QCOMPARE(s.currentFile(), QStringLiteral("P1.vyn"));
        QCOMPARE(s.header().bytes(), header);
        QCOMPARE(s.records().size(), 3);
        QVERIFY(s.isOpen());
        QVERIFY(!s.selectFile(QString()).ok());
        QCOMPARE(s.currentFile(), QStringLiteral("P1.vyn"));
    }

    // A pile of 12 m whose concrete carries the wave at 3600 m/s while the instrument assumed 3800:
    // the toe mark starts at 2 L / 3800 after the onset; dragged onto the toe echo it gives 3600,
    // and the echo then stands at 12 m on the depth axis. The calibration goes into the folder's
    // settings file; the instrument's files stay as they were.
    void calibrationAgainstAGeneratedPileWithAKnownToe()
    {
        QTemporaryDir dir;
        SampleVynFile gen = pile("P1", 2);
        gen.trueVelocity = 3600.0;
        const QString p1 = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), gen);
        testfiles::writeGenerated(dir, QStringLiteral("P2.vyn"), pile("P2", 2));
        VynSession s;
        QVERIFY(s.openDataFile(p1).ok());
        const QByteArray vyn = testfiles::sha1Of(p1), vyp = testfiles::sha1Of(s.projectFile());
        QVERIFY(s.selectFile(QStringLiteral("P1.vyn")).ok());

        VynPileTrace t = s.currentTrace();
        QCOMPARE(t.velocity.source(), VynVelocity::Header);
        QVERIFY(std::abs(t.onset() - vynfixtures::pulseSample(gen)) <= 2.0);
        QVERIFY(std::abs(t.toeSample() - (t.onset() + 24.0 / 3800.0 / 20e-6)) < 1e-9);
        // The processed average (band-pass, amplification) rises where the generator put the
        // echo: the 30 % point of its flank, 5.8 samples after the rise of a half sine 60 samples
        // wide, and a few more for the band-pass's delay.
        const double echo = vynfixtures::toeEchoSample(gen);
        const QVector<double>& avg = t.processed.average;
        const int from = int(echo) - 40, to = int(echo) + 40;
        const double top = *std::max_element(avg.begin() + from, avg.begin() + to);
        const double base = avg[from];
        int rise = from;
        while (avg[rise] - base < 0.3 * (top - base))
            ++rise;
        QVERIFY2(rise >= echo + 5.0 && rise <= echo + 14.0, qPrintable(QString::number(rise)));

        QVERIFY(s.calibrate(t.toeMillisAt(echo)).ok());
        t = s.currentTrace();
        QCOMPARE(t.velocity.source(), VynVelocity::Calibrated);
        QVERIFY2(std::abs(t.velocity.dCalibrated - 3600.0) < 0.005 * 3600.0,
            qPrintable(QString::number(t.velocity.dCalibrated)));
        QVERIFY(std::abs(t.depthAt(echo) - 12.0) < 1e-9);
        QVERIFY(std::abs(t.toeSample() - echo) < 1e-9);
        QCOMPARE(t.velocity.dHeader, 3800.0);

        // The other pile is drawn at the site's mean, which is this calibration alone.
        QVERIFY(s.selectFile(QStringLiteral("P2.vyn")).ok());
        t = s.currentTrace();
        QCOMPARE(t.velocity.source(), VynVelocity::SiteMean);
        QCOMPARE(t.velocity.inForce(), s.siteSettings().pile(QStringLiteral("P1.vyn")).dVelocity);
        QCOMPARE(t.velocity.site.used, QStringList({"P1.vyn"}));

        // Kept across openings, in our own file; the .vyn and .vyp untouched.
        VynSession again;
        QVERIFY(again.openProjectFile(s.projectFile()).ok());
        QVERIFY(again.selectFile(QStringLiteral("P1.vyn")).ok());
        QCOMPARE(again.currentTrace().velocity.source(), VynVelocity::Calibrated);
        QCOMPARE(testfiles::sha1Of(p1), vyn);
        QCOMPARE(testfiles::sha1Of(s.projectFile()), vyp);
        QVERIFY(QFile::exists(VynSiteStore::pathIn(dir.path())));

        QVERIFY(again.clearCalibration().ok());
        QCOMPARE(again.currentTrace().velocity.source(), VynVelocity::Header);
    }

    void calibrationsThatCannotBe_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("toeMillis");
        QTest::addColumn<QString>("reason");
        QTest::newRow("at the onset") << 12 << 0.0 << QStringLiteral("之后");
        QTest::newRow("too fast") << 12 << 2.0 << QStringLiteral("12000");
        QTest::newRow("too slow") << 12 << 30.0 << QStringLiteral("800");
        QTest::newRow("no pile length") << 0 << 6.3 << QStringLiteral("桩长");
    }
    void calibrationsThatCannotBe()
    {
        QFETCH(int, length);
        QFETCH(double, toeMillis);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        SampleVynFile gen = pile("P1", 0);
        gen.pileLength = length;
        const QString p1 = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), gen);
        VynSession s;
        QVERIFY(s.openDataFile(p1).ok());
        QVERIFY(s.selectFile(QStringLiteral("P1.vyn")).ok());
        const FileResult r = s.calibrate(toeMillis);
        QVERIFY(!r.ok());
        QVERIFY2(r.message().contains(reason), qPrintable(r.message()));
        QVERIFY(!s.siteSettings().pile(QStringLiteral("P1.vyn")).isCalibrated());
        QVERIFY(!QFile::exists(VynSiteStore::pathIn(dir.path())));
    }

    // A settings file that cannot be read is said once the folder opens and never written over;
    // a change still holds while the folder stays open, and says it was not saved.
    void unreadableSettingsAreNeverWrittenOver()
    {
        QTemporaryDir dir;
        const QString p1 = testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), pile("P1", 0));
        const QByteArray damaged = "{\"format\": \"halvix-lowstrain\", \"version\": 1, \"piles\": [";
        QVERIFY(testfiles::writeFile(VynSiteStore::pathIn(dir.path()), damaged));
        VynSession s;
        QVERIFY(s.openDataFile(p1).ok());
        QVERIFY2(s.siteError().contains(VynSiteStore::fileName()), qPrintable(s.siteError()));
        QVERIFY(s.selectFile(QStringLiteral("P1.vyn")).ok());
        const FileResult r = s.calibrate(6.5);
        QVERIFY(!r.ok());
        QVERIFY2(r.message().contains(QStringLiteral("没有保存")), qPrintable(r.message()));
        QCOMPARE(s.currentTrace().velocity.source(), VynVelocity::Calibrated);
        QCOMPARE(testfiles::readFile(VynSiteStore::pathIn(dir.path())), damaged);
    }

    void projectFileListsItsFolder()
    {
        QTemporaryDir dir;
        testfiles::writeGenerated(dir, QStringLiteral("P1.vyn"), pile("P1", 0));
        testfiles::writeGenerated(dir, QStringLiteral("P2.vyn"), pile("P2", 0));
        const QString vyp = dir.filePath(QStringLiteral("site.vyp"));
        QVERIFY(testfiles::writeFile(vyp, QByteArray(1024, '\0')));
        VynSession s;
        QVERIFY(s.openProjectFile(vyp).ok());
        QCOMPARE(s.fileNames(), QStringList({"P1.vyn", "P2.vyn"}));
        QCOMPARE(s.projectFile(), vyp);
        QVERIFY(!s.hasCurrentFile());
        QCOMPARE(s.openProjectFile(dir.filePath(QStringLiteral("none.vyp"))).code(), FileResult::OpenFailed);
        QCOMPARE(s.projectFile(), vyp);
    }
};

QTEST_GUILESS_MAIN(tst_VynSession)
#include "tst_VynSession.moc"
