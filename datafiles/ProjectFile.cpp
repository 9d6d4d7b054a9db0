// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ProjectFile.h"

#include "base/Gb18030.h"
#include "datafiles/SafeFile.h"
#include "datafiles/WaveBlock.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Reads and writes project files: a header text, an information block, a count of test points, a
// fixed table of entries, and model blocks that the entries point to by offset. Reading checks the
// header, then the count, and then fills the members. The name list and two lookup maps are
// derived from table and count, so each change to either rebuilds them through indexNames. Models
// are fetched from the file on demand. The static writers each put one part at its fixed place,
// and projectBytes combines them in memory to create a new file.
QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectFile", text);
}

// A short write counts as a failure, not just an error from the device.
bool writeAt(QIODevice& device, qint64 offset, const void* data, qint64 size)
{
    return device.seek(offset) && device.write(static_cast<const char*>(data), size) == size;
}

// Reads up to size bytes at offset into dst; what the device does not hold stays zero.
void readAt(QIODevice& device, qint64 offset, void* dst, qint64 size)
{
    // Clearing first means a truncated file gives zeros, not leftovers: a file ending before the
    // count reads as having 0 test points.
    std::memset(dst, 0, size_t(size));
    if (offset < device.size() && device.seek(offset))
        device.read(static_cast<char*>(dst), size);
}

struct KindInfo {
    const char* name;
    const char* projectSuffix;
    const char* dataSuffix;
    const char* tag;
};
// The order must follow the Kind values, because the lookups cast the loop index to Kind and the
// accessors index this table with a Kind.
constexpr KindInfo kKinds[] = {
    {"abp", ".abp", ".abd", "AABP"},
    {"acp", ".acp", ".acd", "AACP"},
    {"agp", ".agp", ".agd", "AAGP"},
};

// Guards the table index, so UnknownKind gives an empty result in the accessors.
bool knownKind(ProjectFile::Kind kind)
{
    return kind >= ProjectFile::AnchorBolt && kind <= ProjectFile::Column;
}

} // namespace

// Accepts project and data suffixes in any case, with or without the dot: ".ABD" becomes "abd" and
// matches the first row.
ProjectFile::Kind ProjectFile::kindFromSuffix(const QString& suffix)
{
    QString s = suffix.toLower();
    if (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    for (int k = 0; k < 3; ++k)
        if (s == QLatin1String(kKinds[k].projectSuffix + 1) || s == QLatin1String(kKinds[k].dataSuffix + 1))
            return Kind(k);
    return UnknownKind;
}

QString ProjectFile::projectSuffix(Kind kind)
{
    return knownKind(kind) ? QLatin1String(kKinds[kind].projectSuffix) : QString();
}

QString ProjectFile::dataSuffix(Kind kind)
{
    return knownKind(kind) ? QLatin1String(kKinds[kind].dataSuffix) : QString();
}

QByteArray ProjectFile::kindTag(Kind kind)
{
    return knownKind(kind) ? QByteArray(kKinds[kind].tag) : QByteArray();
}

QString ProjectFile::kindName(Kind kind)
{
    return knownKind(kind) ? QLatin1String(kKinds[kind].name) : QString();
}

ProjectFile::Kind ProjectFile::kindFromHeader(const QByteArray& header)
{
    // The kind is in the last four characters of the decoded text: the tag without its first
    // letter, then a space. A text ending in "ABP " gives the first kind; without that final space
    // it does not match.
    const QString last
        = fromGb18030(header.constData(), int(std::min<int>(header.size(), kHeaderSize))).right(4);
    for (int k = 0; k < 3; ++k)
        if (last.compare(QLatin1String(kKinds[k].tag + 1) + QLatin1Char(' '), Qt::CaseInsensitive) == 0)
            return Kind(k);
    return UnknownKind;
}

bool ProjectFile::isValidHeader(const QByteArray& header)
{
    const QString text = fromGb18030(header.constData(), int(std::min<int>(header.size(), kHeaderSize)));
    // Both ends must match: the first eight characters, ignoring case, and a known kind at the
    // end.
    return text.left(8).compare(QLatin1String("quorvane"), Qt::CaseInsensitive) == 0
        && kindFromHeader(header) != UnknownKind;
}

ProjectFile::ProjectFile()
    : m_header(kHeaderSize, '\0')
{
    std::memset(&m_block, 0, sizeof m_block);
    std::memset(m_testPoints, 0, sizeof m_testPoints);
}

void ProjectFile::setHeader(const QByteArray& header)
{
    // Cut or padded to exactly kHeaderSize bytes, the length headerText reads without checking.
    m_header = header.left(kHeaderSize);
    m_header.append(QByteArray(kHeaderSize - m_header.size(), '\0'));
}

QString ProjectFile::headerText() const
{
    return fromGb18030(m_header.constData(), kHeaderSize);
}

FileResult ProjectFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed, tr("打开文件失败，请重试！"));
    const FileResult result = read(file);
    // The path is kept for readModel, which reopens the file. A failed read leaves the earlier
    // path in place.
    if (result.ok())
        m_path = path;
    return result;
}

