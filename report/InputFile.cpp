// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/InputFile.h"

#include <QDir>
#include <QFile>
#include <QObject>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inputfile {

// Opens a file for reading through a POSIX descriptor, tests what that descriptor refers to, and
// only then hands it to the caller's QFile. Testing the descriptor instead of the path means that
// the file tested is the file read, even if the name is given to another one meanwhile. Until
// QFile has taken the descriptor over, each failure closes it here; afterwards QFile does.
bool open(const QString& path, qint64 maxBytes, QFile& file, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = QObject::tr("无法打开文件“%1”：%2").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st;
    QString problem;
    if (::fstat(fd, &st) != 0)
        problem
            = QObject::tr("无法读取文件“%1”：%2").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
    else if (!S_ISREG(st.st_mode))
        problem = QObject::tr("“%1”不是普通文件，不能读取。").arg(shown);
    else if (st.st_size > maxBytes)
        problem = QObject::tr("文件“%1”过大（%2字节，最多%3字节）。")
                      .arg(shown)
                      .arg(qint64(st.st_size))
                      .arg(maxBytes);
    // Still empty only when all three tests passed; a file of exactly maxBytes does pass.
    if (!problem.isEmpty()) {
        ::close(fd);
        *error = problem;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = QObject::tr("无法打开文件“%1”：%2").arg(shown, file.errorString());
        return false;
    }
    return true;
}

} // namespace inputfile
