// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectIo.h"

#include "datafiles/SafeFile.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

// Carries out file changes through Qt, the operating system and SafeFile. A caller building a new
// file writes it, may start write-back early, syncs it and only then replaces the old one, so the
// name never points to data still on its way to the disk. The object holds no state of its own.
ProjectIo::~ProjectIo() = default;

bool ProjectIo::write(QFileDevice& file, const char* data, qint64 size)
{
    return file.write(data, size) == size;
}

void ProjectIo::startWriteBack(QFileDevice& file, qint64 from, qint64 size)
{
#ifdef Q_OS_LINUX
    const int fd = file.handle();
    // A size of 0 would mean "to the end of the file" to sync_file_range, not "nothing".
    if (fd >= 0 && size > 0)
        ::sync_file_range(fd, from, size, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file)
    Q_UNUSED(from)
    Q_UNUSED(size)
#endif
}

bool ProjectIo::sync(QFileDevice& file)
{
    // Qt's own buffer has to reach the system first, because the descriptor sync below covers only
    // what the kernel already holds.
    if (!file.flush())
        return false;
    const int fd = file.handle();
    if (fd < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#elif defined(Q_OS_LINUX)
    // fdatasync leaves out metadata such as timestamps but still writes a changed file size, so
    // appended data can be read back.
    return ::fdatasync(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

bool ProjectIo::replace(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    // The temporary strings behind utf16() live until the whole expression ends, so both pointers
    // stay valid during the call.
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
               reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        != 0;
#else
    // QFile::rename refuses an existing target and falls back to copying; rename(2) replaces it
    // atomically.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // The rename itself lives in the directory: sync it too, or a power cut may bring the old name
    // back. A failure here is not worth undoing the rename for.
    const int dir = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
#endif
}

bool ProjectIo::rename(const QString& from, const QString& to)
{
    return SafeFile::renameNoReplace(from, to);
}

bool ProjectIo::copy(const QString& from, const QString& to)
{
    return SafeFile::copyNew(from, to);
}

bool ProjectIo::putBack(QFileDevice& file, qint64 offset, const QByteArray& bytes)
{
    // The qualified call bypasses an overridden sync, so a subclass that makes sync fail does not
    // make the undo fail with it.
    return file.isOpen() && file.seek(offset) && file.write(bytes) == bytes.size() && ProjectIo::sync(file);
}

bool ProjectIo::truncate(QFileDevice& file, qint64 size)
{
    return file.isOpen() && file.resize(size) && ProjectIo::sync(file);
}

bool ProjectIo::remove(const QString& path)
{
    return SafeFile::removeDurably(path);
}

qint64 ProjectIo::freeBytes(const QString& path)
{
    return SafeFile::freeBytes(path);
}

ProjectIo& ProjectIo::system()
{
    // Built on first use, which C++ makes thread-safe, and shared by all callers that take the
    // default.
    static ProjectIo io;
    return io;
}
