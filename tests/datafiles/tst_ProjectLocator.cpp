// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectLocator.h"
#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleProject.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using samplegen::SampleDataFile;

namespace {

void writeData(const QString& path, const QByteArray& header = QByteArray())
{
    SampleDataFile gen;
    gen.sampleNum = 16;
    gen.header = header;
    QVERIFY(gen.write(path));
}

} // namespace

class tst_ProjectLocator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void createsAProjectFromTheDataDirectory()
    {
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("K12"));
        for (const char* name :
            {"c.abd", "a.abd", "b.abd", "x.y.abd", "other.acd", ".hidden.abd", "notes.txt"})
            writeData(d + QLatin1Char('/') + QLatin1String(name), "QUORVANE 20240826AABD ");
        QDir(d).mkdir(QStringLiteral("folder.abd")); // not a plain file

        ProjectInfoBlock block = samplegen::SampleProject::defaultBlock();
        block.setText(ProjectInfoBlock::Checker, QStringLiteral("李四"));
        QString path;
        bool created = false;
        QVERIFY(ProjectLocator::projectFor(d + QStringLiteral("/b.abd"), block, &path, &created).ok());
        QVERIFY(created);
        QCOMPARE(path, d + QStringLiteral("/K12.abp"));

        ProjectFile project;
        QVERIFY(project.read(path).ok());
        QVERIFY(project.isValid());
        // The data header's first 17 bytes, the kind tag, and byte 21 as the data file has it.
        QCOMPARE(project.header(), QByteArray("QUORVANE 20240826AABP "));
        QCOMPARE(project.testPointNames(), QStringList({"a", "b", "c", "x"}));
        QVERIFY(project.modelNames().isEmpty());
        QCOMPARE(project.block().text(ProjectInfoBlock::Checker), QStringLiteral("李四"));
        QFile f(path);
        QCOMPARE(f.size(), qint64(ProjectFile::kModelsOffset));

        // Now it exists: found, not created again.
        QVERIFY(ProjectLocator::projectFor(d + QStringLiteral("/a.abd"), block, &path, &created).ok());
        QVERIFY(!created);
        QCOMPARE(path, d + QStringLiteral("/K12.abp"));
    }

    void findsTheProjectBesideTheDataDirectory()
    {
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("site"));
        writeData(d + QStringLiteral("/T1.ACD"));
        QVERIFY(ProjectFile::createProjectFile(tmp.filePath(QStringLiteral("site.acp")),
            "QUORVANE V5.0A   AACP ", samplegen::SampleProject::defaultBlock())
                    .ok());
        QString path;
        bool created = true;
        QVERIFY(ProjectLocator::projectFor(d + QStringLiteral("/T1.ACD"), ProjectInfoBlock(), &path, &created)
                    .ok());
        QVERIFY(!created);
        QCOMPARE(path, tmp.filePath(QStringLiteral("site.acp")));
        // One inside the directory wins.
        QVERIFY(
            ProjectFile::createProjectFile(d + QStringLiteral("/site.acp"), QByteArray(), ProjectInfoBlock())
                .ok());
        QCOMPARE(
            ProjectLocator::existingProject(d + QStringLiteral("/T1.ACD")), d + QStringLiteral("/site.acp"));
    }

    void projectHeaderFromAShortDataHeader()
    {
        // A NUL before byte 17: the text, the tag and its space, a NUL, then the data header's
        // bytes (whatever they are, the text ends with the tag).
        QByteArray data("QUORVANE V5.0A\0XXXXXXX", 22);
        QCOMPARE(ProjectLocator::projectHeader(data, ProjectFile::Column),
            QByteArray("QUORVANE V5.0AAAGP \0XX", 22));
        QCOMPARE(ProjectLocator::projectHeader("QUORVANE V5.0A   AAGD ", ProjectFile::Column),
            QByteArray("QUORVANE V5.0A   AAGP "));
        // The instrument's own header has no space at byte 21.
        const QByteArray instrument("QuorvaneZEL-V5.1B\0\x01\x02\x03\x04", 22);
        QCOMPARE(ProjectLocator::projectHeader(instrument, ProjectFile::AnchorBolt),
            QByteArray("QuorvaneZEL-V5.1BAABP "));
        QCOMPARE(ProjectLocator::projectHeader(QByteArray(), ProjectFile::AnchorBolt),
            QByteArray("AABP \0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22));
        for (const QByteArray& h : {data, instrument})
            QVERIFY(ProjectFile::isValidHeader(ProjectLocator::projectHeader(h, ProjectFile::AnchorBolt)));
    }

    void refusals()
    {
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("many"));
        for (int i = 0; i < 513; ++i) {
            QFile f(d + QStringLiteral("/P%1.abd").arg(i));
            QDir().mkpath(d);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QString path;
        const FileResult r
            = ProjectLocator::projectFor(d + QStringLiteral("/P1.abd"), ProjectInfoBlock(), &path);
        QCOMPARE(r.code(), FileResult::TooManyDataFiles);
        QVERIFY(r.message().contains(QStringLiteral("513")));
        QVERIFY(!QFileInfo::exists(d + QStringLiteral("/many.abp")));

        // Exactly 512 fit. (The header comes from the chosen file; the others may be empty.)
        QFile::remove(d + QStringLiteral("/P512.abd"));
        writeData(d + QStringLiteral("/P1.abd"));
        QVERIFY(ProjectLocator::projectFor(d + QStringLiteral("/P1.abd"), ProjectInfoBlock(), &path).ok());
        ProjectFile project;
        QVERIFY(project.read(path).ok());
        QCOMPARE(project.testedNum(), 512);

        QCOMPARE(
            ProjectLocator::projectFor(tmp.filePath(QStringLiteral("x/gone.abd")), ProjectInfoBlock(), &path)
                .code(),
            FileResult::OpenFailed);
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("x/x.abp"))));
        QCOMPARE(ProjectLocator::projectFor(tmp.filePath(QStringLiteral("a.txt")), ProjectInfoBlock(), &path)
                     .code(),
            FileResult::UnknownSuffix);
    }

    // A disk that fills up while the new project is written (the file size limit of a child
    // process stands in for it, at every size up to the whole file) leaves no project and no
    // temporary file: the next open creates it afresh instead of taking a short file for an empty
    // project.
    void aFullDiskLeavesNothingBehind()
    {
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("K7"));
        writeData(d + QStringLiteral("/a.abd"));
        writeData(d + QStringLiteral("/b.abd"));
        const QString project = d + QStringLiteral("/K7.abp");
        for (const rlim_t limit : {rlim_t(0), rlim_t(4096), rlim_t(16384), rlim_t(21529)}) {
            const pid_t pid = fork();
            if (pid == 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit lim{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &lim);
                _exit(
                    ProjectLocator::projectFor(d + QStringLiteral("/a.abd"), ProjectInfoBlock(), nullptr).ok()
                        ? 0
                        : 1);
            }
            int status = 0;
            QCOMPARE(waitpid(pid, &status, 0), pid);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 1);
            QCOMPARE(QDir(d).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.abd", "b.abd"}));
        }
        bool created = false;
        QVERIFY(
            ProjectLocator::projectFor(d + QStringLiteral("/a.abd"), ProjectInfoBlock(), nullptr, &created)
                .ok());
        QVERIFY(created);
        QCOMPARE(QFileInfo(project).size(), qint64(21530));
    }

    // A dangling link planted as the new project's name: nothing is created where it points.
    void aLinkAsTheProjectNameIsRefused()
    {
        QTemporaryDir tmp;
        const QString d = tmp.filePath(QStringLiteral("K8"));
        writeData(d + QStringLiteral("/a.abd"));
        QVERIFY(QFile::link(tmp.filePath(QStringLiteral("outside.abp")), d + QStringLiteral("/K8.abp")));
        QString path;
        const FileResult r
            = ProjectLocator::projectFor(d + QStringLiteral("/a.abd"), ProjectInfoBlock(), &path);
        QCOMPARE(r.code(), FileResult::WriteFailed);
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("outside.abp"))));
        QVERIFY(QFileInfo(d + QStringLiteral("/K8.abp")).isSymLink());
    }
};

QTEST_GUILESS_MAIN(tst_ProjectLocator)
#include "tst_ProjectLocator.moc"
