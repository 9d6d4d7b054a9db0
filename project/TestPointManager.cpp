// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QJsonArray>
#include <QJsonObject>

#include <cstring>

static QString tr(const char* text)
{
    return QCoreApplication::translate("TestPointManager", text);
}

TestPointManager::TestPointManager(const QString& projectPath, ProjectIo& io)
    : m_strProjectFile(projectPath)
    , m_io(io)
{
}

static QString firstDataFile(const QString& dir)
{
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        if (f.fileName().endsWith(QLatin1String("abd"), Qt::CaseInsensitive))
            return f.filePath();
    }
    return QString();
}

QString TestPointManager::projectDataDir(const QString& projectPath)
{
    const QString p = QFileInfo(projectPath).absolutePath();
    if (!firstDataFile(p).isEmpty()) {
        qDebug() << "Found file in current directory:" << p;
        return p;
    }
    const QFileInfoList dirs
        = QDir(p).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& d : dirs) {
        const QString file = firstDataFile(d.filePath());
        if (!file.isEmpty()) {
            qDebug() << "Found file in subdirectory:" << file;
            return d.filePath();
        }
    }
    // No data file anywhere yet (a new project): the data files go beside the project file.
    qDebug() << "No data file found, using the project folder:" << p;
    return p;
}

static ManagementResult tableFull(const QStringList& refused)
{
    QStringList shown;
    for (const QString& f : refused)
        shown.append(QFileInfo(f).fileName());
    return ManagementResult(ManagementResult::TableFull, ManagementResult::Warning,
        tr("工程最多容纳%1个测点，以下%2个文件未添加：\n%3")
            .arg(kMaxTestPoints)
            .arg(refused.size())
            .arg(shown.join(QLatin1Char('\n'))));
}

