// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/DataFileTestNo.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TestDataFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

// Reads, replaces and restores the test number field in a data file's header. setName takes the
// field's width from the layout, compares the padded name with the bytes on disk, and writes and
// syncs only when they differ. The old bytes it hands out are what putBack later writes at the
// same offset.
bool DataFileTestNo::openForWriting(QFile& file, const QString& path)
{
    // Without O_CREAT a missing file fails here instead of being created.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // QFile owns the descriptor only once this open succeeds; until then it must be closed by
    // hand.
    if (!file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

int DataFileTestNo::width(QFile& data)
{
    if (!data.seek(0))
        return TestDataFile::kOldLayout.testNoSize;
    return TestDataFile::isNewLayout(data.read(TestDataFile::kHeaderSize))
        ? ProjectFile::kMaxEntryNameBytes
        : TestDataFile::kOldLayout.testNoSize;
}

QByteArray DataFileTestNo::field(const QString& name, int width)
{
    // Zero-filled, so a shorter name leaves NULs behind it; width may not exceed this buffer.
    char bytes[ProjectFile::kMaxEntryNameBytes + 1] = {};
    toGb18030(name, bytes, width);
    return QByteArray(bytes, width);
}

static QByteArray readField(QFile& data, int width)
{
    // The test number starts at 72 in both layouts.
    const QByteArray now = data.seek(TestDataFile::kNewLayout.testNoOffset) ? data.read(width) : QByteArray();
    // A short read counts as failure, while a field of NULs is still a non-empty array.
    return now.size() == width ? now : QByteArray();
}

bool DataFileTestNo::current(const QString& path, QByteArray* field)
{
    QFile data;
    if (!openForWriting(data, path))
        return false;
    *field = readField(data, width(data));
    return !field->isEmpty();
}

bool DataFileTestNo::setName(
    ProjectIo& io, const QString& path, const QString& name, QByteArray* before, bool* written)
{
    if (written)
        *written = false;
    QFile data;
    if (!openForWriting(data, path))
        return false;
    const int w = width(data);
    const QByteArray want = field(name, w);
    const QByteArray now = readField(data, w);
    if (now.isEmpty())
        return false;
    if (before)
        *before = now;
    if (now == want)
        return true;
    // On failure some bytes may already be written: before is filled by then, though written stays
    // false.
    if (!data.seek(TestDataFile::kNewLayout.testNoOffset) || !io.write(data, want.constData(), w)
        || !io.sync(data))
        return false;
    if (written)
        *written = true;
    return true;
}

bool DataFileTestNo::putBack(ProjectIo& io, const QString& path, const QByteArray& before)
{
    QFile data;
    return openForWriting(data, path) && io.putBack(data, TestDataFile::kNewLayout.testNoOffset, before);
}
