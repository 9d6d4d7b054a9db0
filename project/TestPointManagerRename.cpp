// SPDX-License-Identifier: GPL-3.0-or-later
// TestPointManager: renaming a test point.
#include "project/TestPointManager.h"

#include "datafiles/ModelRecord.h"
#include "datafiles/SafeFile.h"
#include "project/DataFileTestNo.h"
#include "project/ProjectRecovery.h"
#include "project/ProjectTable.h"
#include "project/ProjectWrite.h"
#include "project/TestPointName.h"
#include "project/WritePreconditions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <cstring>

// Renames a test point in the three places that carry its name: the entry in the project table,
// the model record this entry points to, and the data file. renameTestPoint checks everything
// first, writes an intent record, lets applyRename do the work and clears the record at the end.
// When applyRename fails, takeRenameBack runs it again with the names swapped. For that,
// applyRename accepts a rename that is already half done and does only the remaining steps.
// renameMisfit and renameState only read: one tells why the project does not fit a given rename,
// the other describes where things stand now.
static QString tr(const char* text)
{
    return QCoreApplication::translate("TestPointManager", text);
}

// The message is the fixed headline and the reason goes into a note, so takeRenameBack has to join
// message and notes to show both.
static ManagementResult changeFailed(ManagementResult::Code code, const QString& why)
{
    ManagementResult r(code, ManagementResult::Critical, tr("更改失败!"));
    if (!why.isEmpty())
        r.addNote(why);
    return r;
}

// Shared by the rename and its way back, so both records have the same keys and differ only in
// which name is "from".
static QJsonObject renameIntent(const QString& from, const QString& to, const QString& relDir)
{
    return QJsonObject{{"op", "rename"}, {"from", from}, {"to", to}, {"dataDir", relDir}};
}

