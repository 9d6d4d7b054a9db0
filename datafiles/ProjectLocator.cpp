// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ProjectLocator.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectLock.h"
#include "datafiles/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <cstring>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectLocator", text);
}

// A folder marked read-only (no write bit) is left alone even by root, who could write there: the
// user who made it so means it. (A folder that is not there passes: the data file in it cannot be
// read, which says more.)
FileResult folderTakesProject(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        return FileResult();
    if (!SafeFile::isWritable(QFileInfo(folder).canonicalFilePath()))
        return FileResult::failure(
            FileResult::WriteFailed, tr("文件夹%1是只读的，未创建工程文件！").arg(folder));
    return FileResult();
}

} // namespace

QString ProjectLocator::newProjectPath(const QString& dataFile)
{
    const QFileInfo info(dataFile);
    const ProjectFile::Kind kind = ProjectFile::kindFromSuffix(info.suffix());
    if (kind == ProjectFile::UnknownKind)
        return QString();
    const QString dir = info.absolutePath();
    return dir + QLatin1Char('/') + QFileInfo(dir).fileName() + ProjectFile::projectSuffix(kind);
}

QString ProjectLocator::existingProject(const QString& dataFile)
{
    const QString inDir = newProjectPath(dataFile);
    if (inDir.isEmpty())
        return QString();
    if (QFileInfo::exists(inDir))
        return inDir;
    const QFileInfo info(dataFile);
    const QString dir = info.absolutePath();
    const QString besideDir = dir.left(dir.lastIndexOf(QLatin1Char('/'))) + QLatin1Char('/')
        + QFileInfo(dir).fileName() + ProjectFile::projectSuffix(ProjectFile::kindFromSuffix(info.suffix()));
    if (QFileInfo::exists(besideDir))
        return besideDir;
    return QString();
}

QByteArray ProjectLocator::projectHeader(const QByteArray& dataHeader, ProjectFile::Kind kind)
{
    QByteArray header = dataHeader.left(ProjectFile::kHeaderSize);
    header.append(QByteArray(ProjectFile::kHeaderSize - header.size(), '\0'));
    // The reader takes the last four characters of the text: the tag must be followed by a space
    // and the end of the text, whatever the data header holds behind its own text.
    QByteArray start = fieldBytes(header.constData(), 17) + ProjectFile::kindTag(kind) + ' ';
    if (start.size() < ProjectFile::kHeaderSize)
        start += '\0';
    std::memcpy(header.data(), start.constData(), size_t(start.size()));
    return header;
}

FileResult ProjectLocator::createFromDataDirectory(
    const QString& dataFile, const ProjectInfoBlock& block, QString* projectPath)
{
    const QFileInfo info(dataFile);
    const ProjectFile::Kind kind = ProjectFile::kindFromSuffix(info.suffix());
    if (kind == ProjectFile::UnknownKind)
        return FileResult::failure(
            FileResult::UnknownSuffix, tr("%1不是锚杆、锚索或立柱数据文件！").arg(info.fileName()));
    QFile data(dataFile);
    if (!data.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed, tr("文件打开失败！"));

    const QString path = newProjectPath(dataFile);
    if (projectPath)
        *projectPath = path;
    const FileResult writable = folderTakesProject(info.absolutePath());
    if (!writable)
        return writable;
    QDir dir(info.absolutePath());
    const QStringList files
        = dir.entryList({QLatin1Char('*') + ProjectFile::dataSuffix(kind)}, QDir::Files, QDir::Name);
    // The table has 512 entries; more files cannot be listed, and a project that silently drops
    // some of them would be worse than none.
    if (files.size() > kMaxTestPoints)
        return FileResult::failure(FileResult::TooManyDataFiles,
            tr("数据文件%1个，超过了工程文件的%2个测点！").arg(files.size()).arg(kMaxTestPoints));

    const QByteArray header = ProjectLocator::projectHeader(data.read(ProjectFile::kHeaderSize), kind);
    data.close();

    QVector<TestPointEntry> entries;
    for (const QString& f : files)
        entries.append(ProjectFile::makeEntry(QFileInfo(f).baseName()));
    const QByteArray bytes = ProjectFile::projectBytes(header, block, files.size(), entries.constData());
    // Written whole under a temporary name and renamed into place without replacing anything: a
    // full disk leaves no project behind, and a link planted as the project's name is refused.
    if (SafeFile::isLink(path))
        return FileResult::failure(FileResult::WriteFailed, tr("%1是符号链接，未创建工程文件！").arg(path));
    if (bytes.isEmpty() || !SafeFile::writeWhole(path, bytes, false))
        return FileResult::failure(FileResult::WriteFailed, tr("无法写入工程文件%1！").arg(path));
    // Said created only once it reads back as the project it is meant to be; one that does not is
    // ours, made just now, and goes again.
    ProjectFile back;
    if (!back.read(path) || !back.isValid() || back.testedNum() != files.size()) {
        SafeFile::removeDurably(path);
        return FileResult::failure(
            FileResult::WriteFailed, tr("新建的工程文件%1无法读回，已删除，未创建工程文件！").arg(path));
    }
    return FileResult();
}

FileResult ProjectLocator::projectFor(
    const QString& dataFile, const ProjectInfoBlock& block, QString* projectPath, bool* created)
{
    if (created)
        *created = false;
    if (ProjectFile::kindFromSuffix(QFileInfo(dataFile).suffix()) == ProjectFile::UnknownKind)
        return FileResult::failure(FileResult::UnknownSuffix,
            tr("%1不是锚杆、锚索或立柱数据文件！").arg(QFileInfo(dataFile).fileName()));
    QString existing = existingProject(dataFile);
    if (!existing.isEmpty()) {
        if (projectPath)
            *projectPath = existing;
        return FileResult();
    }
    // Before the lock, whose file would be made in the folder too.
    const FileResult writable = folderTakesProject(QFileInfo(dataFile).absolutePath());
    if (!writable)
        return writable;
    // Two programs opening the same folder at once: the second finds what the first made.
    const ProjectLock lock(newProjectPath(dataFile));
    if (lock.isBusy())
        return FileResult::failure(FileResult::WriteFailed, lock.problem());
    existing = existingProject(dataFile);
    if (!existing.isEmpty()) {
        if (projectPath)
            *projectPath = existing;
        return FileResult();
    }
    const FileResult result = createFromDataDirectory(dataFile, block, projectPath);
    if (result.ok() && created)
        *created = true;
    return result;
}