FileResult ProjectFile::read(QIODevice& device)
{
    QByteArray header(kHeaderSize, '\0');
    readAt(device, 0, header.data(), kHeaderSize);
    if (!isValidHeader(header)) {
        // Not a project of ours: nothing beyond the header is read.
        m_header = header;
        m_bValid = false;
        // This is a success to the caller, so ok() alone does not prove that a project was loaded;
        // m_bValid does.
        return FileResult();
    }

    le_int32 count;
    readAt(device, kTestedNumOffset, &count, sizeof count);
    // Checked before a member is changed, so a damaged count leaves the object as it was.
    if (count < 0 || count > kMaxTestPoints)
        return FileResult::failure(FileResult::BadTestedNum,
            tr("工程文件已损坏：测点数%1不在0到%2之间！").arg(qint32(count)).arg(kMaxTestPoints));

    m_header = header;
    m_bValid = true;
    readAt(device, kBlockOffset, &m_block, sizeof m_block);
    m_nTestedNum = count;
    readAt(device, kTableOffset, m_testPoints, kTableSize);
    // Must come after both the count and the table are in place, as the index is built from them.
    indexNames();
    return FileResult();
}

void ProjectFile::setTestedNum(int n)
{
    m_nTestedNum = n;
    indexNames();
}

// The index must lie within the table; it is not checked here. A slot at or past the count is
// stored but is not in the name index, so no rebuild is needed.
void ProjectFile::setEntry(int index, const TestPointEntry& entry)
{
    m_testPoints[index] = entry;
    if (index < m_nTestedNum)
        indexNames();
}

void ProjectFile::setTable(int testedNum, const TestPointEntry* entries)
{
    // The whole table is copied whatever testedNum is, so entries must point to kMaxTestPoints
    // elements. The copy comes first because setTestedNum indexes the new names.
    std::copy_n(entries, kMaxTestPoints, m_testPoints);
    setTestedNum(testedNum);
}

// Position i in m_names is also entry i of the table, which modelNames and readModelAt rely on.
void ProjectFile::indexNames()
{
    const int n = std::clamp(m_nTestedNum, 0, kMaxTestPoints);
    m_names.clear();
    m_exact.clear();
    m_folded.clear();
    m_names.reserve(n);
    for (int i = 0; i < n; ++i) {
        m_names.append(entryName(m_testPoints[i]));
        // The first of equal names wins, as a search from the start finds it.
        if (!m_exact.contains(m_names.last()))
            m_exact.insert(m_names.last(), i);
        // With "A1" in slot 0 and "a1" in slot 1, an exact search finds each one, while a search
        // ignoring case gives 0 for both.
        const QString folded = m_names.last().toCaseFolded();
        if (!m_folded.contains(folded))
            m_folded.insert(folded, i);
    }
}

QStringList ProjectFile::testPointNames() const
{
    return m_names;
}

QStringList ProjectFile::modelNames() const
{
    QStringList names;
    // Goes by the flag bHasModel, whereas the read functions go by a nonzero nModelOffset.
    for (int i = 0; i < m_names.size(); ++i)
        if (m_testPoints[i].bHasModel != 0)
            names.append(m_names[i]);
    return names;
}

// Returns the table index, or -1 if no entry below the count has the name.
int ProjectFile::findEntry(const QString& name, Qt::CaseSensitivity cs) const
{
    return cs == Qt::CaseSensitive ? m_exact.value(name, -1) : m_folded.value(name.toCaseFolded(), -1);
}

QString ProjectFile::entryName(const TestPointEntry& entry)
{
    return fromGb18030(entry.szName, sizeof entry.szName);
}

