// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/TestPointManager.h"

#include "project/ProjectTable.h"
#include "project/TestPointName.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // The project is checked before the copies too: a file the writers refuse gets none.
    QFile project(m_strProjectFile);
    ProjectTable table;
    r.status = table.open(project, ProjectTable::updateMode());
    if (!r.status)
        return r;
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
    QStringList copied;
    for (int i = 0; i < chosen.size(); ++i) {
        QString name = names[i];
        QString target = TestPointName::dataFile(dataDir, name);
        if (QFileInfo::exists(target)) {
            name += QLatin1String("_1");
            target = TestPointName::dataFile(dataDir, name);
        }
        // QFile::copy never overwrites. A failed copy is not reported to the user: the entry is
        // added all the same, as it always has been.
        if (QFile::copy(chosen[i], target))
            copied.append(target);
        else
            r.copyFailed.append(name);
        r.added.append(name);
        r.entries.append(ProjectFile::makeEntry(name));
    }

    const qint64 at = ProjectFile::entryOffset(table.count);
    const le_int32 count = total;
    bool ok = project.seek(at)
        && m_io.write(project, reinterpret_cast<const char*>(r.entries.constData()),
            qint64(sizeof(TestPointEntry)) * r.entries.size())
        && project.seek(ProjectFile::kTestedNumOffset)
        && m_io.write(project, reinterpret_cast<const char*>(&count), sizeof count) && m_io.sync(project);
    if (!ok) {
        // Put the table back as it was and take the fresh copies away again.
        const le_int32 oldCount = table.count;
        if (project.seek(ProjectFile::kTestedNumOffset))
            project.write(reinterpret_cast<const char*>(&oldCount), sizeof oldCount);
        if (project.seek(at))
            project.write(reinterpret_cast<const char*>(table.entries.data() + table.count),
                qint64(sizeof(TestPointEntry)) * r.entries.size());
        for (const QString& c : copied)
            QFile::remove(c);
        r.status = ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical,
            tr("添加测点失败（无法写入工程文件），未做任何更改！"));
        r.added.clear();
        r.entries.clear();
        return r;
    }
    r.firstIndex = table.count;
    r.count = total;
    for (const QString& name : r.copyFailed)
        r.status.addNote(tr("复制失败：%1").arg(name));
    if (!r.refused.isEmpty())
        r.status = tableFull(r.refused);
    return r;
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
    // The model goes first, so that no block stays behind under another entry.
    r.model = ModelManager(m_strProjectFile, m_io).deleteModels(QStringList{name}, block);
    const ManagementResult::Code mc = r.model.status.code();
    if (mc == ManagementResult::NotAProject || mc == ManagementResult::BadTestedNum) {
        r.status = r.model.status;
        return r;
    }

    const QString dataDir = projectDataDir();
    r.dataFile = TestPointName::dataFile(dataDir, name);
    qDebug() << "delFile:" << r.dataFile;
    const QString bak = dataDir + QLatin1String("/Bak");
    if (QFileInfo(bak).isDir())
        qDebug() << "文件夹已存在:" << bak;
    else if (QDir().mkpath(bak))
        qDebug() << "文件夹创建成功:" << bak;
    else
        qDebug() << "文件夹创建失败:" << bak;
    r.backupFile = TestPointName::dataFile(bak, name);
    if (QFileInfo::exists(r.dataFile)) {
        // QFile::rename never replaces an existing backup: it fails and the data file stays.
        r.backedUp = QFile::rename(r.dataFile, r.backupFile);
        qDebug() << (r.backedUp ? "备份成功!" : "备份失败!");
    }

    QFile project(m_strProjectFile);
    ProjectTable table;
    r.status = table.open(project, ProjectTable::updateMode());
    if (!r.status)
        return r;
    QVector<TestPointEntry> kept;
    for (int i = 0; i < table.count; ++i) {
        if (!ProjectTable::sameName(ProjectFile::entryName(table.entries[size_t(i)]), name))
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
    r.count = ok ? kept.size() : table.count;
    if (!ok) {
        const le_int32 oldCount = table.count;
        if (project.seek(ProjectFile::kTableOffset))
            project.write(reinterpret_cast<const char*>(table.entries.data()),
                qint64(sizeof(TestPointEntry)) * table.count);
        if (project.seek(ProjectFile::kTestedNumOffset))
            project.write(reinterpret_cast<const char*>(&oldCount), sizeof oldCount);
        r.status = ManagementResult(ManagementResult::WriteFailed, ManagementResult::Critical,
            tr("删除测点失败（无法写入工程文件）！"));
        return r;
    }
    r.status = ManagementResult::success(tr("测点【%1】已删除").arg(name));
    if (!r.model.status.ok())
        r.status.addNote(r.model.status.message());
    if (QFileInfo::exists(r.dataFile) && !r.backedUp)
        r.status.addNote(tr("备份失败，数据文件仍在原处：%1").arg(r.dataFile));
    return r;
}
