// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/OfficeFile.h"

#include "project/ProjectIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryFile>

namespace officefile {

namespace {

QString templateBeside(const QString& target)
{
    const QFileInfo info(target);
    // Hidden, and with a suffix no office program claims, so that a crash leaves nothing that
    // looks like the document.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.part");
}

bool refuseFolder(const QString& target, QString* error)
{
    if (QFileInfo(target).isDir()) {
        *error = QObject::tr("“%1”是一个文件夹，不能保存为文件。").arg(QDir::toNativeSeparators(target));
        return true;
    }
    return false;
}

// A temporary file is private (0600); the document gets the permissions of the one it replaces,
// or those of an ordinary new file.
void giveDocumentPermissions(const QString& temporary, const QString& target)
{
    const QFileInfo old(target);
    QFile::setPermissions(temporary,
        old.exists() ? old.permissions()
                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther);
}

} // namespace

QString unchangedNote(const QString& target)
{
    return QObject::tr("“%1”保持原样。").arg(QDir::toNativeSeparators(target));
}

bool writeReplacing(ProjectIo& io, const QString& target, const QByteArray& bytes, QString* error)
{
    if (refuseFolder(target, error))
        return false;
    QTemporaryFile file(templateBeside(target));
    if (!file.open()) {
        *error = QObject::tr("无法在文件夹“%1”中写入文件（%2）。")
                     .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), file.errorString());
        return false;
    }
    if (!io.write(file, bytes.constData(), bytes.size()) || !io.sync(file)) {
        *error = QObject::tr("写入文件失败（磁盘已满或不可写）。");
        return false; // the temporary file goes with `file`
    }
    file.close();
    giveDocumentPermissions(file.fileName(), target);
    if (!io.replace(file.fileName(), target)) {
        *error = QObject::tr("无法以“%1”的名字保存文件。").arg(QDir::toNativeSeparators(target));
        return false;
    }
    file.setAutoRemove(false); // it is the document now
    return true;
}

QString reserveBeside(const QString& target, QString* error)
{
    if (refuseFolder(target, error))
        return QString();
    QTemporaryFile file(templateBeside(target));
    if (!file.open()) {
        *error = QObject::tr("无法在文件夹“%1”中写入文件（%2）。")
                     .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), file.errorString());
        return QString();
    }
    file.setAutoRemove(false);
    return file.fileName();
}

bool commit(ProjectIo& io, const QString& temporary, const QString& target, QString* error)
{
    QFile file(temporary);
    bool ok = file.open(QIODevice::ReadWrite) && io.sync(file);
    file.close();
    if (!ok)
        *error = QObject::tr("写入文件失败（磁盘已满或不可写）。");
    else if (giveDocumentPermissions(temporary, target), !(ok = io.replace(temporary, target)))
        *error = QObject::tr("无法以“%1”的名字保存文件。").arg(QDir::toNativeSeparators(target));
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

} // namespace officefile
