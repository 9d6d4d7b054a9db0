// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestPointEntry.h"
#include "project/ManagementResult.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <array>

class QFile;
class QFileDevice;

// The head of a project file as the writers see it (layout and offsets in ProjectFile.h).
// Every writer reads this first and refuses what the reader would refuse, and more: a file too
// short to hold the whole table, whose header fails the reader's test, or whose count is outside
// 0..512 is never written.
class ProjectTable {
public:
    QByteArray header; // the 22 bytes
    ProjectInfoBlock block;
    int count = 0;
    std::array<TestPointEntry, kMaxTestPoints> entries;

    // Reads the head from an open file. Fails with NotAProject (short file, or a header the
    // reader refuses) or BadTestedNum, each with the text to show.
    ManagementResult read(QFileDevice& file);

    // Opens file in mode and reads the head. A file that cannot be opened ends the operation
    // silently (OpenFailed, "打开工程文件失败：<file name>"), as it always has.
    ManagementResult open(QFile& file, QIODevice::OpenMode mode);
    // How a writer opens the project it changes in place: never created, and unbuffered, so that
    // every write goes out through ProjectIo as it is made.
    static QIODevice::OpenMode updateMode()
    {
        return QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered;
    }

    // The first of the used entries named name (named()); -1 if none.
    int find(const QString& name) const;

    static bool sameName(const QString& a, const QString& b);
    // A name as an entry stores it: its first 32 gb18030 bytes, read back.
    static QString storedName(const QString& name);
    // The entry holds name as stored, without regard to case: how the writers match names.
    static bool named(const TestPointEntry& entry, const QString& name);

    // Bytes of the used part of a model block of n samples: the record and n + 2 values (the
    // block itself, ProjectFile::modelBlockSize, has as many zero values after them).
    static qint64 usedBlockSize(qint64 n) { return 680 + 4 * (n + 2); }
};
