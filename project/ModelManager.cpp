// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ModelManager.h"

#include "base/Gb18030.h"
#include "project/ProjectCompactor.h"
#include "project/ProjectTable.h"
#include "project/ProjectWrite.h"
#include "project/WritePreconditions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>

static QString tr(const char* text)
{
    return QCoreApplication::translate("ModelManager", text);
}

ModelManager::ModelManager(const QString& projectPath, ProjectIo& io)
    : m_strProjectFile(projectPath)
    , m_io(io)
{
}

// A block may be overwritten only where a block of at least that size stands, behind the table;
// anything else (an offset into the table, a block too small for the new wave, a record past the
// end of the file) would destroy other data, so the new block goes to the end instead.
static bool fitsInPlace(QFile& file, qint64 offset, quint32 n, qint64 fileSize)
{
    if (offset < ProjectFile::kModelsOffset || offset + 680 > fileSize)
        return false;
    le_uint32 oldN;
    if (!file.seek(offset) || file.read(reinterpret_cast<char*>(&oldN), sizeof oldN) != qint64(sizeof oldN))
        return false;
    return oldN <= quint32(kMaxSamples) && n <= oldN;
}

ModelManager::SaveResult ModelManager::saveModelBlock(
    const QString& name, const ModelRecord& given, const WaveBlock* wave)
{
    SaveResult r;
    if (!wave) {
        r.status = ManagementResult(
            ManagementResult::NothingToDo, ManagementResult::Silent, tr("没有模型数据，未保存。"));
        return r;
    }
    const quint32 n = given.nSampleNum;
    if (n > quint32(kMaxSamples)) {
        r.status = ManagementResult(ManagementResult::TooManySamples, ManagementResult::Critical,
            tr("模型的采样点数（%1）超过8192，未保存！").arg(n));
        return r;
    }
    ProjectWrite write(m_strProjectFile, m_io);
    r.status = write.begin(ProjectTable::updateMode());
    if (r.status.ok())
        r.status = WritePreconditions::room(
            QFileInfo(m_strProjectFile).absolutePath(), ProjectFile::modelBlockSize(int(n)));
    if (!r.status)
        return r;
    QFile& file = write.file();
    const ProjectTable& table = write.table();
    qDebug() << "nTestedNum:" << table.count;
    const int index = table.find(name);
    if (index < 0) {
        r.status = ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning,
            tr("工程中没有测点【%1】，模型未保存！").arg(name));
        return r;
    }
    const qint64 entryPos = ProjectFile::entryOffset(index);
    qDebug() << index << "strMgName:" << name << ", pro:" << fieldBytes(given.szTestNo, 32)
             << " lPos:" << entryPos;

    const TestPointEntry oldEntry = table.entries[size_t(index)];
    TestPointEntry entry = oldEntry;
    // The model is the entry's: it keeps its name, and the record carries it as its test number.
    ModelRecord record = given;
    std::memcpy(record.szTestNo, entry.szName, sizeof record.szTestNo);
    const qint64 fileSize = file.size();
    qint64 offset = entry.nModelOffset;
    const bool inPlace = offset != 0 && fitsInPlace(file, offset, n, fileSize);
    if (!inPlace)
        offset = fileSize;
    entry.bHasModel = 1;
    entry.nModelOffset = std::int32_t(offset);
    if (offset > std::numeric_limits<std::int32_t>::max() - ProjectFile::modelBlockSize(int(n))) {
        r.status = ManagementResult(
            ManagementResult::WriteFailed, ManagementResult::Critical, tr("工程文件已超过2GB，模型未保存！"));
        return r;
    }

    const QByteArray block = ProjectFile::modelBlockBytes(record, wave->data());

    QByteArray before; // what an in-place write covers, to put back if it fails
    if (inPlace && file.seek(offset))
        before = file.read(qMin<qint64>(block.size(), fileSize - offset));

    // The block goes to the disk before the entry that points to it: a crash in between leaves at
    // worst a block nobody refers to, which the next compaction drops.
    const bool blockOk
        = file.seek(offset) && m_io.write(file, block.constData(), block.size()) && m_io.sync(file);
    const bool ok = blockOk && file.seek(entryPos)
        && m_io.write(file, reinterpret_cast<const char*>(&entry), sizeof entry) && m_io.sync(file);
    if (!ok) {
        r.status = takeSaveBack(file, blockOk ? entryPos : -1, oldEntry, inPlace ? offset : -1, before,
            fileSize, ProjectFile::entryName(entry));
        return r;
    }
    r.name = ProjectFile::entryName(entry);
    r.index = index;
    r.entry = entry;
    r.record = record;
    r.offset = offset;
    r.appended = !inPlace;
    r.status = ManagementResult::success(tr("模型【%1】已保存在 %2。").arg(r.name).arg(offset));
    write.addRecoveryNotes(r.status);
    return r;
}

