// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The exclusive right to change one project and its data files, held for a whole operation by
// every writer (the window and halvix-cli alike): an flock on "<project>.lock" beside the project.
// The lock lives on a file of its own because a compaction renames a new file over the project: a
// lock on the project's own inode would not keep out a writer that opened the old one. The kernel
// lets go of it when the process ends, however it ends; the file is removed on release.
//
// A second lock on the same project on the same thread (an operation that calls another) shares
// the first; another thread of the same program waits for it as another program would, and a wait
// for one project never holds up the locks of others. In a folder where no lock file can be made, the project
// file itself is locked: nothing can rename a new file over it there.
class ProjectLock {
public:
    // Waits up to waitMs for the lock (another writer may hold it for the length of one
    // operation).
    explicit ProjectLock(const QString& projectPath, int waitMs = kDefaultWaitMs);
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    bool isLocked() const { return m_locked; }
    // Why it is not held: another program holds it (busy) or the lock file cannot be used.
    bool isBusy() const { return m_busy; }
    QString problem() const { return m_problem; }

    static QString lockPath(const QString& projectPath) { return projectPath + QStringLiteral(".lock"); }
    // "工程文件正被另一程序修改" and what it means for the operation.
    static QString busyMessage();

    static constexpr int kDefaultWaitMs = 3000;

private:
    QString m_key;
    bool m_locked = false;
    bool m_busy = false;
    QString m_problem;
};