TestPointEntry ProjectFile::makeEntry(const QString& name, bool hasModel, std::int32_t modelOffset)
{
    TestPointEntry e;
    // Clears every byte first, so that those not set below have a defined value when the entry is
    // written out.
    std::memset(&e, 0, sizeof e);
    e.bHasModel = hasModel ? 1 : 0;
    setEntryName(e, name);
    e.nModelOffset = modelOffset;
    return e;
}

void ProjectFile::setEntryName(TestPointEntry& entry, const QString& name)
{
    toGb18030(name, entry.szName, kMaxEntryNameBytes);
    // The NUL goes at index kMaxEntryNameBytes, so szName must be at least one byte longer than
    // that.
    entry.szName[kMaxEntryNameBytes] = '\0';
}

// Sizes are checked against the device before the samples are read. The caller should use out only
// when the result is ok, since its values may be changed before a later failure. With values false
// the samples must still fit in the file, but out.values stays empty.
FileResult ProjectFile::readModelBlock(QIODevice& device, qint64 offset, ModelBlock& out, bool values)
{
    const qint64 size = device.size();
    if (offset < 0 || offset + qint64(sizeof(ModelRecord)) > size)
        return FileResult::failure(
            FileResult::ModelOutOfFile, tr("模型位置%1超出了文件范围，无法读取！").arg(offset));
    ModelRecord record;
    if (!device.seek(offset)
        || device.read(reinterpret_cast<char*>(&record), sizeof record) != qint64(sizeof record))
        return FileResult::failure(FileResult::ModelOutOfFile, tr("模型读取失败！"));

    const std::uint32_t n = record.nSampleNum;
    // Must precede the size calculation and the resize, which trust n.
    if (n > std::uint32_t(kMaxSamples))
        return FileResult::failure(
            FileResult::TooManySamples, tr("模型的采样点数%1超过了%2，无法读取！").arg(n).arg(kMaxSamples));
    // A block holds two values more than its sample count: 1024 samples take 4 * 1026 = 4104 bytes
    // after the 680 of the record.
    const qint64 valuesSize = 4 * (qint64(n) + 2);
    if (offset + qint64(sizeof record) + valuesSize > size)
        return FileResult::failure(
            FileResult::ModelOutOfFile, tr("模型的波形数据超出了文件范围，无法读取！"));
    out.values.clear();
    if (values) {
        out.values.resize(int(n) + 2);
        // The values are little-endian int32 as stored; on a little-endian machine they are read
        // straight into place.
        char* into = reinterpret_cast<char*>(out.values.data());
        // No seek is needed, as reading the record left the device at the first value.
        if (device.read(into, valuesSize) != valuesSize)
            return FileResult::failure(FileResult::ModelOutOfFile, tr("模型读取失败！"));
        if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (std::int32_t& v : out.values)
                v = qFromLittleEndian(v);
        }
    }

    // The defect slots beyond ten do not exist; a negative count means none.
    out.nStoredFlawNum = record.nFlawNum;
    // The stored count was put aside above, so a caller can still see it. A stored 12 becomes 10
    // in the record, and -1 becomes 0.
    record.nFlawNum = std::clamp<std::int32_t>(record.nFlawNum, 0, kMaxFlaws);
    out.record = record;
    return FileResult();
}

SharedWaveBlock ProjectFile::ModelBlock::toWaveBlock() const
{
    SharedWaveBlock block = makeWaveBlock();
    // Copies no more than either side holds; a block read without values copies nothing.
    std::copy_n(values.constData(), std::min<int>(values.size(), kWaveBlockValues), block->data());
    return block;
}

FileResult ProjectFile::readModel(const QString& name, ModelBlock& out) const
{
    const int index = findEntry(name);
    // Offset 0 marks an entry without a model.
    if (index < 0 || m_testPoints[index].nModelOffset == 0)
        return FileResult::failure(FileResult::NoModel, tr("测点%1没有保存的模型。").arg(name));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed, tr("文件打开失败！"));
    return readModelAt(file, index, out);
}

// Works on a device the caller has open, so several models can be read without reopening the file.
FileResult ProjectFile::readModelAt(QIODevice& device, int index, ModelBlock& out, bool values) const
{
    if (index < 0 || index >= m_nTestedNum || m_testPoints[index].nModelOffset == 0)
        return FileResult::failure(FileResult::NoModel,
            tr("测点%1没有保存的模型。")
                .arg(index >= 0 && index < m_names.size() ? m_names[index] : QString()));
    return readModelBlock(device, m_testPoints[index].nModelOffset, out, values);
}