// Changes the project file first and syncs it, then the data file. A failed write to the project
// is put back here; a data file failure returns with the project already renamed, and the caller
// has to deal with that.
ManagementResult TestPointManager::applyRename(
    const QString& from, const QString& to, const QString& dataDir, RenameResult& r)
{
    QFile project(m_strProjectFile);
    ProjectTable table;
    ManagementResult status = table.open(project, ProjectTable::updateMode());
    if (!status)
        return changeFailed(status.code(), status.message());
    int index = table.find(from);
    if (index >= 0 && ProjectFile::entryName(table.entries[size_t(index)]) == ProjectTable::storedName(to))
        index = -1; // renamed already (t1 to T1 finds itself)
    const bool renameEntry = index >= 0;
    // Nothing to rename in the table, but the model record and the data file may still carry the
    // old name, so the work goes on with the entry found under the new one.
    if (!renameEntry)
        index = table.find(to);
    if (index < 0)
        return ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning,
            tr("工程中没有测点【%1】，未做任何更改！").arg(from));
    // A copy, because entry below is a reference into the table and setEntryName changes it in
    // place; the copy is what gets written back on failure.
    const TestPointEntry before = table.entries[size_t(index)];
    TestPointEntry& entry = table.entries[size_t(index)];
    if (renameEntry)
        ProjectFile::setEntryName(entry, to);
    // The whole 32-byte field, not just the text of the name.
    r.testNo = QByteArray(entry.szName, 32);
    // Zero means the entry has no model record, and the block below is skipped.
    const qint64 offset = entry.nModelOffset;
    ModelRecord record;
    QByteArray oldRecord;
    bool ok = true;
    if (offset != 0) {
        // Only a record that lies wholly behind the table is rewritten: a damaged offset must not
        // make the rename write into the header or the table.
        if (offset >= ProjectFile::kModelsOffset && offset + qint64(sizeof record) <= project.size()
            && project.seek(offset)
            && project.read(reinterpret_cast<char*>(&record), sizeof record) == qint64(sizeof record)) {
            // A record that already has the new name is left alone, as happens when an earlier run
            // got this far.
            if (std::memcmp(record.szTestNo, entry.szName, sizeof record.szTestNo) != 0) {
                // Kept before the write, so that even a partly written record can be put back.
                // While oldRecord is empty, the record has not been touched.
                oldRecord = QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
                std::memcpy(record.szTestNo, entry.szName, sizeof record.szTestNo);
                ok = project.seek(offset)
                    && m_io.write(project, reinterpret_cast<const char*>(&record), sizeof record);
                r.modelUpdated = ok;
            }
        } else {
            // A bad offset or a short read does not stop the rename; the user gets a note and the
            // entry is still renamed.
            status.addNote(tr("测点【%1】的模型位置无效（%2），模型记录未更改").arg(from).arg(offset));
        }
    }
    // The entry alone: the other 511 stay out of harm's way.
    const qint64 entryPos = ProjectFile::entryOffset(index);
    // Skipped when the record could not be written, as ok is already false.
    if (renameEntry)
        ok = ok && project.seek(entryPos)
            && m_io.write(project, reinterpret_cast<const char*>(&entry), sizeof entry);
    // Syncs only if something was written: with the record and the entry both renamed earlier,
    // there is nothing to flush.
    ok = ok && (oldRecord.isEmpty() && !renameEntry ? true : m_io.sync(project));
    if (!ok) {
        // Back as it was, each step checked: what cannot be put back is said.
        const bool recordBack = oldRecord.isEmpty() || m_io.putBack(project, offset, oldRecord);
        // Runs even if the entry was never reached; it then writes the same bytes over themselves.
        const bool entryBack = !renameEntry
            || m_io.putBack(
                project, entryPos, QByteArray(reinterpret_cast<const char*>(&before), int(sizeof before)));
        // After a failure this is true only when the new name may still stand in the model record.
        r.modelUpdated = !recordBack;
        ManagementResult failed = changeFailed(ManagementResult::WriteFailed, tr("无法写入工程文件"));
        if (!recordBack || !entryBack)
            failed.addNote(tr("工程文件也未能恢复原状"));
        return failed;
    }
    project.close();
    // Set once the project part is done, so a later data file failure leaves them filled;
    // takeRenameBack resets them.
    r.index = index;
    r.entry = entry;

    // The data file, under the old name or (when a run cut short renamed it) the new one.
    const QString oldFile = TestPointName::dataFile(dataDir, from);
    const QString newFile = TestPointName::dataFile(dataDir, to);
    const QString path = SafeFile::exists(oldFile) ? oldFile : newFile;
    if (!SafeFile::exists(path)) {
        // Only where a run cut short is finished: the live rename checked its data file first.
        status.addNote(tr("数据文件不存在：%1").arg(oldFile));
        return status;
    }
    // The number inside the file changes before the file name. If the run stops in between, the
    // file is still found under the old name, and the next run sets the number again and then
    // renames.
    if (!DataFileTestNo::setName(m_io, path, to))
        return changeFailed(ManagementResult::DataFileFailed, tr("写入数据文件失败：%1").arg(path));
    qDebug() << "Modified FileName   oldFileName:" << oldFile << ", newFileName;" << newFile;
    // A file found under the new name was renamed by an earlier run and needs only its number set.
    if (path == oldFile && oldFile != newFile) {
        if (!m_io.rename(oldFile, newFile))
            return changeFailed(ManagementResult::DataFileFailed, tr("数据文件更名失败：%1").arg(oldFile));
    }
    r.fileRenamed = true;
    return status;
}

