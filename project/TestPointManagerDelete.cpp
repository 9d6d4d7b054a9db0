// SPDX-License-Identifier: GPL-3.0-or-later
// TestPointManager: deleting a test point.
#include "project/TestPointManager.h"

#include "datafiles/ProjectLock.h"
#include "datafiles/SafeFile.h"
#include "project/ProjectRecovery.h"
#include "project/ProjectTable.h"
#include "project/TestPointName.h"
#include "project/WritePreconditions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <cstring>

static QString tr(const char* text)
{
    return QCoreApplication::translate("TestPointManager", text);
}

ManagementResult TestPointManager::applyDelete(
    const QString& name, const QString& dataDir, const ProjectInfoBlock* block, DeleteResult& r, bool live)
{
    r.dataFile = TestPointName::dataFile(dataDir, name);
    qDebug() << "delFile:" << r.dataFile;
    const QString bak = dataDir + QLatin1String("/Bak");
    r.backupFile = TestPointName::dataFile(bak, name);
    ManagementResult notes = ManagementResult::success();
    if (SafeFile::exists(r.dataFile)) {
        if (SafeFile::isDir(bak))
            qDebug() << "文件夹已存在:" << bak;
        else if (!SafeFile::exists(bak) && QDir().mkdir(bak))
            qDebug() << "文件夹创建成功:" << bak;
        else
            qDebug() << "文件夹创建失败:" << bak;
        // Never over an existing backup: the data file then stays where it is.
        r.backedUp = SafeFile::isDir(bak) && m_io.rename(r.dataFile, r.backupFile);
        qDebug() << (r.backedUp ? "备份成功!" : "备份失败!");
        if (!r.backedUp)
            notes.addNote(tr("备份失败，数据文件仍在原处：%1").arg(r.dataFile));
    }
    auto moveBack = [&]() {
        if (r.backedUp && m_io.rename(r.backupFile, r.dataFile))
            r.backedUp = false;
    };

    QFile project(m_strProjectFile);
    ProjectTable table;
    ManagementResult status = table.open(project, QIODevice::ReadOnly);
    if (!status)
        return status;
    project.close();
    if (table.find(name) >= 0) {
        // The model goes before the entry, so that no block stays behind under another entry.
        r.model = ModelManager(m_strProjectFile, m_io).compactWithout(QStringList{name}, block);
        if (!r.model.status.ok()) {
            if (live)
                moveBack();
            return r.model.status;
        }
        r.compacted = true;
        status = table.open(project, ProjectTable::updateMode());
        if (!status)
            return status;
        QVector<TestPointEntry> kept;
        for (int i = 0; i < table.count; ++i) {
            if (!ProjectTable::sameName(ProjectFile::entryName(table.entries[size_t(i)]), name))
                kept.append(table.entries[size_t(i)]);
        }
        // The count and the entries go out in one write from 1046, so that no moment shows the
        // new count over the old entries or the reverse. The slots after the last one written keep
        // their old bytes; nobody reads past the count.
        QByteArray rewrite(4 + int(sizeof(TestPointEntry)) * kept.size(), '\0');
        const le_int32 count = kept.size();
        std::memcpy(rewrite.data(), &count, sizeof count);
        std::memcpy(rewrite.data() + 4, kept.constData(), sizeof(TestPointEntry) * size_t(kept.size()));
        const bool ok = project.seek(ProjectFile::kTestedNumOffset)
            && m_io.write(project, rewrite.constData(), rewrite.size()) && m_io.sync(project);
        if (!ok) {
            const le_int32 oldCount = table.count;
            if (project.seek(ProjectFile::kTableOffset))
                project.write(reinterpret_cast<const char*>(table.entries.data()),
                    qint64(sizeof(TestPointEntry)) * table.count);
            if (project.seek(ProjectFile::kTestedNumOffset))
                project.write(reinterpret_cast<const char*>(&oldCount), sizeof oldCount);
            r.count = table.count;
            if (live)
                moveBack();
            return ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical,
                tr("删除测点失败（无法写入工程文件）！"));
        }
        r.count = kept.size();
    } else {
        r.count = table.count;
    }
    return notes;
}

TestPointManager::DeleteResult TestPointManager::deleteTestPoint(
    const QString& name, const ProjectInfoBlock* block)
{
    DeleteResult r;
    if (name.isEmpty()) {
        r.status
            = ManagementResult(ManagementResult::NothingToDo, ManagementResult::Silent, tr("没有选择测点。"));
        return r;
    }
    const QString problem = TestPointName::problem(name);
    if (!problem.isEmpty()) {
        r.status = ManagementResult(ManagementResult::UnsafeName, ManagementResult::Warning, problem);
        return r;
    }
    const ProjectLock lock(m_strProjectFile);
    ManagementResult recovered;
    r.status = ProjectRecovery::beginWrite(lock, m_strProjectFile, m_io, recovered);
    if (!r.status)
        return r;
    {
        // A project that cannot be read keeps its data file where it is: moving it into "Bak" while
        // the entry stays would take the test point's data away behind the user's back.
        QFile project(m_strProjectFile);
        ProjectTable table;
        r.status = table.open(project, QIODevice::ReadOnly);
        if (!r.status)
            return r;
        if (table.find(name) < 0) {
            r.status = ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning,
                tr("工程中没有测点【%1】，未做任何更改！").arg(name));
            return r;
        }
    }
    // Everything the steps need: the compaction's folder, the data folder and "Bak" when there is
    // a data file to move (the room for the compaction is checked by the compaction itself).
    const QString dataDir = projectDataDir();
    const QString dataFile = TestPointName::dataFile(dataDir, name);
    const QString bak = dataDir + QLatin1String("/Bak");
    r.status = WritePreconditions::folder(QFileInfo(m_strProjectFile).absolutePath());
    if (r.status.ok() && SafeFile::exists(dataFile)) {
        r.status = WritePreconditions::folder(dataDir);
        if (r.status.ok() && SafeFile::exists(bak))
            r.status = WritePreconditions::folder(bak);
    }
    if (!r.status)
        return r;

    if (!ProjectRecovery::writeIntent(m_strProjectFile,
            QJsonObject{{"op", "delete"}, {"name", name},
                {"dataDir", ProjectRecovery::relativeDataDir(m_strProjectFile, dataDir)}})) {
        r.status = ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical,
            tr("删除测点失败（无法写入操作记录），未做任何更改！"));
        return r;
    }
    const ManagementResult done = applyDelete(name, dataDir, block, r, true);
    ProjectRecovery::clearIntent(m_strProjectFile);
    if (!done.ok()) {
        if (r.compacted || r.backedUp) {
            // The compaction stands (the model is gone) or the data file could not come back.
            QStringList changed;
            if (r.compacted)
                changed << tr("其模型已删除");
            if (r.backedUp)
                changed << tr("数据文件已移入Bak");
            r.status = ManagementResult(ManagementResult::PartlyDone, ManagementResult::Critical,
                tr("删除测点失败（%1）：测点【%2】仍在工程中，但%3。")
                    .arg(done.message(), name, changed.join(QStringLiteral("，"))));
            return r;
        }
        // Nothing changed: the compaction failed and the data file is back where it was.
        r.status = done;
        r.dataFile.clear();
        r.backupFile.clear();
        return r;
    }
    r.status = ManagementResult::success(tr("测点【%1】已删除").arg(name));
    for (const QString& note : recovered.notes() + r.model.status.notes() + done.notes())
        r.status.addNote(note);
    return r;
}