// Builds record and samples as one array. An empty result means failure, as a valid block has at
// least the record's bytes. The caller must supply nSampleNum + 2 values.
QByteArray ProjectFile::modelBlockBytes(const ModelRecord& record, const std::int32_t* values)
{
    const std::uint32_t n = record.nSampleNum;
    if (n > std::uint32_t(kMaxSamples) || !values)
        return QByteArray();
    QByteArray bytes(int(modelBlockSize(int(n))), '\0');
    std::memcpy(bytes.data(), &record, sizeof record);
    // le_int32 has alignment 1 and stores little-endian bytes, so this loop gives the file's byte
    // order on any host.
    auto* le = reinterpret_cast<le_int32*>(bytes.data() + sizeof record);
    for (std::uint32_t i = 0; i < n + 2; ++i)
        le[i] = values[i];
    return bytes;
}

bool ProjectFile::writeHeader(QIODevice& device, const QByteArray& header)
{
    QByteArray bytes = header.left(kHeaderSize);
    // Padding makes a short header overwrite the full header area, leaving no end of a longer one
    // behind.
    bytes.append(QByteArray(kHeaderSize - bytes.size(), '\0'));
    return writeAt(device, 0, bytes.constData(), kHeaderSize);
}

bool ProjectFile::writeBlock(QIODevice& device, const ProjectInfoBlock& block)
{
    return writeAt(device, kBlockOffset, &block, sizeof block);
}

bool ProjectFile::writeTestedNum(QIODevice& device, std::int32_t testedNum)
{
    const le_int32 v = testedNum;
    return writeAt(device, kTestedNumOffset, &v, sizeof v);
}

bool ProjectFile::writeEntry(QIODevice& device, int index, const TestPointEntry& entry)
{
    // An index outside the table would put the entry over some other part of the file.
    if (index < 0 || index >= kMaxTestPoints)
        return false;
    return writeAt(device, entryOffset(index), &entry, sizeof entry);
}

bool ProjectFile::writeTable(QIODevice& device, const TestPointEntry* entries)
{
    return writeAt(device, kTableOffset, entries, kTableSize);
}

bool ProjectFile::writeModelBlock(
    QIODevice& device, qint64 offset, const ModelRecord& record, const std::int32_t* values)
{
    const QByteArray bytes = modelBlockBytes(record, values);
    // A block that cannot be built or a negative offset fails before the device is touched.
    // Choosing an offset that does not overlap other data is up to the caller.
    return !bytes.isEmpty() && offset >= 0 && writeAt(device, offset, bytes.constData(), bytes.size());
}

QByteArray ProjectFile::projectBytes(
    const QByteArray& header, const ProjectInfoBlock& block, int count, const TestPointEntry* entries)
{
    // Starts as zeros up to where the models begin, so table slots past count are empty. With
    // count 0, entries is not read and may be null.
    QByteArray bytes(int(kModelsOffset), '\0');
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite); // a QBuffer keeps its bytes: only the parts change
    bool ok = writeHeader(buffer, header) && writeBlock(buffer, block) && writeTestedNum(buffer, count);
    for (int i = 0; ok && i < count; ++i)
        ok = writeEntry(buffer, i, entries[i]);
    // An entry index beyond the table makes writeEntry fail, and the caller then gets an empty
    // array.
    return ok ? bytes : QByteArray();
}

FileResult ProjectFile::createProjectFile(
    const QString& path, const QByteArray& header, const ProjectInfoBlock& block)
{
    // Whole or not at all: a full disk leaves the old file (or none), never a short one.
    const QByteArray bytes = projectBytes(header, block, 0, nullptr);
    // A path that is a link is refused before anything is written.
    if (bytes.isEmpty() || SafeFile::isLink(path) || !SafeFile::writeWhole(path, bytes, true))
        return FileResult::failure(FileResult::WriteFailed, tr("无法写入工程文件%1！").arg(path));
    return FileResult();
}

FileResult ProjectFile::createProjectFile(const QString& path, const ProjectInfoBlock* block) const
{
    // Uses this project's header and, when block is null, its own information block. The test
    // points are not carried over: the new file starts with a count of 0.
    return createProjectFile(path, m_header, block ? *block : m_block);
}