// Writes nothing to disk, but fills r.oldFile and r.newFile, which renameTestPoint and
// takeRenameBack use later.
ManagementResult TestPointManager::checkRename(const ProjectTable& table, const QString& oldName,
    const QString& newName, const QString& dataDir, RenameResult& r) const
{
    const int index = table.find(oldName);
    if (index < 0)
        return ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning,
            tr("工程中没有测点【%1】，未做任何更改！").arg(oldName));
    r.oldFile = TestPointName::dataFile(dataDir, oldName);
    r.newFile = TestPointName::dataFile(dataDir, newName);
    // A name another test point has, or a data file that is not this one (a link of that name
    // too), would leave two entries on one file and this point's data file stranded: refused
    // before anything is written.
    bool taken = false;
    // The point's own entry is left out, so that t1 to T1 is not refused because of itself.
    for (int i = 0; i < table.count && !taken; ++i)
        taken = i != index && ProjectTable::named(table.entries[size_t(i)], newName);
    const QFileInfo oldInfo(r.oldFile), newInfo(r.newFile);
    // Where the file system ignores case, t1.abd and T1.abd are one file and the canonical paths
    // agree. The regular-file tests are needed too, as canonicalFilePath follows links and a link
    // to the old file would look like the file itself.
    if (SafeFile::exists(r.newFile)
        && !(SafeFile::isRegularFile(r.newFile) && SafeFile::isRegularFile(r.oldFile)
            && oldInfo.canonicalFilePath() == newInfo.canonicalFilePath()))
        taken = true;
    if (taken)
        return ManagementResult(ManagementResult::NameTaken, ManagementResult::Warning,
            tr("测点编号【%1】已存在，未做任何更改！").arg(newName));
    // Everything the steps need, before the first of them.
    ManagementResult status = WritePreconditions::dataFile(r.oldFile);
    // Only this code gets the rename headline; refusals for a link or a read-only file keep their
    // own text.
    if (status.code() == ManagementResult::DataFileFailed)
        status = changeFailed(ManagementResult::DataFileFailed, status.message());
    if (status.ok())
        status = WritePreconditions::folder(dataDir);
    if (status.ok() && SafeFile::nameTooLong(dataDir, QFileInfo(r.newFile).fileName()))
        status = ManagementResult(ManagementResult::UnsafeName, ManagementResult::Warning,
            tr("测点编号【%1】太长，不能用作文件名，未做任何更改！").arg(newName));
    return status;
}

// Reads the table and the folder again instead of relying on the result's flags, since it is
// called when the way back has failed too.
QString TestPointManager::renameState(
    const QString& oldName, const QString& newName, const QString& dataDir) const
{
    QFile project(m_strProjectFile);
    ProjectTable table;
    QString entry = tr("测点表无法读取");
    if (table.open(project, QIODevice::ReadOnly).ok()) {
        const int i = table.find(newName) >= 0 ? table.find(newName) : table.find(oldName);
        entry = i >= 0 ? tr("测点表中为【%1】").arg(ProjectFile::entryName(table.entries[size_t(i)]))
                       : tr("测点表中没有该测点");
    }
    QString file = tr("数据文件不在");
    // There is no early exit, so if both files exist the one under the new name is reported.
    for (const QString& name : {oldName, newName})
        if (SafeFile::exists(TestPointName::dataFile(dataDir, name)))
            file = tr("数据文件为%1").arg(TestPointName::dataFile(dataDir, name));
    return entry + QStringLiteral("，") + file;
}

// If the first run failed before the entry changed, the reverse run finds it under oldName and
// takes that step as done.
void TestPointManager::takeRenameBack(const QString& oldName, const QString& newName, const QString& dataDir,
    const QByteArray& oldField, const ManagementResult& failed, RenameResult& r)
{
    // The record now says the other way round, so that a crash in the middle of this is taken
    // back too.
    const QString relDir = ProjectRecovery::relativeDataDir(m_strProjectFile, dataDir);
    // A result of its own, so that the reverse run does not overwrite the paths in r.
    RenameResult back;
    bool undone = ProjectRecovery::writeIntent(m_strProjectFile, renameIntent(newName, oldName, relDir))
        && applyRename(newName, oldName, dataDir, back).ok();
    // The reverse run wrote oldName into the file, but the field may have held something else
    // before; the saved bytes restore it.
    if (undone && !oldField.isEmpty())
        undone = DataFileTestNo::putBack(m_io, r.oldFile, oldField);
    // A record that cannot be cleared counts as not undone, because the next open would still act
    // on it.
    if (undone && ProjectRecovery::clearIntent(m_strProjectFile)) {
        r.status = failed;
        r.status.addNote(tr("已恢复原状，未做任何更改"));
        r.index = -1;
        r.entry = TestPointEntry{};
        r.modelUpdated = r.fileRenamed = false;
        return;
    }
    // Neither old nor new for certain: the record stays, and the next open carries on from it.
    r.status = ManagementResult(ManagementResult::PartlyDone, ManagementResult::Critical,
        tr("更改失败!测点【%1】未能完全更名为【%2】：%3。现在%4。工程下次打开时将继续处理。")
            .arg(oldName, newName,
                (QStringList{failed.message()} + failed.notes()).join(QStringLiteral("；")),
                renameState(oldName, newName, dataDir)));
}

