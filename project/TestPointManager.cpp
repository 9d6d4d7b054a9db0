// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/TestPointManager.h"

#include "datafiles/SafeFile.h"
#include "datafiles/TestDataFile.h"
#include "project/DataFileTestNo.h"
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

namespace {

// Where the chosen files go, worked out before anything is copied.
struct AddPlan {
    QStringList sources; // the chosen files that fit the table
    QStringList names; // their test points, "_1" appended where the rule says
    QStringList targets; // "<data folder>/<name>.abd"
    qint64 bytes = 0; // what the copies take
};

} // namespace

// The base names of the chosen files, each a name a test point may get; empty (and status set)
// when one is refused: a bad one leaves everything as it was.
static QStringList addedNames(const QStringList& files, ManagementResult& status)
{
    QStringList names;
    for (const QString& f : files) {
        const QString name = QFileInfo(f).fileName().section(QLatin1Char('.'), 0, 0);
        const QString problem = TestPointName::newNameProblem(name);
        if (!problem.isEmpty()) {
            status = ManagementResult(ManagementResult::UnsafeName, ManagementResult::Warning,
                tr("文件【%1】：%2").arg(QFileInfo(f).fileName(), problem));
            return QStringList();
        }
        names.append(name);
    }
    return names;
}

// The name for each file: its own unless the table holds it already (in any case), its data file
// exists or an earlier file of this add takes it; then with "_1", tried once. Refused whole when
// that is taken too: a second entry of one name would share one data file.
static ManagementResult planTargets(
    const ProjectTable& table, const QString& dataDir, const QStringList& names, AddPlan& plan)
{
    auto taken = [&](const QString& name) {
        return table.find(name) >= 0 || SafeFile::exists(TestPointName::dataFile(dataDir, name))
            || plan.names.contains(name, Qt::CaseInsensitive);
    };
    QStringList missing;
    for (int i = 0; i < plan.sources.size(); ++i) {
        QString name = names[i];
        if (taken(name)) {
            const QString first = name;
            name += QLatin1String("_1");
            const QString problem = TestPointName::newNameProblem(name);
            if (!problem.isEmpty())
                return ManagementResult(ManagementResult::UnsafeName, ManagementResult::Warning,
                    tr("测点【%1】已存在，且%2").arg(first, problem));
            if (taken(name))
                return ManagementResult(ManagementResult::NameTaken, ManagementResult::Warning,
                    tr("测点【%1】和【%2】都已存在（或数据文件已存在），未做任何更改！").arg(first, name));
        }
        if (!QFileInfo(plan.sources[i]).isFile())
            missing.append(plan.sources[i]);
        plan.names.append(name);
        plan.targets.append(TestPointName::dataFile(dataDir, name));
        plan.bytes += QFileInfo(plan.sources[i]).size();
    }
    if (!missing.isEmpty())
        return ManagementResult(ManagementResult::OpenFailed, ManagementResult::Warning,
            tr("无法读取文件%1，未做任何更改！").arg(missing.join(QStringLiteral("、"))));
    return ManagementResult::success();
}

// Copies one file into the data folder; a copy whose header names another test number gets its
// name there, as a rename writes it. (A file too short to be a data file is copied as it is.)
static bool copyIn(ProjectIo& io, const QString& source, const QString& target, const QString& name)
{
    if (!io.copy(source, target))
        return false;
    if (QFileInfo(target).size() < TestDataFile::kSamplesOffset)
        return true;
    return DataFileTestNo::setName(io, target, name);
}

ManagementResult TestPointManager::appendEntries(
    const ProjectTable& table, const QVector<TestPointEntry>& entries)
{
    QFile project(m_strProjectFile);
    ProjectTable now;
    const ManagementResult status = now.open(project, ProjectTable::updateMode());
    if (!status)
        return status;
    const qint64 at = ProjectFile::entryOffset(table.count);
    const qint64 size = qint64(sizeof(TestPointEntry)) * entries.size();
    const le_int32 count = table.count + entries.size();
    // The entries behind the count first, then the count: a crash between them leaves the old
    // table.
    const bool ok = project.seek(at)
        && m_io.write(project, reinterpret_cast<const char*>(entries.constData()), size) && m_io.sync(project)
        && project.seek(ProjectFile::kTestedNumOffset)
        && m_io.write(project, reinterpret_cast<const char*>(&count), sizeof count) && m_io.sync(project);
    if (ok)
        return ManagementResult::success();
    // The old count first, then the slots as they were.
    const le_int32 oldCount = table.count;
    const bool back = m_io.putBack(project, ProjectFile::kTestedNumOffset,
                          QByteArray(reinterpret_cast<const char*>(&oldCount), int(sizeof oldCount)))
        && m_io.putBack(project, at,
            QByteArray(reinterpret_cast<const char*>(table.entries.data() + table.count), int(size)));
    return ManagementResult(back ? ManagementResult::WriteFailed : ManagementResult::PartlyDone,
        ManagementResult::Critical, QString());
}

