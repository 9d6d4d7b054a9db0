// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/FileResult.h"
#include "lowstrain/VynHeader.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

// A low-strain pile data file (.vyn), one per pile:
//
//   0                      1024  header (VynHeader)
//   1024                    ...  not read
//   1024 + 32768 * (k + 1)  32816 * (k + 1)  k + 1 wave records, one after another, k being the
//                                header's record index (offset 302)
//
// A wave record is kept whole as 32816 bytes. Of its inside this program reads only the samples,
// for drawing and for halvix-cli: the first `samples per wave` (header 296, at most 8192)
// little-endian int32 values; the rest of the record is not read.
//
// What hostile bytes get:
// - a file shorter than the header: the header is zero-filled past the end, isHeaderComplete() is
//   false, and no record is read;
// - a negative k: no record;
// - a k promising more records than the file holds: only the records that begin inside the file
//   are read, the last one zero-filled where the file ends. So memory never exceeds the file's size
//   by more than one record, and nothing is read past the end.
class VynFile {
public:
    static constexpr int kHeaderSize = VynHeader::kSize;
    static constexpr int kRecordSize = 32816;
    static constexpr int kRecordStride = 32768; // of the first record's offset, per record
    static constexpr int kMaxRecordSamples = 8192;

    // Where the records start for record index k: 1024 + 32768 * (k + 1).
    static qint64 firstRecordOffset(int k);

    // Reads the header and the records. The one failure is OpenFailed with the text the window
    // shows, "文件打开失败，请重试！"; it leaves the object unchanged.
    FileResult read(const QString& path);
    // The same from a seekable device opened for reading.
    FileResult read(QIODevice& device);

    const VynHeader& header() const { return m_header; }
    // Each record an implicitly shared buffer of exactly 32816 bytes.
    const QVector<QByteArray>& records() const { return m_records; }
    bool isHeaderComplete() const { return m_bHeaderComplete; }
    // k + 1, or 0 for a negative k: what the header promises.
    int promisedRecordCount() const;
    qint64 fileSize() const { return m_nFileSize; }

    // The samples of a record: sampleNum (clamped to 0..8192) int32 values from its start.
    static QVector<int> recordSamples(const QByteArray& record, int sampleNum);
    // The sample count recordSamples() gives for a header's samples-per-wave value.
    static int samplesPerRecord(int sampleNum);

private:
    VynHeader m_header;
    QVector<QByteArray> m_records;
    bool m_bHeaderComplete = false;
    qint64 m_nFileSize = 0;
};