TestPointManager::AddResult TestPointManager::addTestPoints(const QStringList& files, bool allOrNothing)
{
    AddResult r;
    if (m_strProjectFile.isEmpty() || files.isEmpty()) {
        r.status
            = ManagementResult(ManagementResult::NothingToDo, ManagementResult::Silent, tr("没有选择文件。"));
        return r;
    }
    // Every name is checked before anything is copied, so a bad one leaves everything as it was.
    QStringList names;
    for (const QString& f : files) {
        const QString name = QFileInfo(f).fileName().section(QLatin1Char('.'), 0, 0);
        const QString problem = TestPointName::problem(name);
        if (!problem.isEmpty()) {
            r.status = ManagementResult(ManagementResult::UnsafeName, ManagementResult::Warning,
                tr("文件【%1】：%2").arg(QFileInfo(f).fileName(), problem));
            return r;
        }
        names.append(name);
    }
    const ProjectLock lock(m_strProjectFile);
    ManagementResult recovered;
    r.status = ProjectRecovery::beginWrite(lock, m_strProjectFile, m_io, recovered);
    if (!r.status)
        return r;
    // The project is checked before the copies too: a file the writers refuse gets none.
    ProjectTable table;
    {
        QFile project(m_strProjectFile);
        r.status = table.open(project, QIODevice::ReadOnly);
        if (!r.status)
            return r;
    }
    qDebug() << "open project name:" << m_strProjectFile;

    const int room = kMaxTestPoints - table.count;
    QStringList chosen = files;
    if (chosen.size() > room) {
        const int take = allOrNothing ? 0 : room;
        for (int i = take; i < chosen.size(); ++i)
            r.refused.append(chosen[i]);
        chosen = chosen.mid(0, take);
        names = names.mid(0, take);
        if (chosen.isEmpty()) {
            r.count = r.firstIndex = table.count;
            r.status = tableFull(r.refused);
            return r;
        }
    }
    const int total = table.count + chosen.size();
    qDebug() << "testedNum:" << table.count << ", totalNum:" << total;

    const QString dataDir = projectDataDir();
    r.status = WritePreconditions::folder(dataDir);
    if (!r.status)
        return r;
    // Where each file goes, before anything is copied.
    QStringList targets, created, missing;
    qint64 bytes = 0;
    for (int i = 0; i < chosen.size(); ++i) {
        QString name = names[i];
        QString target = TestPointName::dataFile(dataDir, name);
        if (SafeFile::exists(target) || targets.contains(target)) {
            name += QLatin1String("_1");
            target = TestPointName::dataFile(dataDir, name);
        }
        if (SafeFile::exists(target) || targets.contains(target)) {
            // A copy never overwrites: this file cannot come in.
            if (allOrNothing) {
                r.status = ManagementResult(ManagementResult::NameTaken, ManagementResult::Warning,
                    tr("数据文件%1已存在，未做任何更改！").arg(target));
                return r;
            }
            r.copyFailed.append(name);
        } else if (!QFileInfo(chosen[i]).isFile()) {
            missing.append(chosen[i]);
        } else {
            created.append(name);
            bytes += QFileInfo(chosen[i]).size();
        }
        targets.append(target);
        r.added.append(name);
        r.entries.append(ProjectFile::makeEntry(name));
    }
    if (!missing.isEmpty()) {
        r = AddResult();
        r.status = ManagementResult(ManagementResult::OpenFailed, ManagementResult::Warning,
            tr("无法读取文件%1，未做任何更改！").arg(missing.join(QStringLiteral("、"))));
        return r;
    }
    r.status = WritePreconditions::room(dataDir, bytes);
    if (!r.status) {
        r.added.clear();
        r.entries.clear();
        r.copyFailed.clear();
        return r;
    }

    auto failed = [&](const QString& message) {
        const QStringList refused = r.refused;
        r = AddResult();
        r.refused = refused;
        r.status = ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical, message);
        return r;
    };
    if (!ProjectRecovery::writeIntent(m_strProjectFile,
            QJsonObject{{"op", "add"}, {"count", table.count}, {"names", QJsonArray::fromStringList(r.added)},
                {"created", QJsonArray::fromStringList(created)},
                {"dataDir", ProjectRecovery::relativeDataDir(m_strProjectFile, dataDir)}}))
        return failed(tr("添加测点失败（无法写入操作记录），未做任何更改！"));
    QStringList copied;
    for (int i = 0; i < chosen.size(); ++i) {
        if (!created.contains(r.added[i]))
            continue;
        if (!m_io.copy(chosen[i], targets[i])) {
            for (const QString& c : copied)
                SafeFile::removeDurably(c);
            ProjectRecovery::clearIntent(m_strProjectFile);
            return failed(
                tr("添加测点失败（无法复制%1），未做任何更改！").arg(QFileInfo(chosen[i]).fileName()));
        }
        copied.append(targets[i]);
    }

    QFile project(m_strProjectFile);
    r.status = table.open(project, ProjectTable::updateMode());
    const qint64 at = ProjectFile::entryOffset(table.count);
    const le_int32 count = total;
    // The entries behind the count first, then the count: a crash between them leaves the old table.
    bool ok = r.status.ok() && project.seek(at)
        && m_io.write(project, reinterpret_cast<const char*>(r.entries.constData()),
            qint64(sizeof(TestPointEntry)) * r.entries.size())
        && m_io.sync(project) && project.seek(ProjectFile::kTestedNumOffset)
        && m_io.write(project, reinterpret_cast<const char*>(&count), sizeof count) && m_io.sync(project);
    if (!ok) {
        // Put the table back as it was and take the fresh copies away again.
        const le_int32 oldCount = table.count;
        if (project.isOpen()) {
            if (project.seek(ProjectFile::kTestedNumOffset))
                project.write(reinterpret_cast<const char*>(&oldCount), sizeof oldCount);
            if (project.seek(at))
                project.write(reinterpret_cast<const char*>(table.entries.data() + table.count),
                    qint64(sizeof(TestPointEntry)) * r.entries.size());
        }
        for (const QString& c : copied)
            SafeFile::removeDurably(c);
        ProjectRecovery::clearIntent(m_strProjectFile);
        return failed(tr("添加测点失败（无法写入工程文件），未做任何更改！"));
    }
    project.close();
    ProjectRecovery::clearIntent(m_strProjectFile);
    r.firstIndex = table.count;
    r.count = total;
    r.status = ManagementResult::success();
    for (const QString& note : recovered.notes())
        r.status.addNote(note);
    if (!r.copyFailed.isEmpty()) {
        r.status = ManagementResult(ManagementResult::PartlyDone, ManagementResult::Warning,
            tr("已添加测点：%1；其中%2的数据文件已存在，未复制，这些测点指向已有的文件。")
                .arg(r.added.join(QStringLiteral("、")), r.copyFailed.join(QStringLiteral("、"))));
        if (!r.refused.isEmpty())
            r.status.addNote(tableFull(r.refused).message());
    } else if (!r.refused.isEmpty()) {
        r.status = tableFull(r.refused);
    }
    return r;
}

ManagementResult TestPointManager::settleAdd(
    int oldCount, const QStringList& names, const QStringList& created, const QString& dataDir)
{
    QFile project(m_strProjectFile);
    ProjectTable table;
    const ManagementResult status = table.open(project, QIODevice::ReadOnly);
    if (!status)
        return status;
    project.close();
    bool whole = table.count == oldCount + names.size();
    for (int i = 0; whole && i < names.size(); ++i)
        whole = ProjectFile::entryName(table.entries[size_t(oldCount + i)]) == names[i];
    for (const QString& name : created) {
        const QString target = TestPointName::dataFile(dataDir, name);
        SafeFile::removeDurably(SafeFile::partPath(target));
        if (!whole && !SafeFile::removeDurably(target))
            return ManagementResult(
                ManagementResult::Unfinished, ManagementResult::Critical, tr("无法删除%1").arg(target));
    }
    if (whole || table.count == oldCount)
        return ManagementResult::success(whole
                ? tr("测点%1已添加").arg(names.join(QStringLiteral("、")))
                : tr("未完成的添加（%1）已撤销").arg(names.join(QStringLiteral("、"))));
    return ManagementResult(ManagementResult::Unfinished, ManagementResult::Critical,
        tr("测点数量（%1）既不是添加前的也不是添加后的").arg(table.count));
}
