// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ProjectLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Held {
    int fd = -1;
    int count = 0;
    bool ownFile = false; // the lock file is ours to remove on release
    Qt::HANDLE owner = nullptr; // the thread that holds it
};

// Guards the registry only: it is never held while waiting, so that a wait for one project does
// not hold up the locks of others, nor the release that the waiter is waiting for.
QMutex& registryMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, Held>& registry()
{
    static QHash<QString, Held> held;
    return held;
}

// One try: the descriptor of a locked file, -1 when another holds it (busy) or on an error, -2 when
// there is nothing to lock (no project, and no lock file can be made).
int tryOnce(const QByteArray& lockFile, const QByteArray& project, bool& ownFile, bool& busy, int& error)
{
    busy = false;
    ownFile = true;
    // Read access is all flock needs: a lock file another user made (0644) serves this one too.
    int fd = ::open(lockFile.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(lockFile.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            ownFile = false;
            fd = ::open(project.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            // No lock file can be made and there is no project: nothing to keep others from, and
            // nothing can be created here either.
            if (fd < 0 && errno == ENOENT) {
                error = 0;
                return -2;
            }
        }
    }
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        busy = errno == EWOULDBLOCK || errno == EINTR;
        ::close(fd);
        return -1;
    }
    if (ownFile) {
        // The holder before us may have removed the file after we opened it: a lock on a file that
        // no longer has the name excludes nobody.
        struct stat mine, named;
        if (::fstat(fd, &mine) != 0 || ::lstat(lockFile.constData(), &named) != 0
            || mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
            ::close(fd);
            busy = true;
            error = EAGAIN;
            return -1;
        }
    }
    return fd;
}

} // namespace

QString ProjectLock::busyMessage()
{
    return QCoreApplication::translate("ProjectLock", "工程文件正被另一程序修改，未做任何更改！请稍后再试。");
}

ProjectLock::ProjectLock(const QString& projectPath, int waitMs)
    : m_key(QFileInfo(projectPath).absoluteFilePath())
{
    const QByteArray lockFile = QFile::encodeName(lockPath(m_key));
    const QByteArray project = QFile::encodeName(m_key);
    const Qt::HANDLE self = QThread::currentThreadId();
    QElapsedTimer t;
    t.start();
    for (;;) {
        {
            QMutexLocker guard(&registryMutex());
            auto it = registry().find(m_key);
            if (it != registry().end() && it->owner == self) {
                // An operation that calls another on the same thread shares the lock.
                ++it->count;
                m_locked = true;
                return;
            }
            // Another thread of this program holds it: wait as for another program. Otherwise one
            // non-blocking try, under the mutex, so that two threads never both think they hold it.
            if (it == registry().end()) {
                bool ownFile = false, busy = false;
                int error = 0;
                const int fd = tryOnce(lockFile, project, ownFile, busy, error);
                if (fd >= 0 || fd == -2) {
                    registry().insert(m_key, Held{fd, 1, ownFile, self});
                    m_locked = true;
                    return;
                }
                if (!busy) {
                    if (error == ENOENT && !QFileInfo(m_key).absoluteDir().exists()) {
                        // Nothing to lock in a folder that is not there; whatever follows fails on
                        // its own.
                        m_problem = QCoreApplication::translate("ProjectLock", "文件夹不存在：%1")
                                        .arg(QFileInfo(m_key).absolutePath());
                        return;
                    }
                    m_problem = error == ELOOP
                        ? QCoreApplication::translate("ProjectLock", "锁文件%1是符号链接，未做任何更改！")
                              .arg(lockPath(m_key))
                        : QCoreApplication::translate("ProjectLock", "无法锁定工程文件（%1），未做任何更改！")
                              .arg(QString::fromLocal8Bit(strerror(error)));
                    return;
                }
            }
        }
        if (t.elapsed() >= waitMs) {
            m_busy = true;
            m_problem = busyMessage();
            return;
        }
        QThread::msleep(10);
    }
}

ProjectLock::~ProjectLock()
{
    if (!m_locked)
        return;
    QMutexLocker guard(&registryMutex());
    auto it = registry().find(m_key);
    if (it == registry().end() || --it->count > 0)
        return;
    // Removed while still held, so that no one can lock the old file after we let go and think
    // he holds the lock (the next one checks that the file he locked still has the name).
    if (it->ownFile)
        ::unlink(QFile::encodeName(lockPath(m_key)).constData());
    if (it->fd >= 0)
        ::close(it->fd);
    registry().erase(it);
}
