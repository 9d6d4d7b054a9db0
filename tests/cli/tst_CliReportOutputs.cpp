// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli report's outputs attacked from outside: outputs named as the site's own files,
// page images beside the user's files of those names, nine exports at once into one folder, a disk
// that fills up and a full temporary folder for every output kind, a FIFO as an input. Whatever
// happens, nothing but the chosen output changes and every exit status tells the truth: an exit 0
// leaves a document that opens, any other leaves what was there.
#include "CliRunner.h"
#include "OfficeCheck.h"
#include "TestFiles.h"
#include "samplegen/SampleSite.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Every entry below folder (hidden ones too) with the SHA-1 of each file.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path),
            it.fileInfo().isFile() && !it.fileInfo().isSymLink() ? testfiles::sha1Of(path) : QByteArray("-"));
    }
    return out;
}

// One row per output kind, by its option.
void kindRows()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"--pdf", "--docx", "--xlsx", "--images"})
        QTest::newRow(kind) << kind;
}

// The output of a kind in folder: a file, or for the images the folder itself.
QString outputIn(const QString& folder, const QString& kind)
{
    return kind == QLatin1String("--images") ? folder : folder + QStringLiteral("/report.") + kind.mid(2);
}

// What keeps the output of a kind from opening whole (every page image of the four models).
QString outputProblem(const QString& output, const QString& kind)
{
    if (kind != QLatin1String("--images"))
        return officecheck::documentProblem(output, 4);
    for (int page = 1; page <= 4; ++page) {
        const QString problem = officecheck::documentProblem(
            output + QStringLiteral("/tmpImages/anchor-bolt_%1.png").arg(page));
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace

class tst_CliReportOutputs : public QObject {
    Q_OBJECT
    // Outside the system's temporary folder: one test mounts a full one over it.
    QTemporaryDir m_tmp{QDir::currentPath() + QStringLiteral("/report-outputs-XXXXXX")};
    QString m_site; // the sample site of the running test, with Bak, a lock and a link to it
    QString m_project;
    int m_nSites = 0;

private slots:
    // Each test on a fresh copy of the sample site, so that one attack that got through cannot
    // spoil the next.
    void init()
    {
        const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        const QString root = m_tmp.filePath(QStringLiteral("site%1").arg(++m_nSites));
        QVERIFY(site.write(root));
        m_site = root + QLatin1Char('/') + site.name;
        m_project = m_site + QLatin1Char('/') + site.name + QStringLiteral(".abp");
        QVERIFY(QDir().mkpath(m_site + QStringLiteral("/Bak")));
        QVERIFY(testfiles::writeFile(m_project + QStringLiteral(".lock"), QByteArray()));
        QVERIFY(QFile::link(m_site, root + QStringLiteral("/alias")));
    }

    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!pdftext::havePoppler())
            QSKIP("poppler-utils is not installed (scripts/setup installs it)");
        QVERIFY(m_tmp.isValid());
    }

    void theSitesOwnFilesAreNeverAnOutput_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("target"); // in the site's folder; P: the project's file name
        QTest::addColumn<bool>("refused");
        for (const char* kind : {"--pdf", "--docx", "--xlsx"})
            QTest::addRow("%s as the project", kind) << kind << "P" << true;
        QTest::newRow("a data file") << "--pdf"
                                     << "M01.abd" << true;
        QTest::newRow("a data file in another case") << "--docx"
                                                     << "M02.ABD" << true;
        QTest::newRow("a name taken for a data file") << "--xlsx"
                                                      << "new.abd" << true;
        QTest::newRow("a project suffix") << "--pdf"
                                          << "other.acp" << true;
        QTest::newRow("the lock") << "--xlsx"
                                  << "P.lock" << true;
        QTest::newRow("the intent record") << "--pdf"
                                           << "P.intent" << true;
        QTest::newRow("in Bak") << "--pdf"
                                << "Bak/report.pdf" << true;
        QTest::newRow("images into Bak") << "--images"
                                         << "Bak" << true;
        QTest::newRow("images below Bak") << "--images"
                                          << "Bak/pictures" << true;
        QTest::newRow("the project through a folder link") << "--docx"
                                                           << "../alias/P" << true;
        QTest::newRow("the project through ..") << "--pdf"
                                                << "Bak/../P" << true;
        QTest::newRow("beside the project") << "--pdf"
                                            << "anchor-bolt.pdf" << false;
        QTest::newRow("images beside the project") << "--images"
                                                   << "." << false;
    }
    void theSitesOwnFilesAreNeverAnOutput()
    {
        QFETCH(QString, option);
        QFETCH(QString, target);
        QFETCH(bool, refused);
        target.replace(QRegularExpression(QStringLiteral("(^|/)P(?=$|\\.)")),
            QStringLiteral("\\1") + QFileInfo(m_project).fileName());
        const QString out = m_site + QLatin1Char('/') + target;
        const QMap<QString, QByteArray> before = snapshot(m_tmp.path());
        const CliRun r = runCli({"report", m_project, option, out});
        if (!refused) {
            QCOMPARE(r.exitCode, 0);
            QVERIFY(QFileInfo::exists(out));
            if (!QFileInfo(out).isDir())
                QFile::remove(out);
            else
                QDir(out + QStringLiteral("/tmpImages")).removeRecursively();
            QCOMPARE(snapshot(m_tmp.path()), before);
            return;
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("不能把报告保存为")), qPrintable(r.errText()));
        QCOMPARE(snapshot(m_tmp.path()), before);
    }

    void pageImagesWriteOnlyWhatTheyWereAskedFor()
    {
        const QString dir = m_tmp.filePath(QStringLiteral("pictures"));
        const QString images = dir + QStringLiteral("/tmpImages");
        QVERIFY(QDir().mkpath(images));
        QVERIFY(testfiles::writeFile(images + QStringLiteral("/anchor-bolt_1.png"), "mine"));
        QVERIFY(testfiles::writeFile(images + QStringLiteral("/anchor-bolt_9.png"), "mine too"));
        // The Word export uses no page image files at all.
        QMap<QString, QByteArray> before = snapshot(images);
        CliRun r = runCli({"report", m_project, "--docx", dir + QStringLiteral("/report.docx")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(snapshot(images), before);
        // --images writes its four pages, says which name held a file, and nothing else changes.
        r = runCli({"report", m_project, "--images", dir});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("replaced").toArray(),
            QJsonArray({images + QStringLiteral("/anchor-bolt_1.png")}));
        QCOMPARE(outputProblem(dir, QStringLiteral("--images")), QString());
        QCOMPARE(QDir(images).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"anchor-bolt_1.png", "anchor-bolt_2.png", "anchor-bolt_3.png", "anchor-bolt_4.png",
                "anchor-bolt_9.png"}));
        QCOMPARE(testfiles::readFile(images + QStringLiteral("/anchor-bolt_9.png")), QByteArray("mine too"));
        // A link as the image folder is refused; what it points to stays as it was.
        const QString linked = m_tmp.filePath(QStringLiteral("linked"));
        QVERIFY(QDir().mkpath(linked + QStringLiteral("/tmpImages")));
        const QString elsewhere = m_tmp.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir(linked + QStringLiteral("/tmpImages")).removeRecursively());
        QVERIFY(QFile::link(elsewhere, linked + QStringLiteral("/tmpImages")));
        r = runCli({"report", m_project, "--images", linked});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void nineExportsAtOnceIntoOneFolderNeverMeet()
    {
        const QString out = m_tmp.filePath(QStringLiteral("nine"));
        QVERIFY(QDir().mkpath(out + QStringLiteral("/tmpImages")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(testfiles::writeFile(out + QStringLiteral("/tmpImages/r%1_1.png").arg(i), "the user's"));
        const QMap<QString, QByteArray> images = snapshot(out + QStringLiteral("/tmpImages"));
        QVector<QProcess*> runs;
        QStringList names;
        for (int i = 1; i <= 3; ++i) {
            for (const char* kind : {"pdf", "docx", "xlsx"}) {
                names << QStringLiteral("r%1.%2").arg(i).arg(QLatin1String(kind));
                auto* p = new QProcess(this);
                p->start(qEnvironmentVariable("HALVIX_CLI"),
                    {"report", m_project, QStringLiteral("--") + QLatin1String(kind),
                        out + '/' + names.last()});
                runs << p;
            }
        }
        for (int i = 0; i < runs.size(); ++i) {
            // Nine at once take their time on a busy machine.
            const CliRun r = cliRunOf(*runs[i], 300000);
            QVERIFY2(r.exitCode == 0, qPrintable(names[i] + QLatin1Char(' ') + r.errText()));
            QCOMPARE(officecheck::documentProblem(out + '/' + names[i], 4), QString());
            delete runs[i];
        }
        QCOMPARE(snapshot(out + QStringLiteral("/tmpImages")), images);
        names << QStringLiteral("tmpImages");
        names.sort();
        QCOMPARE(
            QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), names);
    }

    void aFullDiskNeverEndsInSuccessWithABrokenDocument_data() { kindRows(); }
    void aFullDiskNeverEndsInSuccessWithABrokenDocument()
    {
        // The disk takes `limit` more bytes of any one file (RLIMIT_FSIZE, its signal ignored: the
        // write that crosses it fails as on a full disk). Levels from far too little to all but
        // the last byte, which also cut the last buffered write and the file's trailer.
        QFETCH(QString, kind);
        const QString folder = m_tmp.filePath(QStringLiteral("full") + kind);
        QVERIFY(QDir().mkpath(folder));
        const QString output = outputIn(folder, kind);
        QCOMPARE(runCli({"report", m_project, kind, output}).exitCode, 0);
        qint64 whole = 0;
        const QString measured
            = kind == QLatin1String("--images") ? output + QStringLiteral("/tmpImages") : output;
        for (const QFileInfo& f : QFileInfo(measured).isDir() ? QDir(measured).entryInfoList(QDir::Files)
                                                              : QFileInfoList{QFileInfo(measured)})
            whole = std::max(whole, f.size());
        // What stands there now is the old output: each run below either replaces it whole or
        // leaves it.
        const QMap<QString, QByteArray> before = snapshot(folder);
        for (const qint64 limit :
            {qint64(1000), whole / 2, whole - 20000, whole - 100, whole - 1, whole + 65536}) {
            if (limit <= 0)
                continue;
            const CliRun r = runCommand({"sh", "-c", "trap '' XFSZ; exec prlimit --fsize=\"$0\" \"$@\"",
                QString::number(limit), "$HALVIX_CLI", "report", m_project, kind, output});
            const QString at = QStringLiteral("%1 bytes of %2: exit %3 %4")
                                   .arg(limit)
                                   .arg(whole)
                                   .arg(r.exitCode)
                                   .arg(r.errText());
            if (r.exitCode == 0) {
                QVERIFY2(limit >= whole, qPrintable(at));
                QVERIFY2(outputProblem(output, kind).isEmpty(), qPrintable(at));
            } else {
                QVERIFY2(r.exitCode == 1 && !r.errText().isEmpty(), qPrintable(at));
                QVERIFY2(snapshot(folder) == before, qPrintable(at)); // nothing changed, nothing left
            }
            if (limit < whole)
                QVERIFY2(r.exitCode == 1, qPrintable(at));
        }
    }

    void aFullTemporaryFolderChangesNothing_data() { kindRows(); }
    void aFullTemporaryFolderChangesNothing()
    {
        // The system's temporary folder full (a 64 KiB tmpfs, filled, over /tmp in a mount namespace
        // of the run's own): the outputs do not use it, so each comes out whole.
        QFETCH(QString, kind);
        if (runCommand({"unshare", "-m", "--propagation", "private", "sh", "-c",
                           "mount -t tmpfs -o size=64k tmpfs /tmp"})
                .exitCode
            != 0)
            QSKIP("no mount namespace here (needs root): the full temporary folder is not tried");
        const QString folder = m_tmp.filePath(QStringLiteral("fulltmp") + kind);
        QVERIFY(QDir().mkpath(folder));
        const QString output = outputIn(folder, kind);
        const CliRun r = runCommand({"unshare", "-m", "--propagation", "private", "sh", "-c",
            "mount -t tmpfs -o size=64k tmpfs /tmp && ! head -c 100000 /dev/zero >/tmp/fill 2>/dev/null "
            "&& exec \"$@\"",
            "sh", "$HALVIX_CLI", "report", m_project, kind, output});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(outputProblem(output, kind), QString());
    }

    void inputsThatAreNoRegularFileAreRefusedAtOnce_data()
    {
        QTest::addColumn<QStringList>("args"); // FIFO: a FIFO nobody writes to
        QTest::newRow("--params FIFO") << QStringList{"report", "P", "--pdf", "OUT", "--params", "FIFO"};
        QTest::newRow("--params /dev/zero")
            << QStringList{"report", "P", "--pdf", "OUT", "--params", "/dev/zero"};
        QTest::newRow("model import FIFO") << QStringList{"model", "import", "P", "FIFO", "--dry-run"};
    }
    void inputsThatAreNoRegularFileAreRefusedAtOnce()
    {
        QFETCH(QStringList, args);
        const QString fifo = m_tmp.filePath(QStringLiteral("fifo"));
        QFile::remove(fifo);
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString out = m_tmp.filePath(QStringLiteral("fifo.pdf"));
        args.replaceInStrings(QRegularExpression(QStringLiteral("^P$")), m_project);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^FIFO$")), fifo);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), out);
        const QByteArray project = testfiles::sha1Of(m_project);
        QElapsedTimer clock;
        clock.start();
        const CliRun r = runCli(args);
        QVERIFY(clock.elapsed() < 20000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("不是普通文件")), qPrintable(r.errText()));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(testfiles::sha1Of(m_project), project);
    }
};

QTEST_MAIN(tst_CliReportOutputs)
#include "tst_CliReportOutputs.moc"
