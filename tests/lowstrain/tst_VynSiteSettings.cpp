// SPDX-License-Identifier: GPL-3.0-or-later
// The folder's site settings: the mean velocity with its 5 % rule, the file of our own they are
// kept in, and what a damaged, newer or unwritable file gets.
#include "TestFiles.h"
#include "lowstrain/VynSiteMean.h"
#include "lowstrain/VynSiteSettings.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using Velocities = QVector<QPair<QString, double>>;
// The alias is needed here as well as handy: the macro would split the spelled-out type at the
// comma inside QPair. Without the declaration QTest::addColumn and QFETCH could not carry the list
// as test data.
Q_DECLARE_METATYPE(Velocities)

namespace {

// Names follow the position, counted from 1, so {3600, 3650} becomes P1.vyn and P2.vyn. The
// outliers expected in the rows below rely on this numbering.
Velocities piles(const QVector<double>& v)
{
    Velocities out;
    for (int i = 0; i < v.size(); ++i)
        out << qMakePair(QStringLiteral("P%1.vyn").arg(i + 1), v[i]);
    return out;
}

// Sets the three calibration values together and leaves the other fields at their defaults. The
// velocity is taken as given, not derived: 2 * 12 / 0.0065 gives the 3692.3 used with a toe of
// 6.5, while the pair 6.3 and 3800 is only roughly in step.
VynPileSettings calibrated(double toe, double velocity, int length)
{
    VynPileSettings s;
    s.dToeMillis = toe;
    s.dVelocity = velocity;
    s.nPileLength = length;
    return s;
}

} // namespace