TestPointManager::AddResult& TestPointManager::partlyAdded(
    AddResult& r, const QString& what, const QStringList& copied)
{
    // The record stays: the next open takes the add back (or, if its count went in, keeps it).
    QStringList state;
    QStringList left;
    for (const QString& c : copied)
        if (SafeFile::exists(c))
            left << QFileInfo(c).fileName();
    if (!left.isEmpty())
        state << tr("已复制的数据文件仍在：%1").arg(left.join(QStringLiteral("、")));
    QFile project(m_strProjectFile);
    ProjectTable now;
    state << (now.open(project, QIODevice::ReadOnly).ok() ? tr("工程中现有%1个测点").arg(now.count)
                                                          : tr("工程文件无法读取"));
    const QStringList refused = r.refused;
    r = AddResult();
    r.refused = refused;
    r.status = ManagementResult(ManagementResult::PartlyDone, ManagementResult::Critical,
        tr("%1，且未能完全撤销：%2。工程下次打开时将继续处理。").arg(what, state.join(QStringLiteral("；"))));
    return r;
}

// Files beyond the table's 512 entries are refused (all of them with allOrNothing); false when
// none is left to add.
static bool takeWhatFits(
    int count, bool allOrNothing, AddPlan& plan, QStringList& names, QStringList& refused)
{
    const int room = kMaxTestPoints - count;
    if (plan.sources.size() <= room)
        return true;
    const int take = allOrNothing ? 0 : room;
    refused = plan.sources.mid(take);
    plan.sources = plan.sources.mid(0, take);
    names = names.mid(0, take);
    return !plan.sources.isEmpty();
}

// Copies the planned files in, in order; what failed, or empty. copied lists what was made.
static QString copyAll(ProjectIo& io, const AddPlan& plan, QStringList& copied)
{
    for (int i = 0; i < plan.sources.size(); ++i) {
        if (copyIn(io, plan.sources[i], plan.targets[i], plan.names[i])) {
            copied.append(plan.targets[i]);
            continue;
        }
        // A copy made but whose header could not be written is ours too.
        if (SafeFile::exists(plan.targets[i]))
            copied.append(plan.targets[i]);
        return QCoreApplication::translate("TestPointManager", "添加测点失败（无法复制%1）")
            .arg(QFileInfo(plan.sources[i]).fileName());
    }
    return QString();
}

TestPointManager::AddResult& TestPointManager::takeAddBack(
    AddResult& r, const QString& what, const QStringList& copied, bool tableIsOld)
{
    bool back = tableIsOld;
    for (const QString& c : copied)
        back = m_io.remove(c) && back;
    if (!back)
        return partlyAdded(r, what, copied);
    ProjectRecovery::clearIntent(m_strProjectFile);
    const QStringList refused = r.refused;
    r = AddResult();
    r.refused = refused;
    r.status = ManagementResult(
        ManagementResult::WriteFailed, ManagementResult::Critical, what + tr("，未做任何更改！"));
    return r;
}

