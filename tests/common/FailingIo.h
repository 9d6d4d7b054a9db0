// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectIo.h"

#include <QFileDevice>

// A disk that takes `budget` more bytes and then is full: the write that crosses the budget puts
// out what fits and fails, as write(2) does on a full disk. It can also fail the sync or the final
// rename.
class FailingIo : public ProjectIo {
public:
    explicit FailingIo(qint64 budget, bool failSync = false, bool failReplace = false)
        : m_budget(budget)
        , m_failSync(failSync)
        , m_failReplace(failReplace)
    {
    }
    // The renames (never replacing) and copies of files fail from the n-th on (1 = the first).
    void failRenamesFrom(int n) { m_failRenameFrom = n; }
    void failCopies() { m_failCopy = true; }
    // Every undo step (putting bytes back, truncating, removing a copy) fails too, as on a disk that
    // gave up.
    void failUndo() { m_failUndo = true; }
    bool putBack(QFileDevice& file, qint64 offset, const QByteArray& bytes) override
    {
        return !m_failUndo && ProjectIo::putBack(file, offset, bytes);
    }
    bool truncate(QFileDevice& file, qint64 size) override
    {
        return !m_failUndo && ProjectIo::truncate(file, size);
    }
    bool remove(const QString& path) override { return !m_failUndo && ProjectIo::remove(path); }
    // The file system tells how much room is left: the budget.
    void tellRoom() { m_tellRoom = true; }
    qint64 freeBytes(const QString& path) override
    {
        return m_tellRoom ? m_budget : ProjectIo::freeBytes(path);
    }

    bool write(QFileDevice& file, const char* data, qint64 size) override
    {
        const qint64 n = qMin(size, m_budget);
        m_budget -= n;
        if (n > 0 && file.write(data, n) != n)
            return false;
        return n == size;
    }
    // The syncs fail from the n-th on (1 = the first), after the writes before them went out.
    void failSyncsFrom(int n) { m_failSyncFrom = n; }
    bool sync(QFileDevice& file) override
    {
        return !m_failSync && (m_failSyncFrom <= 0 || ++m_syncs < m_failSyncFrom) && ProjectIo::sync(file);
    }
    bool replace(const QString& from, const QString& to) override
    {
        return !m_failReplace && ProjectIo::replace(from, to);
    }

    bool rename(const QString& from, const QString& to) override
    {
        return (m_failRenameFrom <= 0 || ++m_renames < m_failRenameFrom) && ProjectIo::rename(from, to);
    }
    bool copy(const QString& from, const QString& to) override
    {
        return !m_failCopy && ProjectIo::copy(from, to);
    }

private:
    int m_failRenameFrom = 0;
    bool m_failUndo = false;
    int m_failSyncFrom = 0;
    int m_syncs = 0;
    int m_renames = 0;
    bool m_failCopy = false;
    bool m_tellRoom = false;
    qint64 m_budget;
    bool m_failSync;
    bool m_failReplace;
};
