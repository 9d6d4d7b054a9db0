// SPDX-License-Identifier: GPL-3.0-or-later
// TestPointManager: renaming a test point.
#include "project/TestPointManager.h"

#include "app/Gb18030.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/TestDataFile.h"
#include "project/ProjectTable.h"
#include "project/TestPointName.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cstring>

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
    return TestDataFile::isNewLayout(data.read(TestDataFile::kHeaderSize))
        ? ProjectFile::kMaxEntryNameBytes
        : TestDataFile::kOldLayout.testNoSize;
}

TestPointManager::RenameResult TestPointManager::renameTestPoint(
    const QString& oldName, const QString& newName, bool requireDataFile)
{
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
    QFile project(m_strProjectFile);
    if (!project.open(ProjectTable::updateMode())) {
        r.status
            = changeFailed(ManagementResult::OpenFailed, tr("打开工程文件失败：%1").arg(m_strProjectFile));
        return r;
    }
    ProjectTable table;
    r.status = table.read(project);
    if (!r.status)
        return r;
    const int index = table.find(oldName);
    if (index < 0) {
        r.status = ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning,
            tr("工程中没有测点【%1】，未做任何更改！").arg(oldName));
        return r;
    }
    const QString dataDir = projectDataDir();
    r.oldFile = TestPointName::dataFile(dataDir, oldName);
    r.newFile = TestPointName::dataFile(dataDir, newName);
    // A name another test point has, or a data file that is not this one, would leave two entries
    // on one file and this point's data file stranded: refused before anything is written.
    bool taken = false;
    for (int i = 0; i < table.count && !taken; ++i)
        taken
            = i != index && ProjectTable::sameName(ProjectFile::entryName(table.entries[size_t(i)]), newName);
    const QFileInfo oldInfo(r.oldFile), newInfo(r.newFile);
    if (newInfo.exists() && !(oldInfo.exists() && oldInfo.canonicalFilePath() == newInfo.canonicalFilePath()))
        taken = true;
    if (taken) {
        r.status = ManagementResult(ManagementResult::NameTaken, ManagementResult::Warning,
            tr("测点编号【%1】已存在，未做任何更改！").arg(newName));
        return r;
    }

    if (requireDataFile) {
        QFile data(r.oldFile);
        if (!data.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
            r.status
                = changeFailed(ManagementResult::DataFileFailed, tr("打开数据文件失败：%1").arg(r.oldFile));
            return r;
        }
    }
    const auto before = table.entries;
    TestPointEntry& entry = table.entries[size_t(index)];
    ProjectFile::setEntryName(entry, newName);
    r.testNo = QByteArray(entry.szName, 32);
    bool ok = true;
    const qint64 offset = entry.nModelOffset;
    ModelRecord record;
    QByteArray oldRecord;
    if (offset != 0) {
        // Only a record that lies wholly behind the table is rewritten: a damaged offset must not
        // make the rename write into the header or the table.
        if (offset >= ProjectFile::kModelsOffset && offset + qint64(sizeof record) <= project.size()
            && project.seek(offset)
            && project.read(reinterpret_cast<char*>(&record), sizeof record) == qint64(sizeof record)) {
            oldRecord = QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
            std::memcpy(record.szTestNo, entry.szName, sizeof record.szTestNo);
            ok = project.seek(offset)
                && m_io.write(project, reinterpret_cast<const char*>(&record), sizeof record);
            r.modelUpdated = ok;
        } else {
            r.status.addNote(tr("测点【%1】的模型位置无效（%2），模型记录未更改").arg(oldName).arg(offset));
        }
    }
    // The table as read with this one entry changed: writing the entry alone gives the same bytes
    // and leaves the other 511 out of harm's way.
    const qint64 entryPos = ProjectFile::entryOffset(index);
    ok = ok && project.seek(entryPos)
        && m_io.write(project, reinterpret_cast<const char*>(&entry), sizeof entry) && m_io.sync(project);
    if (!ok) {
        if (!oldRecord.isEmpty() && project.seek(offset))
            project.write(oldRecord);
        if (project.seek(entryPos))
            project.write(reinterpret_cast<const char*>(&before[size_t(index)]), sizeof entry);
        r.status = changeFailed(ManagementResult::WriteFailed, tr("无法写入工程文件"));
        r.modelUpdated = false;
        return r;
    }
    project.close();
    r.index = index;
    r.entry = entry;

    // From here on the project keeps its change, as it always has: the user sees "更改失败!".
    QFile data(r.oldFile);
    if (!data.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        r.status = changeFailed(ManagementResult::DataFileFailed, tr("打开数据文件失败：%1").arg(r.oldFile));
        return r;
    }
    const int width = testNoBytes(data);
    char field[ProjectFile::kMaxEntryNameBytes + 1] = {};
    toGb18030(newName, field, width);
    // The test number starts at 72 in both layouts.
    if (!data.seek(TestDataFile::kNewLayout.testNoOffset) || !m_io.write(data, field, width)
        || !m_io.sync(data)) {
        r.status = changeFailed(ManagementResult::DataFileFailed, tr("写入数据文件失败：%1").arg(r.oldFile));
        return r;
    }
    data.close();
    qDebug() << "Modified FileName   oldFileName:" << r.oldFile << ", newFileName;" << r.newFile;
    r.fileRenamed = QFile::rename(r.oldFile, r.newFile);
    r.status = ManagementResult::success(tr("测点【%1】已更名为【%2】").arg(oldName, newName));
    if (!r.fileRenamed)
        r.status.addNote(tr("数据文件更名失败：%1").arg(r.oldFile));
    return r;
}
