// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectWrite.h"

#include "project/ProjectRecovery.h"
#include "project/WritePreconditions.h"

// Prepares a project for a change. The lock object is made with this one, and begin() checks it,
// runs recovery, tests the file and reads the table, stopping at the first failure.
ProjectWrite::ProjectWrite(const QString& projectPath, ProjectIo& io)
    : m_strProjectFile(projectPath)
    , m_io(io)
    , m_lock(projectPath)
    , m_file(projectPath)
{
}

ManagementResult ProjectWrite::begin(QIODevice::OpenMode mode)
{
    if (!m_lock.isLocked())
        return WritePreconditions::lockFailed(m_lock);
    // Recovery can change the file, so it comes before the check and the table read.
    m_recovered = ProjectRecovery::recoverLocked(m_strProjectFile, m_io);
    if (!m_recovered.ok())
        return m_recovered;
    ManagementResult r = WritePreconditions::project(m_strProjectFile);
    if (!r)
        return r;
    r = m_table.open(m_file, mode);
    if (mode == QIODevice::ReadOnly)
        m_file.close();
    return r;
}

void ProjectWrite::addRecoveryNotes(ManagementResult& result) const
{
    for (const QString& note : m_recovered.notes())
        result.addNote(note);
}