ManagementResult ModelManager::takeSaveBack(QFile& file, qint64 entryPos, const TestPointEntry& oldEntry,
    qint64 blockAt, const QByteArray& before, qint64 fileSize, const QString& name)
{
    // Each step checked: the entry first (it decides what the readers see), then the block's
    // bytes, then the appended tail.
    QStringList stands;
    if (entryPos >= 0
        && !m_io.putBack(
            file, entryPos, QByteArray(reinterpret_cast<const char*>(&oldEntry), int(sizeof oldEntry))))
        stands << tr("测点【%1】的表项可能已改变").arg(name);
    if (blockAt >= 0 && !m_io.putBack(file, blockAt, before))
        stands << tr("模型【%1】原有的数据已被部分覆盖").arg(name);
    if (!stands.isEmpty())
        return ManagementResult(ManagementResult::PartlyDone, ManagementResult::Critical,
            tr("保存模型失败（磁盘已满或无法写入），且未能恢复原状：%1！")
                .arg(stands.join(QStringLiteral("；"))));
    // What was appended and not cut off again is read by nobody; the next compaction drops it.
    if (file.size() > fileSize && !m_io.truncate(file, fileSize))
        return ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical,
            tr("保存模型失败（磁盘已满或无法写入），工程内容未改变（文件末尾留下了未用的数据，下次整理工程文"
               "件时去除）！"));
    return ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical,
        tr("保存模型失败（磁盘已满或无法写入），工程文件未改变！"));
}

ModelManager::DeleteResult ModelManager::deleteModels(const QStringList& names, const ProjectInfoBlock* block)
{
    DeleteResult r;
    ProjectWrite write(m_strProjectFile, m_io);
    r.status = beginCompaction(write);
    if (!r.status)
        return r;
    r = compactWithout(names, block);
    write.addRecoveryNotes(r.status);
    return r;
}

ManagementResult ModelManager::beginCompaction(ProjectWrite& write)
{
    // The compaction renames a new file over the project: the folder must take it, and a
    // read-only project stays as it is, like one in a read-only folder.
    ManagementResult r = write.begin();
    if (r.ok())
        r = WritePreconditions::folder(QFileInfo(m_strProjectFile).absolutePath());
    return r;
}

ModelManager::DeleteResult ModelManager::compactWithout(
    const QStringList& names, const ProjectInfoBlock* block)
{
    DeleteResult r;
    QFile file(m_strProjectFile);
    ProjectTable table;
    r.status = table.open(file, QIODevice::ReadOnly);
    if (!r.status)
        return r;
    for (int k = names.size() - 1; k >= 0; --k) {
        const int i = table.find(names[k]);
        if (i < 0) {
            r.status.addNote(tr("没有测点【%1】").arg(names[k]));
            continue;
        }
        TestPointEntry& e = table.entries[size_t(i)];
        if (e.bHasModel || e.nModelOffset != 0)
            r.removed.append(names[k]);
        e.bHasModel = 0;
        e.nModelOffset = 0;
        qDebug() << i << ": strModelName:" << names[k] << ", " << ProjectFile::entryName(e);
    }
    if (block)
        table.block = *block;
    const QStringList notes = r.status.notes();
    r.status = ProjectCompactor(m_io).compact(file, table, m_strProjectFile);
    for (const QString& note : notes)
        r.status.addNote(note);
    if (!r.status.ok()) {
        r.removed.clear(); // the old file is in place: nothing was removed
        return r;
    }
    r.count = table.count;
    r.entries = table.entries;
    return r;
}
