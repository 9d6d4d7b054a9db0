// SPDX-License-Identifier: GPL-3.0-or-later
// Saving many models at once (the accepted proposals of a site read in one go).
#include "project/ModelManager.h"

#include "datafiles/EvaluationState.h"
#include "project/ProjectCompactor.h"
#include "project/ProjectTable.h"
#include "project/ProjectWrite.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QSet>

#include <cstring>

static QString tr(const char* text)
{
    return QCoreApplication::translate("ModelManager", text);
}

// The record of the block at offset, when it can be read.
static bool storedRecord(QFile& file, qint64 offset, ModelRecord& rec)
{
    return offset >= ProjectFile::kModelsOffset && file.seek(offset)
        && file.read(reinterpret_cast<char*>(&rec), sizeof rec) == qint64(sizeof rec);
}

ModelManager::SaveManyResult ModelManager::saveModelBlocks(
    const QVector<NewModel>& models, const ProjectInfoBlock* block)
{
    SaveManyResult r;
    if (models.isEmpty()) {
        r.status = ManagementResult(
            ManagementResult::NothingToDo, ManagementResult::Silent, tr("没有要保存的模型。"));
        return r;
    }
    // Bad input refuses the whole batch before the project is touched.
    for (const NewModel& m : models) {
        if (!m.wave) {
            r.status = ManagementResult(ManagementResult::NothingToDo, ManagementResult::Warning,
                tr("模型【%1】没有波形数据，未保存任何模型。").arg(m.name));
            return r;
        }
        if (m.record.nSampleNum > std::uint32_t(kMaxSamples)) {
            r.status = ManagementResult(ManagementResult::TooManySamples, ManagementResult::Critical,
                tr("模型【%1】的采样点数（%2）超过8192，未保存任何模型！")
                    .arg(m.name)
                    .arg(std::uint32_t(m.record.nSampleNum)));
            return r;
        }
    }

    ProjectWrite write(m_strProjectFile, m_io);
    r.status = beginCompaction(write);
    if (!r.status)
        return r;
    QFile file(m_strProjectFile);
    ProjectTable table;
    r.status = table.open(file, QIODevice::ReadOnly);
    if (!r.status)
        return r;

    // Which entry each model goes to, as the table on disk now stands.
    ProjectCompactor::FreshBlocks fresh;
    QSet<int> taken;
    for (const NewModel& m : models) {
        const int i = table.find(m.name);
        if (i < 0) {
            r.missing << m.name;
            continue;
        }
        if (taken.contains(i))
            continue; // the same test point twice: the first one counts
        const TestPointEntry& e = table.entries[size_t(i)];
        ModelRecord stored;
        if (e.bHasModel && e.nModelOffset != 0 && !m.bReplace && storedRecord(file, e.nModelOffset, stored)
            && evaluationState(stored) != EvaluationState::Automatic) {
            r.kept << m.name;
            continue;
        }
        taken.insert(i);
        // As a single save: the model is the entry's, and carries its name as the test number.
        ModelRecord record = m.record;
        std::memcpy(record.szTestNo, e.szName, sizeof record.szTestNo);
        QByteArray bytes = ProjectFile::modelBlockBytes(record, m.wave->data());
        bytes.truncate(int(ProjectTable::usedBlockSize(m.record.nSampleNum)));
        fresh.insert(i, bytes);
        r.saved << m.name;
    }
    auto left = [&]() {
        QStringList lines;
        if (!r.kept.isEmpty())
            lines << tr("已有工程师保存的模型，未替换：%1").arg(r.kept.join(QStringLiteral("、")));
        if (!r.missing.isEmpty())
            lines << tr("工程中没有这些测点：%1").arg(r.missing.join(QStringLiteral("、")));
        return lines;
    };
    if (fresh.isEmpty()) {
        r.saved.clear();
        QStringList lines = left();
        lines.prepend(tr("没有保存任何模型，工程文件未改变。"));
        r.status = ManagementResult(
            ManagementResult::NothingToDo, ManagementResult::Warning, lines.join(QLatin1Char('\n')));
        return r;
    }
    for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it) {
        TestPointEntry& e = table.entries[size_t(it.key())];
        e.bHasModel = 1;
    }
    if (block)
        table.block = *block;
    qDebug() << "saveModelBlocks:" << r.saved.size() << "models into" << m_strProjectFile;

    const ManagementResult compacted = ProjectCompactor(m_io).compact(
        file, table, m_strProjectFile, fresh, tr("保存模型失败（无法写入临时文件），工程文件未改变！"));
    if (!compacted.ok()) {
        r.saved.clear();
        r.status = compacted;
        return r;
    }
    r.count = table.count;
    r.entries = table.entries;
    const QStringList lines = left();
    if (lines.isEmpty()) {
        r.status = ManagementResult::success(tr("已保存%1个模型。").arg(r.saved.size()));
    } else {
        // Saved, but not all that was asked: a success that the caller shows with what was left.
        r.status = ManagementResult(ManagementResult::Ok, ManagementResult::Warning,
            tr("已保存%1个模型（%2）。").arg(r.saved.size()).arg(r.saved.join(QStringLiteral("、")))
                + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    }
    for (const QString& note : compacted.notes())
        r.status.addNote(note);
    write.addRecoveryNotes(r.status);
    return r;
}