// Each slot builds its own settings, and those that touch the disk use a temporary folder of their
// own, so they can run alone or in another order. The siteMean slots check the arithmetic,
// jsonRoundTrip and badFilesAreRefused the text form, and the last two what load and modify do
// with a real file.
class tst_VynSiteSettings : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and turns the standard locations to Qt's test folders, away from
    // the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void siteMean_data()
    {
        QTest::addColumn<Velocities>("velocities");
        QTest::addColumn<double>("mean"); // 0: none
        QTest::addColumn<QStringList>("outliers");
        QTest::newRow("all within 5 %") << piles({3800, 3810, 3790}) << 3800.0 << QStringList();
        // The mean of all four is 3862.5, from which 3600 (6.8 %) and 3650 (5.5 %) are too far off
        // as well as 4500 (16.5 %). Only the farthest goes in each round; the other three then
        // average 3650 and all stay.
        QTest::newRow("one far off") << piles({3600, 3650, 3700, 4500}) << 3650.0 << QStringList({"P4.vyn"});
        // 5000 goes first (28 % off 3887), then 3000 (18 % off 3664).
        QTest::newRow("one after another")
            << piles({3000, 3800, 3820, 3840, 3860, 5000}) << 3830.0 << QStringList({"P6.vyn", "P1.vyn"});
        // The mean is 4000 and each pile is 200 off, which is 5 % to the digit: the limit itself
        // still counts as inside.
        QTest::newRow("exactly 5 % stays") << piles({3800, 4200}) << 4000.0 << QStringList();
        // Both are 250 off the mean of 3750, or 6.7 %. With no farthest one to drop, both are
        // listed as outliers and no mean is left, rather than the order of the piles deciding.
        QTest::newRow("two equally far: neither")
            << piles({3500, 4000}) << 0.0 << QStringList({"P1.vyn", "P2.vyn"});
        QTest::newRow("one pile") << piles({3712}) << 3712.0 << QStringList();
        QTest::newRow("none") << Velocities() << 0.0 << QStringList();
        // NaN, negative and zero velocities are left out before the mean is taken and are not
        // reported as outliers either.
        QTest::newRow("no velocity ignored") << piles({3800, std::nan(""), -1, 0}) << 3800.0 << QStringList();
    }
    void siteMean()
    {
        QFETCH(Velocities, velocities);
        QFETCH(double, mean);
        QFETCH(QStringList, outliers);
        const VynSiteMean m = VynSiteMean::of(velocities);
        // The 0 in the mean column stands for an invalid result, so dMean is compared only when a
        // mean is expected.
        QCOMPARE(m.isValid(), mean > 0.0);
        if (mean > 0.0)
            QVERIFY2(std::abs(m.dMean - mean) < 1e-9, qPrintable(QString::number(m.dMean)));
        // The order counts too: outliers are listed as they were dropped, P6 before P1 in the row
        // with two rounds.
        QCOMPARE(m.outliers, outliers);
        // Less is allowed as well as equal, because ignored velocities are in neither group: the
        // last row has four piles but one usable velocity.
        QCOMPARE(m.count() + m.outliers.size() <= velocities.size(), true);
    }

    // Only the folder's piles count: a calibration left from a file since removed does not.
    void siteMeanOfTheFolder()
    {
        VynSiteSettings s;
        s.setPile(QStringLiteral("P1.vyn"), calibrated(6.5, 3692.3, 12));
        s.setPile(QStringLiteral("P2.vyn"), calibrated(6.4, 3750.0, 12));
        s.setPile(QStringLiteral("gone.vyn"), calibrated(5.0, 4800.0, 12));
        VynPileSettings uncalibrated;
        // An excluded blow gives P3 something to store, since settings with nothing set make no
        // entry. The pile is thus known to the settings but has no velocity to add.
        uncalibrated.excluded = {1};
        s.setPile(QStringLiteral("P3.vyn"), uncalibrated);
        const VynSiteMean m = s.siteMean({"P1.vyn", "P2.vyn", "P3.vyn"});
        QCOMPARE(m.used, QStringList({"P1.vyn", "P2.vyn"}));
        // (3692.3 + 3750.0) / 2 = 3721.15, and both piles are well within 5 % of it.
        QVERIFY(std::abs(m.dMean - 3721.15) < 1e-9);
    }

    void jsonRoundTrip()
    {
        VynSiteSettings s;
        // Two switches are turned off and bAmplify is left alone, so reading back shows that each
        // switch keeps its own value.
        s.bFilter = false;
        s.bAverage = false;
        VynPileSettings p = calibrated(6.575, 3650.2, 12);
        p.bAmpFactorSet = true;
        p.dAmpFactor = 4.5;
        p.nAmpStart = 200;
        p.excluded = {0, 3};
        // A name outside ASCII must come back unchanged, as it is the key by which the pile is
        // found again.
        s.setPile(QStringLiteral("桩P02.vyn"), p);
        s.setPile(QStringLiteral("P05.vyn"), VynPileSettings()); // nothing set: no entry
        VynSiteSettings back;
        QString error;
        QVERIFY2(VynSiteStore::fromJson(VynSiteStore::toJson(s), &back, &error), qPrintable(error));
        QCOMPARE(back.bFilter, false);
        QCOMPARE(back.bAmplify, true);
        QCOMPARE(back.bAverage, false);
        QCOMPARE(back.piles.keys(), QStringList({"桩P02.vyn"}));
        const VynPileSettings q = back.pile(QStringLiteral("桩P02.vyn"));
        QCOMPARE(q.dToeMillis, 6.575);
        QCOMPARE(q.dVelocity, 3650.2);
        QCOMPARE(q.nPileLength, 12);
        QVERIFY(q.bAmpFactorSet);
        QCOMPARE(q.dAmpFactor, 4.5);
        QCOMPARE(q.nAmpStart, 200);
        QCOMPARE(q.excluded, QVector<int>({0, 3}));
    }

    void badFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // An object left open after a valid format and version. The rows that add to it get past
        // those two checks, so the refusal comes from the field they add.
        const QByteArray head = R"({"format": "halvix-lowstrain", "version": 1, )";
        QTest::newRow("not JSON") << QByteArray("{\"format\": ") << QStringLiteral("JSON");
        QTest::newRow("not ours") << QByteArray(R"({"format": "other", "version": 1})")
                                  << QStringLiteral("不是本程序");
        QTest::newRow("newer version")
            << QByteArray(R"({"format": "halvix-lowstrain", "version": 2})") << QStringLiteral("较新版本");
        QTest::newRow("negative toe")
            << head + R"("piles": {"P1.vyn": {"toeMillis": -3, "velocity": 3800, "pileLength": 12}}})"
            << QStringLiteral("P1.vyn");
        // The calibration values belong together: a velocity alone is refused, and the message
        // names the key that is absent.
        QTest::newRow("velocity without toe")
            << head + R"("piles": {"P1.vyn": {"velocity": 3800}}})" << QStringLiteral("toeMillis");
        QTest::newRow("negative blow")
            << head + R"("piles": {"P1.vyn": {"excluded": [1, -1]}}})" << QStringLiteral("excluded");
        QTest::newRow("fractional start")
            << head + R"("piles": {"P1.vyn": {"ampStart": 1.5}}})" << QStringLiteral("ampStart");
        QTest::newRow("switch not a flag") << head + R"("filter": "yes"})" << QStringLiteral("filter");
    }
    void badFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        VynSiteSettings s;
        s.bFilter = false; // what was there stays
        QString error;
        // Parsing must not leave a half-filled result: on failure the target keeps its values,
        // which bFilter shows below.
        QVERIFY(!VynSiteStore::fromJson(bytes, &s, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(s.bFilter, false);

        // In a folder: load says why, and modify never writes over it.
        QTemporaryDir dir;
        const QString path = VynSiteStore::pathIn(dir.path());
        QVERIFY(testfiles::writeFile(path, bytes));
        const FileResult loaded = VynSiteStore::load(dir.path(), &s);
        QCOMPARE(loaded.code(), FileResult::OpenFailed);
        QVERIFY2(loaded.message().contains(VynSiteStore::fileName()), qPrintable(loaded.message()));
        bool changed = false;
        // The change must not even be called when the file cannot be read. Otherwise it would
        // start from empty settings, and saving them would wipe out a damaged or newer file.
        QVERIFY(!VynSiteStore::modify(
            dir.path(), [&](VynSiteSettings&) { changed = true; }, nullptr));
        QVERIFY(!changed);
        QCOMPARE(testfiles::readFile(path), bytes);
    }

    // Two programs on one folder: each change reads the file afresh, so neither undoes the other.
    void modifyKeepsWhatAnotherProgramWrote()
    {
        QTemporaryDir dir;
        VynSiteSettings mine;
        QVERIFY(VynSiteStore::load(dir.path(), &mine)); // no file yet: empty settings
        QVERIFY(mine.piles.isEmpty());
        VynSiteSettings theirs;
        QVERIFY(VynSiteStore::modify(
            dir.path(),
            [](VynSiteSettings& s) { s.setPile(QStringLiteral("P1.vyn"), calibrated(6.3, 3800, 12)); },
            &theirs));
        VynSiteSettings now;
        // Neither mine nor theirs is handed in, so P1 can only reach the result through the file.
        QVERIFY(VynSiteStore::modify(
            dir.path(),
            [](VynSiteSettings& s) { s.setPile(QStringLiteral("P2.vyn"), calibrated(6.6, 3636, 12)); },
            &now));
        QCOMPARE(now.piles.keys(), QStringList({"P1.vyn", "P2.vyn"}));
        VynSiteSettings read;
        QVERIFY(VynSiteStore::load(dir.path(), &read));
        QCOMPARE(read.piles.keys(), now.piles.keys());
        // Hidden files are listed too, so a temporary left behind by either save would show up
        // here.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({VynSiteStore::fileName()}));
    }

    // The folder does not take the file (a folder holds the temporary's name): WriteFailed, the
    // old file whole, no temporary left.
    void unwritableFolderLeavesTheFileAsItWas()
    {
        QTemporaryDir dir;
        QVERIFY(VynSiteStore::modify(
            dir.path(),
            [](VynSiteSettings& s) { s.setPile(QStringLiteral("P1.vyn"), calibrated(6.3, 3800, 12)); },
            nullptr));
        const QString path = VynSiteStore::pathIn(dir.path());
        const QByteArray before = testfiles::readFile(path);
        // A folder cannot be opened as a file whatever the user's rights, so the save fails even
        // for root, whom permission bits would not stop.
        QVERIFY(QDir(dir.path()).mkdir(VynSiteStore::fileName() + QStringLiteral(".part")));
        const FileResult r = VynSiteStore::modify(
            dir.path(), [](VynSiteSettings& s) { s.bFilter = false; }, nullptr);
        QCOMPARE(r.code(), FileResult::WriteFailed);
        QVERIFY2(r.message().contains(VynSiteStore::fileName()), qPrintable(r.message()));
        QCOMPARE(testfiles::readFile(path), before);

        // A file marked read-only stays so, whoever runs the program.
        QVERIFY(QDir(dir.path()).rmdir(VynSiteStore::fileName() + QStringLiteral(".part")));
        // Replacing a file by renaming another over it needs rights on the folder, not on the
        // file, so the mark has to be looked at for the refusal expected here.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const FileResult readOnly = VynSiteStore::modify(dir.path(), [](VynSiteSettings& s) { s.bFilter = false; }, nullptr);
        QCOMPARE(readOnly.code(), FileResult::WriteFailed);
        QVERIFY2(readOnly.message().contains(QStringLiteral("只读")), qPrintable(readOnly.message()));
        QCOMPARE(testfiles::readFile(path), before);

        // A link planted under the file's name is not followed.
        QTemporaryDir other;
        // The target holds valid settings, so the refusal below is due to the link and not to its
        // contents.
        const QString outside = other.filePath(QStringLiteral("outside.json"));
        QVERIFY(testfiles::writeFile(outside, before));
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(outside, VynSiteStore::pathIn(other.filePath(QStringLiteral("sub")))));
        const FileResult linked = VynSiteStore::modify(
            other.filePath(QStringLiteral("sub")), [](VynSiteSettings& s) { s.bAverage = false; }, nullptr);
        QCOMPARE(linked.code(), FileResult::WriteFailed);
        QVERIFY2(linked.message().contains(QStringLiteral("符号链接")), qPrintable(linked.message()));
        QCOMPARE(testfiles::readFile(outside), before);
    }
};

// No widgets are used, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_VynSiteSettings)
#include "tst_VynSiteSettings.moc"
