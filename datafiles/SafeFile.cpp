// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Looks at the name itself and follows no link in its last part, so a link whose target is gone
// still counts as existing. Any lstat failure, not just a missing file, gives false.
bool lstatOf(const QString& path, struct stat& st)
{
    return ::lstat(native(path).constData(), &st) == 0;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        // write may take fewer bytes than offered, so the loop resumes where it stopped: 2.5 MiB
        // needs at least three calls.
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

bool SafeFile::exists(const QString& path)
{
    struct stat st;
    return lstatOf(path, st);
}

bool SafeFile::isLink(const QString& path)
{
    struct stat st;
    return lstatOf(path, st) && S_ISLNK(st.st_mode);
}

bool SafeFile::isRegularFile(const QString& path)
{
    struct stat st;
    return lstatOf(path, st) && S_ISREG(st.st_mode);
}

bool SafeFile::isDir(const QString& path)
{
    struct stat st;
    return lstatOf(path, st) && S_ISDIR(st.st_mode);
}

// The mode bits are tested as well because access() lets root write whatever they say. They are
// the link's own bits if path is a link, so folderTakesProject resolves the path first.
bool SafeFile::isWritable(const QString& path)
{
    struct stat st;
    return lstatOf(path, st) && (st.st_mode & 0222) != 0 && ::access(native(path).constData(), W_OK) == 0;
}

qint64 SafeFile::freeBytes(const QString& path)
{
    struct statvfs fs;
    // -1 means unknown, which includes file systems that report no blocks at all.
    if (::statvfs(native(path).constData(), &fs) != 0 || fs.f_blocks == 0)
        return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

bool SafeFile::nameTooLong(const QString& folder, const QString& name)
{
    const long max = ::pathconf(native(folder).constData(), _PC_NAME_MAX);
    // The limit counts encoded bytes, not characters: in UTF-8, 86 Chinese characters make 258
    // bytes and exceed 255.
    return native(name).size() > (max > 0 ? max : 255);
}

// Makes a rename or removal in the folder last through a crash; a failure here is not reported.
void SafeFile::syncFolder(const QString& folder)
{
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool SafeFile::renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray f = native(from), t = native(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) != 0) {
        // Other errors, such as EEXIST when the target is there, are final; only a missing flag or
        // system call leads to the fallback.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system without the flag: a hard link never replaces either.
        if (::link(f.constData(), t.constData()) != 0)
            return false;
        ::unlink(f.constData());
    }
    syncFolder(QFileInfo(to).absolutePath());
    if (QFileInfo(from).absolutePath() != QFileInfo(to).absolutePath())
        syncFolder(QFileInfo(from).absolutePath());
    return true;
}

int SafeFile::createNew(const QString& path)
{
    // O_EXCL fails on a name already taken, even by a link; the umask narrows 0666.
    return ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool SafeFile::writeWhole(const QString& path, const QByteArray& bytes, bool replace)
{
    const QString part = partPath(path);
    ::unlink(native(part).constData()); // one left by a run cut short (a link goes, not its target)
    const int fd = createNew(part);
    if (fd < 0)
        return false;
    // A file replaced keeps its mode (and, where we may, its owner): the new one takes its place.
    struct stat old;
    if (replace && lstatOf(path, old) && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
        if (::geteuid() == 0)
            (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = writeAll(fd, bytes.constData(), bytes.size()) && ::fdatasync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        if (replace) {
            // rename would put the new file in place of the link itself, so a link is refused.
            ok = !isLink(path) && std::rename(native(part).constData(), native(path).constData()) == 0;
            if (ok)
                syncFolder(QFileInfo(path).absolutePath());
        } else {
            ok = renameNoReplace(part, path);
        }
    }
    if (!ok) {
        // unlink may change errno, and the caller should still find the earlier failure's.
        const int saved = errno;
        ::unlink(native(part).constData());
        errno = saved;
    }
    return ok;
}

bool SafeFile::removeDurably(const QString& path)
{
    // A file already gone counts as removed.
    if (::unlink(native(path).constData()) != 0)
        return errno == ENOENT;
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool SafeFile::copyNew(const QString& from, const QString& to)
{
    // Only spares a useless copy; a target that appears meanwhile is caught by renameNoReplace at
    // the end.
    if (exists(to))
        return false;
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const QString part = partPath(to);
    ::unlink(native(part).constData());
    const int out = createNew(part);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        // End of input (n is 0) leaves the loop with ok still true; a read error or failed write
        // leaves it false.
        if (n <= 0 || !(ok = writeAll(out, buf, n)))
            break;
    }
    ::close(in);
    ok = ok && ::fdatasync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ok = ok && renameNoReplace(part, to);
    if (!ok)
        ::unlink(native(part).constData());
    return ok;
}
