// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// The few calls through which the management operations change files on disk. The operations take
// one by reference so that a test can hand in one that runs out of room after N bytes, or fails a
// flush, a rename or a copy (or ends the process there), and check that the site survives. Undoing a
// failed write (putting back bytes the file held, truncating what was appended, removing a copy)
// has calls of its own: it needs no new room on the disk, and a test can fail it on its own.
class ProjectIo {
public:
    virtual ~ProjectIo();

    // Writes all size bytes at the file's position; false when fewer went out.
    virtual bool write(QFileDevice& file, const char* data, qint64 size);
    // Asks the system to start writing the given range of the file to the disk now, without waiting
    // for it: a long write then overlaps with its own write-back, and the sync at the end has less
    // left to wait for. Only a hint; it makes nothing durable (sync does).
    virtual void startWriteBack(QFileDevice& file, qint64 from, qint64 size);
    // Pushes what was written to the disk itself (flush, then fdatasync/fsync).
    virtual bool sync(QFileDevice& file);
    // Puts the file `from` in place of `to` in one step, replacing it: at every moment `to` names
    // either the old or the new file. Then makes the change durable.
    virtual bool replace(const QString& from, const QString& to);
    // Gives from the name to, never replacing anything there (a link included), durably.
    virtual bool rename(const QString& from, const QString& to);
    // Copies from into a new file to (never over anything there), synced before it gets the name.
    virtual bool copy(const QString& from, const QString& to);

    // Undo steps, each checked and made durable before it says true.
    // Puts back bytes at offset that the file held before (seek, write, sync).
    virtual bool putBack(QFileDevice& file, qint64 offset, const QByteArray& bytes);
    // Cuts the file back to size (and syncs it).
    virtual bool truncate(QFileDevice& file, qint64 size);
    // Removes a file this operation made (a link itself, never what it points to), durably.
    virtual bool remove(const QString& path);

    // Bytes the file system of path still takes (-1 when it does not tell).
    virtual qint64 freeBytes(const QString& path);

    // The real file system.
    static ProjectIo& system();
};
