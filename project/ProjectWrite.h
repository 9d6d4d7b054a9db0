// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ProjectLock.h"
#include "project/ManagementResult.h"
#include "project/ProjectIo.h"
#include "project/ProjectTable.h"

#include <QFile>
#include <QIODevice>
#include <QString>

// The opening that every writer of a project makes before its first change, in one place:
// - the project's lock (ProjectLock), held until this object goes;
// - an operation a program cut short, finished or taken back (ProjectRecovery), whose notes go
//   into the writer's own result;
// - the project file checked (WritePreconditions: a regular file, no link, writable);
// - the table read under the lock, so that the writer never works on an old copy.
class ProjectWrite {
public:
    ProjectWrite(const QString& projectPath, ProjectIo& io);
    ProjectWrite(const ProjectWrite&) = delete;
    ProjectWrite& operator=(const ProjectWrite&) = delete;

    // Ok, or why the writer must not start (busy, an operation cut short that cannot be finished,
    // a project the writers refuse). mode: how file() stays open after the table is read (ReadOnly
    // closes it again; ProjectTable::updateMode() keeps it open for changes in place).
    ManagementResult begin(QIODevice::OpenMode mode = QIODevice::ReadOnly);

    ProjectTable& table() { return m_table; }
    QFile& file() { return m_file; }
    // What recovery finished before this writer, as notes on result.
    void addRecoveryNotes(ManagementResult& result) const;

private:
    QString m_strProjectFile;
    ProjectIo& m_io;
    ProjectLock m_lock;
    QFile m_file;
    ProjectTable m_table;
    ManagementResult m_recovered;
};
