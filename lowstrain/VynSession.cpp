// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynSession.h"

#include "datafiles/SafeFile.h"
#include "lowstrain/VynFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VynSession", text);
}

} // namespace

QString VynSession::projectPathFor(const QString& dataFile)
{
    const QFileInfo info(dataFile);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".vyp");
}

QByteArray VynSession::projectBytes(const QByteArray& dataHead)
{
    QByteArray out = dataHead.left(kProjectCopiedBytes);
    out.append(QByteArray(kProjectFileSize - out.size(), '\0'));
    return out;
}

FileResult VynSession::writeProjectFile(const QString& dataFile, QString* projectPath)
{
    QFile data(dataFile);
    if (!data.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed, tr("文件打开失败，请重试！"));
    const QByteArray head = data.read(kProjectCopiedBytes);
    data.close();

    const QString path = projectPathFor(dataFile);
    const QByteArray bytes = projectBytes(head);
    // A .vyp marked read-only is not replaced, by root neither: whoever made it so means it. One
    // that already holds these bytes needs no writing.
    if (SafeFile::isRegularFile(path) && !SafeFile::isWritable(path)) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly) || old.read(bytes.size() + 1) != bytes)
            return FileResult::failure(FileResult::WriteFailed,
                tr("低应变工程文件 %1 是只读的，未做任何更改。").arg(QDir::toNativeSeparators(path)));
        if (projectPath)
            *projectPath = path;
        return FileResult();
    }
    // Through "<name>.part" renamed over the old file; a link of that name is not followed.
    if (!SafeFile::writeWhole(path, bytes, true)) {
        const int error = errno;
        const QString reason = SafeFile::isLink(path) ? tr("该名称是一个符号链接")
                                                      : QString::fromLocal8Bit(std::strerror(error));
        return FileResult::failure(FileResult::WriteFailed,
            tr("无法写入低应变工程文件 %1（%2）。").arg(QDir::toNativeSeparators(path), reason));
    }
    if (projectPath)
        *projectPath = path;
    return FileResult();
}

QStringList VynSession::listDataFiles(const QString& folder)
{
    QStringList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (entry.suffix().compare(QLatin1String("vyn"), Qt::CaseInsensitive) == 0)
            out << entry.fileName();
    return out;
}

FileResult VynSession::openDataFile(const QString& path)
{
    QString project;
    const FileResult written = writeProjectFile(path, &project);
    if (!written)
        return written;
    m_strProjectFile = project;
    m_strFolder = QFileInfo(project).absolutePath();
    m_fileNames = listDataFiles(m_strFolder);
    clearCurrent();
    return FileResult();
}

FileResult VynSession::openProjectFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed, tr("文件打开失败，请重试！"));
    file.close();
    m_strProjectFile = QFileInfo(path).absoluteFilePath();
    m_strFolder = QFileInfo(path).absolutePath();
    m_fileNames = listDataFiles(m_strFolder);
    clearCurrent();
    return FileResult();
}

FileResult VynSession::selectFile(const QString& fileName)
{
    VynFile file;
    const FileResult result = fileName.isEmpty()
        ? FileResult::failure(FileResult::OpenFailed, tr("文件打开失败，请重试！"))
        : file.read(m_strFolder + QLatin1Char('/') + fileName);
    if (!result) {
        clearCurrent();
        return result;
    }
    m_strCurrentFile = fileName;
    m_header = file.header();
    m_records = file.records();
    m_bHeaderComplete = file.isHeaderComplete();
    m_nFileSize = file.fileSize();
    return result;
}

void VynSession::clearCurrent()
{
    m_strCurrentFile.clear();
    m_header = VynHeader();
    m_records.clear();
    m_bHeaderComplete = false;
    m_nFileSize = 0;
}

void VynSession::close()
{
    m_strProjectFile.clear();
    m_strFolder.clear();
    m_fileNames.clear();
    clearCurrent();
}
