// SPDX-License-Identifier: GPL-3.0-or-later
// TestPointManager: deleting a test point.
#include "project/TestPointManager.h"

#include "datafiles/SafeFile.h"
#include "project/ProjectRecovery.h"
#include "project/ProjectTable.h"
#include "project/ProjectWrite.h"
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
    if (table.find(name) < 0) {
        r.count = table.count;
        return notes;
    }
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
        if (!ProjectTable::named(table.entries[size_t(i)], name))
            kept.append(table.entries[size_t(i)]);
    }
    // The count and the entries go out in one write from 1046, so that no moment shows the new
    // count over the old entries or the reverse. The slots after the last one written keep their
    // old bytes; nobody reads past the count.
    QByteArray rewrite(4 + int(sizeof(TestPointEntry)) * kept.size(), '\0');
    const le_int32 count = kept.size();
    std::memcpy(rewrite.data(), &count, sizeof count);
    std::memcpy(rewrite.data() + 4, kept.constData(), sizeof(TestPointEntry) * size_t(kept.size()));
    const bool ok = project.seek(ProjectFile::kTestedNumOffset)
        && m_io.write(project, rewrite.constData(), rewrite.size()) && m_io.sync(project);
    if (!ok) {
        // The table as the compaction left it, so that the next open can finish from there.
        QByteArray old(4 + int(sizeof(TestPointEntry)) * table.count, '\0');
        const le_int32 oldCount = table.count;
        std::memcpy(old.data(), &oldCount, sizeof oldCount);
        std::memcpy(old.data() + 4, table.entries.data(), sizeof(TestPointEntry) * size_t(table.count));
        ManagementResult failed(ManagementResult::WriteFailed, ManagementResult::Critical,
            tr("删除测点失败（无法写入工程文件）！"));
        if (!m_io.putBack(project, ProjectFile::kTestedNumOffset, old))
            failed.addNote(tr("测点表也未能恢复，可能已损坏"));
        r.count = table.count;
        return failed;
    }
    r.count = kept.size();
    return notes;
}

QString TestPointManager::deleteMisfit(const QString& name, const QString& dataDir, bool* done) const
{
    QFile project(m_strProjectFile);
    ProjectTable table;
    const ManagementResult status = table.open(project, QIODevice::ReadOnly);
    if (!status)
        return status.message();
    // The table is written last: without the entry, the data file was moved before (or stayed,
    // its backup being there). Nothing is left to do, and nothing is touched.
    *done = table.find(name) < 0;
    if (*done)
        return QString();
    const QString dataFile = TestPointName::dataFile(dataDir, name);
    const QString bak = dataDir + QLatin1String("/Bak");
    if (SafeFile::exists(dataFile) && !SafeFile::isRegularFile(dataFile))
        return tr("%1不是普通文件").arg(dataFile);
    if (SafeFile::exists(bak) && !SafeFile::isDir(bak))
        return tr("%1不是文件夹").arg(bak);
    return QString();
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
    // A project that cannot be read keeps its data file where it is: moving it into "Bak" while
    // the entry stays would take the test point's data away behind the user's back.
    ProjectWrite write(m_strProjectFile, m_io);
    r.status = write.begin();
    if (!r.status)
        return r;
    if (write.table().find(name) < 0) {
        r.status = ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning,
            tr("工程中没有测点【%1】，未做任何更改！").arg(name));
        return r;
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
    if (!done.ok() && (r.compacted || r.backedUp)) {
        // The compaction stands (the model is gone) or the data file could not come back: the
        // site is neither as it was nor deleted, so the record stays and the next open finishes
        // the delete.
        QStringList changed;
        if (r.compacted)
            changed << tr("其模型已删除");
        if (r.backedUp)
            changed << tr("数据文件已移入Bak");
        r.status = ManagementResult(ManagementResult::PartlyDone, ManagementResult::Critical,
            tr("删除测点失败（%1）：测点【%2】仍在工程中，但%3。工程下次打开时将继续删除。")
                .arg((QStringList{done.message()} + done.notes()).join(QStringLiteral("；")), name,
                    changed.join(QStringLiteral("，"))));
        return r;
    }
    ProjectRecovery::clearIntent(m_strProjectFile);
    if (!done.ok()) {
        // Nothing changed: the compaction failed and the data file is back where it was.
        r.status = done;
        r.dataFile.clear();
        r.backupFile.clear();
        return r;
    }
    r.status = ManagementResult::success(tr("测点【%1】已删除").arg(name));
    write.addRecoveryNotes(r.status);
    for (const QString& note : r.model.status.notes() + done.notes())
        r.status.addNote(note);
    return r;
}
