// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestPointEntry.h"
#include "project/ManagementResult.h"

#include <QByteArray>
#include <QString>

#include <array>

class QFileDevice;

// The head of a project file as the writers see it:
//
//   0      22  header text: "quorvane" (any case), nine bytes of the data file header, the kind
//              tag and a space, so that the text ends in "ABP ", "ACP " or "AGP "
//   22   1024  project information block
//   1046    4  nTestedNum, 0..512
//   1050 20480 512 test point entries of 40 bytes; those past nTestedNum are not read
//   21530      model blocks: the 680-byte record, N + 2 int32 (samples, 0, sampling frequency),
//              N + 2 int32 zeros, where N is the record's first field (at most 8192)
//
// Every writer reads this first and refuses a file whose header or count the reader would refuse.
class ProjectTable {
public:
    static constexpr qint64 kHeaderSize = 22;
    static constexpr qint64 kBlockOffset = 22;
    static constexpr qint64 kCountOffset = 1046;
    static constexpr qint64 kTableOffset = 1050;
    static constexpr qint64 kModelsOffset = 21530;
    static constexpr int kNameBytes = 32; // writers put at most 32 name bytes and a NUL

    QByteArray header; // the 22 bytes
    ProjectInfoBlock block;
    int count = 0;
    std::array<TestPointEntry, kMaxTestPoints> entries;

    // Reads the head from an open file. Fails with OpenFailed (short file), NotAProject or
    // BadTestedNum, each with the text to show.
    ManagementResult read(QFileDevice& file);

    // The reader's test of the 22 header bytes (ProjectFile's own).
    static bool headerPasses(const QByteArray& header);

    // The first of the used entries whose name equals name without regard to case; -1 if none.
    int find(const QString& name) const;

    static QString entryName(const TestPointEntry& entry);
    // The name as the writers store it: gb18030, at most 32 bytes, a NUL after them.
    static void setEntryName(TestPointEntry& entry, const QString& name);
    static TestPointEntry makeEntry(const QString& name);
    static bool sameName(const QString& a, const QString& b);

    // Bytes of a model block of n samples, and of its used part (record and n + 2 values).
    static qint64 blockSize(qint64 n) { return 680 + 8 * (n + 2); }
    static qint64 usedBlockSize(qint64 n) { return 680 + 4 * (n + 2); }
};
