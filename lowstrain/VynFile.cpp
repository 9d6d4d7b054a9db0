// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdint>

qint64 VynFile::firstRecordOffset(int k)
{
    // k is widened before 1 is added, so the largest int cannot overflow. For k = 2 the records
    // start at 99328.
    return kHeaderSize + qint64(kRecordStride) * (qint64(k) + 1);
}

FileResult VynFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(
            FileResult::OpenFailed, QCoreApplication::translate("VynFile", "文件打开失败，请重试！"));
    return read(file);
}

FileResult VynFile::read(QIODevice& device)
{
    if (!device.isOpen() || !device.isReadable() || !device.seek(0))
        return FileResult::failure(
            FileResult::OpenFailed, QCoreApplication::translate("VynFile", "文件打开失败，请重试！"));
    const qint64 size = device.size();
    const QByteArray head = device.read(kHeaderSize);

    // Everything is gathered in a local object and assigned at the end, so a failed open leaves
    // the current contents as they were.
    VynFile next;
    next.m_nFileSize = size;
    next.m_header = VynHeader(head);
    next.m_bHeaderComplete = head.size() == kHeaderSize;

    // Only the records that begin inside the file: the index alone must not decide how much is
    // allocated or read.
    const qint64 first = firstRecordOffset(next.m_header.recordIndex());
    int count = 0;
    // The division rounds up to count a last record that is cut off. With k = 2 and 150000 bytes,
    // 50672 remain after offset 99328: 2 records of the promised 3, the second with 17856 bytes
    // from the file.
    if (next.m_bHeaderComplete && next.promisedRecordCount() > 0 && size > first)
        count = int(
            std::min<qint64>(next.promisedRecordCount(), (size - first + kRecordSize - 1) / kRecordSize));
    next.m_records.reserve(count);
    for (int i = 0; i < count; ++i) {
        QByteArray record(kRecordSize, '\0');
        qint64 got = 0;
        if (device.seek(first + qint64(i) * kRecordSize)) {
            got = device.read(record.data(), kRecordSize);
            // A failed read returns -1, which would make the fill below start before the buffer.
            got = std::max<qint64>(got, 0);
        }
        // A short read keeps zeros where the file ended.
        std::fill(record.begin() + got, record.end(), '\0');
        next.m_records.append(record);
    }
    *this = next;
    return FileResult();
}

int VynFile::promisedRecordCount() const
{
    const int k = m_header.recordIndex();
    return k >= 0 ? k + 1 : 0;
}

int VynFile::samplesPerRecord(int sampleNum)
{
    return std::clamp(sampleNum, 0, kMaxRecordSamples);
}

QVector<int> VynFile::recordSamples(const QByteArray& record, int sampleNum)
{
    // A full record has room for 8204 values, so there the clamp to 8192 decides; a shorter buffer
    // limits the count itself.
    const int n = std::min(samplesPerRecord(sampleNum), int(record.size() / 4));
    QVector<int> out(n);
    const auto* p = reinterpret_cast<const std::uint8_t*>(record.constData());
    // Joining the bytes as unsigned values works on any host byte order and keeps the top shift
    // defined: FE FF FF FF gives -2.
    for (int i = 0; i < n; ++i, p += 4)
        out[i] = std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
            | (std::uint32_t(p[3]) << 24));
    return out;
}
