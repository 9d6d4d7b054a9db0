// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/FileResult.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestPointEntry.h"
#include "datafiles/WaveBlock.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QIODevice;

// A project file (.abp anchor bolts, .acp anchor cables, .agp columns): the test points of one site
// and their saved models. Little-endian, texts gb18030 ended by a NUL inside their field.
//
//   0        22  header text: "quorvane" (any case), 9 bytes from the data file header, the kind
//                tag "AABP"/"AACP"/"AAGP", a space; the reader tests the magic and the last four
//                characters of the text ("ABP ", "ACP ", "AGP ", any case)
//   22     1024  project information block (ProjectInfoBlock)
//   1046      4  nTestedNum, int32: used entries, 0..512
//   1050  20480  512 test point entries of 40 bytes (TestPointEntry); only the first nTestedNum count
//   21530   ...  saved models one after the other, each at its entry's nModelOffset:
//                680-byte ModelRecord, N+2 int32 (N = its nSampleNum samples, 0, sampling rate in Hz),
//                then 4 * (N+2) zero bytes
//
// What happens to what a disk may hold:
// - a header failing the magic or kind test: read() succeeds with isValid() false and only the path
//   and header change; the block, count and table keep what they held (the window keeps showing the
//   previous project's lists under the new title). Writers must refuse such a file.
// - nTestedNum below 0 or above 512: refused (BadTestedNum), nothing changes.
// - a file shorter than the table: what it does not reach reads as 0 (empty entries).
// - entry names are listed as they stand; TestDataFile::locate refuses the unsafe ones.
// - a model block whose offset is negative, or whose record or samples reach past the end of the
//   file, or whose stored nSampleNum is above 8192, is refused (ModelOutOfFile, TooManySamples);
//   nothing is ever read past a buffer. A stored nFlawNum outside 0..10 is clamped into it.
//
// The object holds what the main window holds for the open project: path, header, block, count and
// the 512 entries. The static writers put the parts at their absolute offsets into a device opened
// for writing, for the test-point and model operations that update a project in place.
class ProjectFile {
public:
    static constexpr int kHeaderSize = 22;
    static constexpr qint64 kBlockOffset = 22;
    static constexpr qint64 kTestedNumOffset = 1046;
    static constexpr qint64 kTableOffset = 1050;
    static constexpr qint64 kModelsOffset = 21530; // also the size of an empty project
    static constexpr int kEntrySize = int(sizeof(TestPointEntry));
    static constexpr int kTableSize = kMaxTestPoints * kEntrySize;
    static constexpr int kMaxEntryNameBytes = 32; // what the writers put into szName, then a NUL

    // Kinds, as m_nProjectKind and the settings store's nProjectType number them.
    enum Kind { UnknownKind = -1, AnchorBolt = 0, AnchorCable = 1, Column = 2 };
    static Kind kindFromSuffix(const QString& suffix); // "abp"/"abd" etc., any case, with or without dot
    static QString projectSuffix(Kind kind); // ".abp"
    static QString dataSuffix(Kind kind); // ".abd"
    static QByteArray kindTag(Kind kind); // "AABP"
    static QString kindName(Kind kind); // "abp"
    static Kind kindFromHeader(const QByteArray& header); // from the last four characters

    static bool isValidHeader(const QByteArray& header);

    ProjectFile();

    // Reads header, block, count and table. Failures: OpenFailed "打开文件失败，请重试！",
    // BadTestedNum; both leave the object unchanged.
    FileResult read(const QString& path);
    FileResult read(QIODevice& device); // from position 0; path() is left as it was

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QByteArray header() const { return m_header; } // 22 bytes (zero-filled if the file is shorter)
    void setHeader(const QByteArray& header); // first 22 bytes, zero-filled
    QString headerText() const; // up to its first NUL
    bool isValid() const { return m_bValid; } // the header passed on the last read

    const ProjectInfoBlock& block() const { return m_block; }
    ProjectInfoBlock& block() { return m_block; }
    int testedNum() const { return m_nTestedNum; }
    void setTestedNum(int n);
    const TestPointEntry& entry(int index) const { return m_testPoints[index]; }
    void setEntry(int index, const TestPointEntry& entry);
    void setTable(int testedNum, const TestPointEntry* entries); // all 512
    const TestPointEntry* entries() const { return m_testPoints; } // all 512