// Up to the intent record nothing of the test point is changed, so each refusal before it simply
// returns.
TestPointManager::RenameResult TestPointManager::renameTestPoint(
    const QString& oldName, const QString& newName, bool requireDataFile)
{
    Q_UNUSED(requireDataFile)
    RenameResult r;
    if (newName == oldName) {
        r.status = ManagementResult(
            ManagementResult::NothingToDo, ManagementResult::Silent, tr("测点编号未改变。"));
        return r;
    }
    // The new name must also fit the table field; the old one only has to be usable in a path.
    for (const QString& problem : {TestPointName::newNameProblem(newName), TestPointName::problem(oldName)}) {
        if (!problem.isEmpty()) {
            r.status = ManagementResult(ManagementResult::UnsafeName, ManagementResult::Warning, problem);
            return r;
        }
    }
    qDebug() << "projectName:" << m_strProjectFile;
    ProjectWrite write(m_strProjectFile, m_io);
    r.status = write.begin();
    if (r.status.code() == ManagementResult::OpenFailed)
        r.status = changeFailed(ManagementResult::OpenFailed, r.status.message());
    if (!r.status)
        return r;
    const QString dataDir = projectDataDir();
    r.status = checkRename(write.table(), oldName, newName, dataDir, r);
    if (!r.status)
        return r;
    // The data file's test number as it stands, to put back on failure.
    QByteArray oldField;
    // Read before the intent is written, so that a failure here leaves nothing to undo.
    if (!DataFileTestNo::current(r.oldFile, &oldField)) {
        r.status = changeFailed(ManagementResult::DataFileFailed, tr("打开数据文件失败：%1").arg(r.oldFile));
        return r;
    }

    const QString relDir = ProjectRecovery::relativeDataDir(m_strProjectFile, dataDir);
    if (!ProjectRecovery::writeIntent(m_strProjectFile, renameIntent(oldName, newName, relDir))) {
        r.status = changeFailed(ManagementResult::WriteFailed, tr("无法写入操作记录，未做任何更改"));
        return r;
    }
    const ManagementResult done = applyRename(oldName, newName, dataDir, r);
    if (!done.ok()) {
        takeRenameBack(oldName, newName, dataDir, oldField, done, r);
        return r;
    }
    if (!ProjectRecovery::clearIntent(m_strProjectFile))
        qDebug() << "rename: the intent record stays, the next open removes it";
    r.status = ManagementResult::success(tr("测点【%1】已更名为【%2】").arg(oldName, newName));
    write.addRecoveryNotes(r.status);
    // The status was built anew above, so notes such as an invalid model offset have to be carried
    // over.
    for (const QString& note : done.notes())
        r.status.addNote(note);
    return r;
}

// Gives the reason why the rename cannot be carried on, or an empty text when it can.
QString TestPointManager::renameMisfit(const QString& from, const QString& to, const QString& dataDir) const
{
    QFile project(m_strProjectFile);
    ProjectTable table;
    const ManagementResult status = table.open(project, QIODevice::ReadOnly);
    if (!status)
        return status.message();
    const int f = table.find(from), t = table.find(to);
    // With t1 to T1 both lookups can hit the same entry, which is no conflict.
    if (f >= 0 && t >= 0 && f != t)
        return tr("测点【%1】和【%2】都在工程中").arg(from, to);
    if (f < 0 && t < 0)
        return tr("工程中既没有测点【%1】也没有【%2】").arg(from, to);
    const QString oldFile = TestPointName::dataFile(dataDir, from);
    const QString newFile = TestPointName::dataFile(dataDir, to);
    const bool hasOld = SafeFile::exists(oldFile), hasNew = SafeFile::exists(newFile);
    if (hasOld && hasNew && QFileInfo(oldFile).canonicalFilePath() != QFileInfo(newFile).canonicalFilePath())
        return tr("数据文件%1和%2都在").arg(oldFile, newFile);
    // A missing data file is no misfit: applyRename only adds a note for it.
    for (const QString& file : {oldFile, newFile})
        if (SafeFile::exists(file) && !SafeFile::isRegularFile(file))
            return tr("%1不是普通文件").arg(file);
    return QString();
}
