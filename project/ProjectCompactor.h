// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ManagementResult.h"
#include "project/ProjectIo.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class QFile;
class ProjectTable;

// Rewrites a project file compactly: header, information block, the table and, from 21530 on,
// the block of every entry whose flag is set, in table order. The new file is written completely
// as "<project>.new", synced, and renamed over the project file; a failure at any step removes the
// ".new" file and leaves the project file as it was.
class ProjectCompactor {
public:
    explicit ProjectCompactor(ProjectIo& io = ProjectIo::system());

    // old is the open project file (read only) whose head is table, with the flags as they are to
    // be kept; block is table.block. On success table.entries holds the new offsets (0 for every
    // entry without a model) and old is closed. A flagged entry whose block cannot be read (offset
    // or sample count past the end of the file or past 8192 samples) loses its flag; a note says
    // so.
    ManagementResult compact(QFile& old, ProjectTable& table, const QString& projectPath);

    // Blocks that come from memory instead of the old file, by table index: the used part of a
    // model block (the record and its N + 2 values). The entry's flag must be set; its old block
    // is not read. failedText is what a failure to write the new file says.
    using FreshBlocks = QHash<int, QByteArray>;
    ManagementResult compact(QFile& old, ProjectTable& table, const QString& projectPath,
        const FreshBlocks& fresh, const QString& failedText);

    static QString newFilePath(const QString& projectPath) { return projectPath + QStringLiteral(".new"); }

private:
    ProjectIo& m_io;
};