    // Names of the used entries, and of those among them with a saved model, in table order.
    QStringList testPointNames() const;
    QStringList modelNames() const;
    // The first used entry named `name`, or -1. Management matches without regard to case, the
    // report loader exactly. The names are decoded once, when the table is read or changed, into an
    // index: a lookup costs no decoding.
    int findEntry(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

    static QString entryName(const TestPointEntry& entry);
    // An entry as the writers make it: name cut to 32 bytes and a NUL, all other bytes zero.
    static TestPointEntry makeEntry(const QString& name, bool hasModel = false, std::int32_t modelOffset = 0);
    // Puts a new name into an existing entry as the writers store it: at most 32 bytes, and the
    // byte after them (byte 33 of the entry) always cleared, whatever the name's length.
    static void setEntryName(TestPointEntry& entry, const QString& name);
    // Absolute offset of table entry index.
    static qint64 entryOffset(int index) { return kTableOffset + qint64(index) * kEntrySize; }

    // A saved model: the record and its N+2 values (N samples, 0, sampling rate).
    struct ModelBlock {
        ModelRecord record; // nFlawNum clamped to 0..10
        std::int32_t nStoredFlawNum = 0; // nFlawNum as it stands in the file
        QVector<std::int32_t> values;
        int sampleCount() const { return values.size() - 2; }
        // The values as the views share them (the rest of the block zero).
        SharedWaveBlock toWaveBlock() const;
    };
    static qint64 modelBlockSize(int sampleNum) { return 680 + 8 * (qint64(sampleNum) + 2); }
    // Reads the block at an absolute offset, with the bounds checks above. Without values only
    // the record is read (out.values stays empty); the checks are the same.
    static FileResult readModelBlock(QIODevice& device, qint64 offset, ModelBlock& out, bool values = true);
    // Finds the entry (without regard to case) and reads its model from path(). The record is as
    // stored (nFlawNum clamped); loading it into the views also sets fYScale to 1.0. OpenFailed
    // "文件打开失败！", NoModel when there is no such entry or its offset is 0, or the block errors.
    FileResult readModel(const QString& name, ModelBlock& out) const;
    // The model of entry index from an open device (the project file read once for many models).
    FileResult readModelAt(QIODevice& device, int index, ModelBlock& out, bool values = true) const;

    // The bytes of a model block: record, the N+2 values (N = record.nSampleNum), zero bytes.
    // values must hold N+2 values; N above 8192 gives an empty array.
    static QByteArray modelBlockBytes(const ModelRecord& record, const std::int32_t* values);

    // Writers at absolute offsets; false when the device refuses a seek or a write.
    static bool writeHeader(QIODevice& device, const QByteArray& header);
    static bool writeBlock(QIODevice& device, const ProjectInfoBlock& block);
    static bool writeTestedNum(QIODevice& device, std::int32_t testedNum);
    static bool writeEntry(QIODevice& device, int index, const TestPointEntry& entry);
    static bool writeTable(QIODevice& device, const TestPointEntry* entries); // 512 entries
    static bool writeModelBlock(
        QIODevice& device, qint64 offset, const ModelRecord& record, const std::int32_t* values);

    // The 21530 bytes of a project without models: header, block, count and the first count of
    // entries (the other slots zero). Empty when count is outside 0..512.
    static QByteArray projectBytes(
        const QByteArray& header, const ProjectInfoBlock& block, int count, const TestPointEntry* entries);
    // An empty project file of 21530 bytes: header, block, nTestedNum 0, 512 zero entries, written
    // to "<path>.part", synced and renamed over path (replacing an existing file, never a link).
    // WriteFailed when it cannot be written; path is then as it was.
    static FileResult createProjectFile(
        const QString& path, const QByteArray& header, const ProjectInfoBlock& block);
    // The same with this object's header, and its block when block is null.
    FileResult createProjectFile(const QString& path, const ProjectInfoBlock* block = nullptr) const;

private:
    void indexNames();

    QString m_path;
    QByteArray m_header;
    bool m_bValid = false;
    ProjectInfoBlock m_block;
    int m_nTestedNum = 0;
    TestPointEntry m_testPoints[kMaxTestPoints];
    // The used entries' names, and the first index of each exactly and case-folded.
    QStringList m_names;
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
};
