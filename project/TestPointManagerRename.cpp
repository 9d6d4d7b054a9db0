// SPDX-License-Identifier: GPL-3.0-or-later
// TestPointManager: renaming a test point.
#include "project/TestPointManager.h"

#include "base/Gb18030.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectLock.h"
#include "datafiles/SafeFile.h"
#include "datafiles/TestDataFile.h"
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

#include <fcntl.h>
#include <unistd.h>

static QString tr(const char* text)
{
    return QCoreApplication::translate("TestPointManager", text);
}

static ManagementResult changeFailed(ManagementResult::Code code, const QString& why)
{
    ManagementResult r(code, ManagementResult::Critical, tr("更改失败!"));
    if (!why.isEmpty())
        r.addNote(why);
    return r;
}

// Test number field of a data file: 100 bytes in the new layout, of which the rename writes as
// many as a table entry's name holds (32); 10 bytes in the old layout.
static int testNoBytes(QFile& data)
{
    if (!data.seek(0))
        return TestDataFile::kOldLayout.testNoSize;
    return TestDataFile::isNewLayout(data.read(TestDataFile::kHeaderSize))
        ? ProjectFile::kMaxEntryNameBytes
        : TestDataFile::kOldLayout.testNoSize;
}

// Opens a data file for writing without following a link.
static bool openNoFollow(QFile& file, const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

ManagementResult TestPointManager::applyRename(
    const QString& from, const QString& to, const QString& dataDir, RenameResult& r)
{
    QFile project(m_strProjectFile);
    ProjectTable table;
    ManagementResult status = table.open(project, ProjectTable::updateMode());
    if (!status)
        return changeFailed(status.code(), status.message());
    int index = table.find(from);
    if (index >= 0 && ProjectFile::entryName(table.entries[size_t(index)]) == to)
        index = -1; // renamed already (t1 to T1 finds itself)
    const bool renameEntry = index >= 0;
    if (!renameEntry)
        index = table.find(to);
    if (index < 0)
        return ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning,
            tr("工程中没有测点【%1】，未做任何更改！").arg(from));
    const TestPointEntry before = table.entries[size_t(index)];
    TestPointEntry& entry = table.entries[size_t(index)];
    if (renameEntry)
        ProjectFile::setEntryName(entry, to);
    r.testNo = QByteArray(entry.szName, 32);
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
            if (std::memcmp(record.szTestNo, entry.szName, sizeof record.szTestNo) != 0) {
                oldRecord = QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
                std::memcpy(record.szTestNo, entry.szName, sizeof record.szTestNo);
                ok = project.seek(offset)
                    && m_io.write(project, reinterpret_cast<const char*>(&record), sizeof record);
                r.modelUpdated = ok;
            }
        } else {
            status.addNote(tr("测点【%1】的模型位置无效（%2），模型记录未更改").arg(from).arg(offset));
        }
    }
    // The entry alone: the other 511 stay out of harm's way.
    const qint64 entryPos = ProjectFile::entryOffset(index);
    if (renameEntry)
        ok = ok && project.seek(entryPos)
            && m_io.write(project, reinterpret_cast<const char*>(&entry), sizeof entry);
    ok = ok && (oldRecord.isEmpty() && !renameEntry ? true : m_io.sync(project));
    if (!ok) {
        if (!oldRecord.isEmpty() && project.seek(offset))
            project.write(oldRecord);
        if (project.seek(entryPos))
            project.write(reinterpret_cast<const char*>(&before), sizeof before);
        r.modelUpdated = false;
        return changeFailed(ManagementResult::WriteFailed, tr("无法写入工程文件"));
    }
    project.close();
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
    QFile data;
    if (!openNoFollow(data, path))
        return changeFailed(ManagementResult::DataFileFailed, tr("打开数据文件失败：%1").arg(path));
    const int width = testNoBytes(data);
    char field[ProjectFile::kMaxEntryNameBytes + 1] = {};
    toGb18030(to, field, width);
    // The test number starts at 72 in both layouts.
    const bool same
        = data.seek(TestDataFile::kNewLayout.testNoOffset) && data.read(width) == QByteArray(field, width);
    if (!same
        && (!data.seek(TestDataFile::kNewLayout.testNoOffset) || !m_io.write(data, field, width)
            || !m_io.sync(data)))
        return changeFailed(ManagementResult::DataFileFailed, tr("写入数据文件失败：%1").arg(path));
    data.close();
    qDebug() << "Modified FileName   oldFileName:" << oldFile << ", newFileName;" << newFile;
    if (path == oldFile && oldFile != newFile) {
        if (!m_io.rename(oldFile, newFile))
            return changeFailed(ManagementResult::DataFileFailed, tr("数据文件更名失败：%1").arg(oldFile));
    }
    r.fileRenamed = true;
    return status;
}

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
    for (const QString& name : {newName, oldName}) {
        const QString problem = TestPointName::problem(name);
        if (!problem.isEmpty()) {
            r.status = ManagementResult(ManagementResult::UnsafeName, ManagementResult::Warning, problem);
            return r;
        }
    }
    qDebug() << "projectName:" << m_strProjectFile;
    const ProjectLock lock(m_strProjectFile);
    ManagementResult recovered;
    r.status = ProjectRecovery::beginWrite(lock, m_strProjectFile, m_io, recovered);
    if (r.status.code() == ManagementResult::OpenFailed)
        r.status = changeFailed(ManagementResult::OpenFailed, r.status.message());
    if (!r.status)
        return r;
    ProjectTable table;
    {
        QFile project(m_strProjectFile);
        r.status = table.open(project, QIODevice::ReadOnly);
        if (!r.status)
            return r;
    }
    const int index = table.find(oldName);
    if (index < 0) {
        r.status = ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning,
            tr("工程中没有测点【%1】，未做任何更改！").arg(oldName));
        return r;
    }
    const QString dataDir = projectDataDir();
    r.oldFile = TestPointName::dataFile(dataDir, oldName);
    r.newFile = TestPointName::dataFile(dataDir, newName);
    // A name another test point has, or a data file that is not this one (a link of that name
    // too), would leave two entries on one file and this point's data file stranded: refused
    // before anything is written.
    bool taken = false;
    for (int i = 0; i < table.count && !taken; ++i)
        taken
            = i != index && ProjectTable::sameName(ProjectFile::entryName(table.entries[size_t(i)]), newName);
    const QFileInfo oldInfo(r.oldFile), newInfo(r.newFile);
    if (SafeFile::exists(r.newFile)
        && !(SafeFile::isRegularFile(r.newFile) && SafeFile::isRegularFile(r.oldFile)
            && oldInfo.canonicalFilePath() == newInfo.canonicalFilePath()))
        taken = true;
    if (taken) {
        r.status = ManagementResult(ManagementResult::NameTaken, ManagementResult::Warning,
            tr("测点编号【%1】已存在，未做任何更改！").arg(newName));
        return r;
    }
    // Everything the steps need, before the first of them.
    r.status = WritePreconditions::dataFile(r.oldFile);
    if (r.status.code() == ManagementResult::DataFileFailed)
        r.status = changeFailed(ManagementResult::DataFileFailed, r.status.message());
    if (r.status.ok())
        r.status = WritePreconditions::folder(dataDir);
    if (r.status.ok() && SafeFile::nameTooLong(dataDir, QFileInfo(r.newFile).fileName()))
        r.status = ManagementResult(ManagementResult::UnsafeName, ManagementResult::Warning,
            tr("测点编号【%1】太长，不能用作文件名，未做任何更改！").arg(newName));
    if (!r.status)
        return r;
    QByteArray oldField; // the data file's test number as it stands, to put back on failure
    int width = 0;
    {
        QFile data;
        if (!openNoFollow(data, r.oldFile)) {
            r.status
                = changeFailed(ManagementResult::DataFileFailed, tr("打开数据文件失败：%1").arg(r.oldFile));
            return r;
        }
        width = testNoBytes(data);
        oldField = data.seek(TestDataFile::kNewLayout.testNoOffset) ? data.read(width) : QByteArray();
    }

    const QString relDir = ProjectRecovery::relativeDataDir(m_strProjectFile, dataDir);
    if (!ProjectRecovery::writeIntent(m_strProjectFile,
            QJsonObject{{"op", "rename"}, {"from", oldName}, {"to", newName}, {"dataDir", relDir}})) {
        r.status = changeFailed(ManagementResult::WriteFailed, tr("无法写入操作记录，未做任何更改"));
        return r;
    }
    const ManagementResult done = applyRename(oldName, newName, dataDir, r);
    if (done.ok()) {
        ProjectRecovery::clearIntent(m_strProjectFile);
        r.status = ManagementResult::success(tr("测点【%1】已更名为【%2】").arg(oldName, newName));
        for (const QString& note : recovered.notes() + done.notes())
            r.status.addNote(note);
        return r;
    }
    // Take back what was done: the record now says the other way round, so that a crash in the
    // middle of this is taken back too.
    RenameResult back;
    bool undone = ProjectRecovery::writeIntent(m_strProjectFile,
                      QJsonObject{{"op", "rename"}, {"from", newName}, {"to", oldName}, {"dataDir", relDir}})
        && applyRename(newName, oldName, dataDir, back).ok();
    if (undone && oldField.size() == width) {
        QFile data;
        undone = openNoFollow(data, r.oldFile) && data.seek(TestDataFile::kNewLayout.testNoOffset)
            && data.write(oldField) == width && m_io.sync(data);
    }
    if (undone) {
        ProjectRecovery::clearIntent(m_strProjectFile);
        r.status = done;
        r.status.addNote(tr("已恢复原状，未做任何更改"));
        r.index = -1;
        r.entry = TestPointEntry{};
        r.modelUpdated = r.fileRenamed = false;
        return r;
    }
    r.status = ManagementResult(ManagementResult::PartlyDone, ManagementResult::Critical,
        tr("更改失败!测点【%1】未能完全更名为【%2】：%3。工程下次打开时将继续处理。")
            .arg(oldName, newName, (QStringList{done.message()} + done.notes()).join(QStringLiteral("；"))));
    return r;
}
