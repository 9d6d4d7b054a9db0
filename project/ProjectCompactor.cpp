// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectCompactor.h"

#include "datafiles/SafeFile.h"
#include "datafiles/WaveBlock.h"
#include "project/ProjectTable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QVector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstring>
#include <limits>

static QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectCompactor", text);
}

ProjectCompactor::ProjectCompactor(ProjectIo& io)
    : m_io(io)
{
}

namespace {

struct Kept {
    qint64 from; // offset in the old file
    qint64 n; // samples
    const QByteArray* fresh; // the block from memory instead, or null
};

// Collects the bytes of the new file and hands them to the writer in large pieces.
class Stager {
public:
    Stager(ProjectIo& io, QFile& out)
        : m_io(io)
        , m_out(out)
    {
        m_buf.reserve(kChunk);
    }
    bool append(const char* data, qint64 size)
    {
        if (m_buf.size() + size > kChunk && !flush())
            return false;
        if (size >= kChunk)
            return put(data, size);
        m_buf.append(data, int(size));
        return true;
    }
    bool zeros(qint64 size)
    {
        static const QByteArray z(int(4 * kWaveBlockValues), '\0');
        while (size > 0) {
            const qint64 k = qMin<qint64>(size, z.size());
            if (!append(z.constData(), k))
                return false;
            size -= k;
        }
        return true;
    }
    bool flush()
    {
        const bool ok = m_buf.isEmpty() || put(m_buf.constData(), m_buf.size());
        m_buf.clear();
        return ok;
    }

private:
    static constexpr qint64 kChunk = 1 << 20;
    // How much is written before its write-back is started: the disk works while the rest is
    // being written, instead of all of it waiting for the final sync.
    static constexpr qint64 kWriteBack = 2 << 20;

    bool put(const char* data, qint64 size)
    {
        if (!m_io.write(m_out, data, size))
            return false;
        m_written += size;
        if (m_written - m_started >= kWriteBack) {
            m_io.startWriteBack(m_out, m_started, m_written - m_started);
            m_started = m_written;
        }
        return true;
    }

    ProjectIo& m_io;
    QFile& m_out;
    QByteArray m_buf;
    qint64 m_written = 0;
    qint64 m_started = 0;
};

// The rename frees the old project file when nothing holds it open any more, and freeing a file of
// tens of MB (dropping its cached pages above all) takes about as long as writing it out. A second
// descriptor held across the rename moves that work to the moment it is closed, which a pool thread
// does, so the caller does not wait for it. (Not on Windows: a file held open cannot be replaced.)
int keepOpen(QFile& old)
{
#ifdef Q_OS_UNIX
    return old.handle() >= 0 ? ::fcntl(old.handle(), F_DUPFD_CLOEXEC, 0) : -1;
#else
    Q_UNUSED(old)
    return -1;
#endif
}

void release(int fd, bool inBackground)
{
#ifdef Q_OS_UNIX
    if (fd < 0)
        return;
    if (inBackground)
        QThreadPool::globalInstance()->start([fd] { ::close(fd); });
    else
        ::close(fd);
#else
    Q_UNUSED(fd)
    Q_UNUSED(inBackground)
#endif
}

// The old project's bytes: mapped where the system lets us, else read piece by piece.
class OldBytes {
public:
    explicit OldBytes(QFile& file)
        : m_file(file)
        , m_size(file.size())
        , m_map(file.map(0, m_size))
    {
    }
    ~OldBytes() { release(); }
    OldBytes(const OldBytes&) = delete;
    OldBytes& operator=(const OldBytes&) = delete;

    qint64 size() const { return m_size; }
    // size bytes from offset from; null when they cannot be had.
    const char* at(qint64 from, qint64 size)
    {
        if (m_map)
            return reinterpret_cast<const char*>(m_map) + from;
        if (!m_file.seek(from))
            return nullptr;
        m_read = m_file.read(size);
        return m_read.size() == size ? m_read.constData() : nullptr;
    }
    void release()
    {
        if (m_map)
            m_file.unmap(const_cast<uchar*>(m_map));
        m_map = nullptr;
    }

private:
    QFile& m_file;
    qint64 m_size;
    const uchar* m_map;
    QByteArray m_read;
};

// The sample count of a block that comes from memory; -1 when it is no whole block.
qint64 freshSamples(const QByteArray& block)
{
    le_uint32 stored = 0;
    if (block.size() < 680)
        return -1;
    std::memcpy(&stored, block.constData(), sizeof stored);
    const qint64 n = stored;
    return n <= kMaxSamples && block.size() == ProjectTable::usedBlockSize(n) ? n : -1;
}

// The sample count of the old block at from; -1 when it cannot be read whole.
qint64 oldSamples(OldBytes& old, qint64 from)
{
    qint64 n = -1;
    if (from > 0 && from + 680 <= old.size()) {
        le_uint32 stored;
        const char* p = old.at(from, sizeof stored);
        if (p) {
            std::memcpy(&stored, p, sizeof stored);
            n = stored;
        }
    }
    return n >= 0 && n <= kMaxSamples && from + ProjectTable::usedBlockSize(n) <= old.size() ? n : -1;
}

// Where each kept block goes: packed from 21530 in table order, the new offsets put into the
// entries. A flagged entry whose old block cannot be read loses its flag, with a note on result; a
// fresh block that is not whole fails it all (failedText). end is the size of the new file.
ManagementResult placeBlocks(OldBytes& old, ProjectTable& table, const ProjectCompactor::FreshBlocks& fresh,
    const QString& failedText, QVector<Kept>& kept, qint64& end, ManagementResult& result)
{
    end = ProjectFile::kModelsOffset;
    for (int i = 0; i < table.count; ++i) {
        TestPointEntry& e = table.entries[size_t(i)];
        const qint64 from = e.nModelOffset;
        if (!e.bHasModel) {
            e.nModelOffset = 0;
            continue;
        }
        const auto own = fresh.constFind(i);
        const bool isFresh = own != fresh.constEnd();
        const qint64 n = isFresh ? freshSamples(*own) : oldSamples(old, from);
        if (n < 0 && isFresh)
            return ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical, failedText);
        if (n < 0) {
            result.addNote(
                tr("测点【%1】的模型数据损坏（位置 %2），已丢弃").arg(ProjectFile::entryName(e)).arg(from));
            e.bHasModel = 0;
            e.nModelOffset = 0;
            continue;
        }
        if (end + ProjectFile::modelBlockSize(n) > std::numeric_limits<std::int32_t>::max())
            return ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical,
                tr("工程文件超过2GB，无法压缩，工程文件未改变！"));
        kept.append({isFresh ? 0 : from, n, isFresh ? &own.value() : nullptr});
        e.nModelOffset = std::int32_t(end);
        end += ProjectFile::modelBlockSize(n);
    }
    return ManagementResult::success();
}