TestPointManager::AddResult TestPointManager::addTestPoints(const QStringList& files, bool allOrNothing)
{
    AddResult r;
    if (m_strProjectFile.isEmpty() || files.isEmpty()) {
        r.status
            = ManagementResult(ManagementResult::NothingToDo, ManagementResult::Silent, tr("没有选择文件。"));
        return r;
    }
    QStringList names = addedNames(files, r.status);
    if (names.isEmpty())
        return r;
    // The project is checked before the copies too: a file the writers refuse gets none.
    ProjectWrite write(m_strProjectFile, m_io);
    r.status = write.begin();
    if (!r.status)
        return r;
    const ProjectTable& table = write.table();
    qDebug() << "open project name:" << m_strProjectFile;

    AddPlan plan;
    plan.sources = files;
    if (!takeWhatFits(table.count, allOrNothing, plan, names, r.refused)) {
        r.count = r.firstIndex = table.count;
        r.status = tableFull(r.refused);
        return r;
    }
    const int total = table.count + plan.sources.size();
    qDebug() << "testedNum:" << table.count << ", totalNum:" << total;

    const QString dataDir = projectDataDir();
    r.status = WritePreconditions::folder(dataDir);
    if (r.status.ok())
        r.status = planTargets(table, dataDir, names, plan);
    if (r.status.ok())
        r.status = WritePreconditions::room(dataDir, plan.bytes);
    if (!r.status)
        return r;

    if (!ProjectRecovery::writeIntent(m_strProjectFile,
            QJsonObject{{"op", "add"}, {"count", table.count},
                {"names", QJsonArray::fromStringList(plan.names)},
                {"created", QJsonArray::fromStringList(plan.names)},
                {"dataDir", ProjectRecovery::relativeDataDir(m_strProjectFile, dataDir)}})) {
        r.status = ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical,
            tr("添加测点失败（无法写入操作记录），未做任何更改！"));
        return r;
    }
    QStringList copied;
    const QString copyFailed = copyAll(m_io, plan, copied);
    if (!copyFailed.isEmpty())
        return takeAddBack(r, copyFailed, copied, true);
    for (const QString& name : plan.names)
        r.entries.append(ProjectFile::makeEntry(name));
    const ManagementResult appended = appendEntries(table, r.entries);
    if (!appended.ok())
        return takeAddBack(r, tr("添加测点失败（无法写入工程文件）"), copied,
            appended.code() != ManagementResult::PartlyDone);

    ProjectRecovery::clearIntent(m_strProjectFile);
    r.added = plan.names;
    r.firstIndex = table.count;
    r.count = total;
    r.status = r.refused.isEmpty() ? ManagementResult::success() : tableFull(r.refused);
    write.addRecoveryNotes(r.status);
    return r;
}

QString TestPointManager::addMisfit(int oldCount, const QStringList& names, const QStringList& created,
    const QString& dataDir, bool* whole) const
{
    *whole = false;
    if (names.isEmpty() || oldCount < 0 || oldCount + names.size() > kMaxTestPoints)
        return tr("记录的测点数量无效");
    for (const QString& name : created)
        if (!names.contains(name))
            return tr("记录的新文件【%1】不在所添加的测点中").arg(name);
    QFile project(m_strProjectFile);
    ProjectTable table;
    const ManagementResult status = table.open(project, QIODevice::ReadOnly);
    if (!status)
        return status.message();
    bool all = table.count == oldCount + names.size();
    for (int i = 0; all && i < names.size(); ++i)
        all = ProjectFile::entryName(table.entries[size_t(oldCount + i)])
            == ProjectTable::storedName(names[i]);
    if (all) {
        *whole = true;
        return QString();
    }
    if (table.count != oldCount)
        return tr("工程中的测点数量（%1）既不是添加前的（%2）也不是添加后的（%3）")
            .arg(table.count)
            .arg(oldCount)
            .arg(oldCount + names.size());
    // Taken back, the add may remove only what it made: files the table does not name.
    for (const QString& name : created) {
        const QString file = TestPointName::dataFile(dataDir, name);
        if (table.find(name) >= 0)
            return tr("测点【%1】在工程中，它的数据文件不是这次添加所建").arg(name);
        if (SafeFile::exists(file) && !SafeFile::isRegularFile(file))
            return tr("%1不是普通文件").arg(file);
    }
    return QString();
}

ManagementResult TestPointManager::settleAdd(
    const QStringList& names, const QStringList& created, const QString& dataDir, bool whole)
{
    for (const QString& name : created) {
        const QString target = TestPointName::dataFile(dataDir, name);
        const QString part = SafeFile::partPath(target);
        if (SafeFile::isRegularFile(part) && !m_io.remove(part))
            return ManagementResult(
                ManagementResult::Unfinished, ManagementResult::Critical, tr("无法删除%1").arg(part));
        if (!whole && !m_io.remove(target))
            return ManagementResult(
                ManagementResult::Unfinished, ManagementResult::Critical, tr("无法删除%1").arg(target));
    }
    return ManagementResult::success(whole
            ? tr("测点%1已添加").arg(names.join(QStringLiteral("、")))
            : tr("未完成的添加（%1）已撤销").arg(names.join(QStringLiteral("、"))));
}
