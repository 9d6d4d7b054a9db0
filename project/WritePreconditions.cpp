// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/WritePreconditions.h"

#include "datafiles/ProjectLock.h"
#include "datafiles/SafeFile.h"

#include <QCoreApplication>

// Checks, without changing anything, whether a project file, folder or data file can be written
// and whether the disk has room. Each check returns at its first refusal, so the order of the
// tests decides which reason the user sees.
static QString tr(const char* text)
{
    return QCoreApplication::translate("WritePreconditions", text);
}

// Only for a lock that was not obtained: its state picks the code, its own text is the message.
ManagementResult WritePreconditions::lockFailed(const ProjectLock& lock)
{
    return ManagementResult(lock.isBusy() ? ManagementResult::Busy : ManagementResult::OpenFailed,
        ManagementResult::Warning, lock.problem());
}

ManagementResult WritePreconditions::project(const QString& path)
{
    if (SafeFile::isLink(path))
        return ManagementResult(ManagementResult::UnsafeLink, ManagementResult::Warning,
            tr("工程文件%1是符号链接，不能写入，未做任何更改！").arg(path));
    // Also the answer for a missing file.
    if (!SafeFile::isRegularFile(path))
        return ManagementResult(
            ManagementResult::OpenFailed, ManagementResult::Silent, tr("打开工程文件失败：%1").arg(path));
    if (!SafeFile::isWritable(path))
        return ManagementResult(ManagementResult::ReadOnly, ManagementResult::Warning,
            tr("工程文件%1是只读的，未做任何更改！").arg(path));
    return ManagementResult::success();
}

// A missing folder, or a file in its place, gets the same refusal as one without write permission.
ManagementResult WritePreconditions::folder(const QString& dir)
{
    if (SafeFile::isLink(dir))
        return ManagementResult(ManagementResult::UnsafeLink, ManagementResult::Warning,
            tr("文件夹%1是符号链接，不能写入，未做任何更改！").arg(dir));
    if (!SafeFile::isDir(dir) || !SafeFile::isWritable(dir))
        return ManagementResult(ManagementResult::ReadOnly, ManagementResult::Warning,
            tr("文件夹%1不可写，未做任何更改！").arg(dir));
    return ManagementResult::success();
}

// The link test comes first so that a link is named as the reason.
ManagementResult WritePreconditions::dataFile(const QString& path)
{
    if (SafeFile::isLink(path))
        return ManagementResult(ManagementResult::UnsafeLink, ManagementResult::Warning,
            tr("数据文件%1是符号链接，不能写入，未做任何更改！").arg(path));
    if (!SafeFile::isRegularFile(path))
        return ManagementResult(ManagementResult::DataFileFailed, ManagementResult::Critical,
            tr("打开数据文件失败：%1").arg(path));
    if (!SafeFile::isWritable(path))
        return ManagementResult(ManagementResult::ReadOnly, ManagementResult::Warning,
            tr("数据文件%1是只读的，未做任何更改！").arg(path));
    return ManagementResult::success();
}

ManagementResult WritePreconditions::room(const QString& dir, qint64 bytes)
{
    const qint64 free = SafeFile::freeBytes(dir);
    // A negative value means the free space is unknown and passes. For 1000 bytes, 1000 free is
    // enough and 999 is refused.
    if (free >= 0 && free < bytes)
        return ManagementResult(ManagementResult::NoRoom, ManagementResult::Critical,
            tr("磁盘空间不足：需要%1字节，只剩%2字节，未做任何更改！").arg(bytes).arg(free));
    return ManagementResult::success();
}