// The new file can go where the project is: room for it (where the file system tells), and the
// project's name no link (the new file replaces the name, never what a link there points to).
ManagementResult checkTarget(ProjectIo& io, const QString& projectPath, qint64 size)
{
    const qint64 free = io.freeBytes(QFileInfo(projectPath).absolutePath());
    if (free >= 0 && free < size)
        return ManagementResult(ManagementResult::NoRoom, ManagementResult::Critical,
            tr("磁盘空间不足：压缩后的工程文件需要%1字节，只剩%2字节，工程文件未改变！").arg(size).arg(free));
    if (SafeFile::isLink(projectPath))
        return ManagementResult(ManagementResult::UnsafeLink, ManagementResult::Warning,
            tr("工程文件%1是符号链接，不能写入，工程文件未改变！").arg(projectPath));
    return ManagementResult::success();
}

// The head (the slots past the count zero) and every kept block, written into out and synced.
bool writeNewFile(
    ProjectIo& io, OldBytes& old, const ProjectTable& table, const QVector<Kept>& kept, QFile& out)
{
    QByteArray head(int(ProjectFile::kModelsOffset), '\0');
    QBuffer headBuffer(&head);
    headBuffer.open(QIODevice::WriteOnly); // a QBuffer keeps its bytes: only the parts change
    bool ok = ProjectFile::writeHeader(headBuffer, table.header)
        && ProjectFile::writeBlock(headBuffer, table.block)
        && ProjectFile::writeTestedNum(headBuffer, table.count);
    for (int i = 0; ok && i < table.count; ++i)
        ok = ProjectFile::writeEntry(headBuffer, i, table.entries[size_t(i)]);

    Stager stage(io, out);
    ok = ok && stage.append(head.constData(), head.size());
    for (const Kept& k : kept) {
        const qint64 used = ProjectTable::usedBlockSize(k.n);
        const char* p = !ok ? nullptr : k.fresh ? k.fresh->constData() : old.at(k.from, used);
        ok = p && stage.append(p, used) && stage.zeros(4 * (k.n + 2));
        if (!ok)
            break;
    }
    return ok && stage.flush() && io.sync(out);
}

} // namespace

ManagementResult ProjectCompactor::compact(QFile& old, ProjectTable& table, const QString& projectPath)
{
    return compact(
        old, table, projectPath, FreshBlocks(), tr("删除模型失败（无法写入临时文件），工程文件未改变！"));
}

ManagementResult ProjectCompactor::compact(QFile& old, ProjectTable& table, const QString& projectPath,
    const FreshBlocks& fresh, const QString& failedText)
{
    ManagementResult result = ManagementResult::success();
    OldBytes bytes(old);
    QVector<Kept> kept;
    qint64 size = 0;
    ManagementResult step = placeBlocks(bytes, table, fresh, failedText, kept, size, result);
    if (step.ok())
        step = checkTarget(m_io, projectPath, size);
    if (!step)
        return step;

    const QString newPath = newFilePath(projectPath);
    const ManagementResult failed(ManagementResult::WriteFailed, ManagementResult::Critical, failedText);
    // A ".new" left by a compaction that was cut short is dropped, and the file is made afresh:
    // opening an existing one would write through whatever it is (a link, say) instead.
    QFile out(newPath);
    QFile::remove(newPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failed;
    const bool written = writeNewFile(m_io, bytes, table, kept, out);
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        QFile::remove(newPath);
        return failed;
    }
    out.setPermissions(old.permissions());
    bytes.release();
    const int keep = keepOpen(old);
    old.close();
    if (!m_io.replace(newPath, projectPath)) {
        release(keep, false);
        QFile::remove(newPath);
        return failed;
    }
    release(keep, true);
    result.addNote(tr("工程文件已压缩：%1 个模型，%2 字节").arg(kept.size()).arg(size));
    return result;
}
