// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectRecovery.h"

#include "datafiles/ProjectLock.h"
#include "datafiles/SafeFile.h"
#include "project/TestPointManager.h"
#include "project/TestPointName.h"
#include "project/WritePreconditions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

static QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectRecovery", text);
}

bool ProjectRecovery::pending(const QString& projectPath)
{
    return SafeFile::exists(intentPath(projectPath));
}

bool ProjectRecovery::writeIntent(const QString& projectPath, const QJsonObject& intent)
{
    return SafeFile::writeWhole(intentPath(projectPath), QJsonDocument(intent).toJson(), true);
}

bool ProjectRecovery::clearIntent(const QString& projectPath)
{
    return SafeFile::removeDurably(intentPath(projectPath));
}

QString ProjectRecovery::relativeDataDir(const QString& projectPath, const QString& dataDir)
{
    return QDir(QFileInfo(projectPath).absolutePath()).relativeFilePath(dataDir);
}

QString ProjectRecovery::dataDirOf(const QString& projectPath, const QString& relative)
{
    // The project's folder or one directly inside it, nothing else.
    const QString folder = QFileInfo(projectPath).absolutePath();
    if (relative == QLatin1String("."))
        return folder;
    return TestPointName::isSafe(relative) ? folder + QLatin1Char('/') + relative : QString();
}

ManagementResult ProjectRecovery::recover(const QString& projectPath, ProjectIo& io)
{
    if (!pending(projectPath))
        return ManagementResult::success();
    const ProjectLock lock(projectPath);
    if (!lock.isLocked())
        return WritePreconditions::lockFailed(lock);
    return recoverLocked(projectPath, io);
}

namespace {

QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out.append(x.toString());
    return out;
}

// A text without the full stop or exclamation mark it ends in, to go inside another sentence.
QString clause(QString text)
{
    while (text.endsWith(QChar(0xff01)) || text.endsWith(QChar(0x3002)) || text.endsWith(QLatin1Char('!')))
        text.chop(1);
    return text;
}

// The record does not fit the site: it is left alone, and so is the site.
ManagementResult misfit(const QString& what, const QString& why, const QString& intent)
{
    return ManagementResult(ManagementResult::Unfinished, ManagementResult::Critical,
        tr("工程上次留下了未完成操作的记录（%1），但它与工程现状不符（%2），因此没有按它做任何更改。"
           "请检查工程；确认无误后删除文件%3，即可继续修改工程。")
            .arg(what, clause(why), intent));
}

// The operation fits but cannot be finished now (a read-only folder, a disk error): the record
// stays for the next open.
ManagementResult cannotNow(const QString& what, const QString& why, const QString& intent)
{
    return ManagementResult(ManagementResult::Unfinished, ManagementResult::Critical,
        tr("工程上次有未完成的操作（%1），现在无法完成：%2。操作记录%3已保留，下次打开工程时将再次处理；"
           "在此之前不能修改工程。")
            .arg(what, clause(why), intent));
}

// Each name of a record as the live operation takes it: one that names a file inside the data
// folder and fits the table, so that the steps touch nothing else.
QString badName(const QStringList& names)
{
    for (const QString& n : names) {
        const QString problem = TestPointName::problem(n);
        if (!problem.isEmpty())
            return clause(problem);
    }
    return QString();
}

} // namespace

ManagementResult ProjectRecovery::recoverLocked(const QString& projectPath, ProjectIo& io)
{
    // A compaction cut short leaves its ".new"; none runs while we hold the lock.
    if (SafeFile::exists(projectPath + QStringLiteral(".new")))
        SafeFile::removeDurably(projectPath + QStringLiteral(".new"));
    const QString path = intentPath(projectPath);
    // A record that was being written when the program died never took effect.
    if (SafeFile::exists(SafeFile::partPath(path)))
        SafeFile::removeDurably(SafeFile::partPath(path));
    if (!SafeFile::exists(path))
        return ManagementResult::success();
    QFile file(path);
    if (!SafeFile::isRegularFile(path) || !file.open(QIODevice::ReadOnly))
        return misfit(path, tr("操作记录不是可读的普通文件"), path);
    const QJsonObject intent = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    file.close();
    const QString op = intent.value(QStringLiteral("op")).toString();
    const QString relDir = intent.value(QStringLiteral("dataDir")).toString();
    const QString dataDir = dataDirOf(projectPath, relDir);

    TestPointManager manager(projectPath, io);
    QString what, wrong;
    std::function<ManagementResult()> finish;
    if (op == QLatin1String("rename")) {
        const QString from = intent.value(QStringLiteral("from")).toString();
        const QString to = intent.value(QStringLiteral("to")).toString();
        what = tr("测点【%1】更名为【%2】").arg(from, to);
        wrong = badName({from, to});
        finish = [&, from, to] {
            TestPointManager::RenameResult r;
            return manager.applyRename(from, to, dataDir, r);
        };
        if (wrong.isEmpty() && !dataDir.isEmpty())
            wrong = manager.renameMisfit(from, to, dataDir);
    } else if (op == QLatin1String("delete")) {
        const QString name = intent.value(QStringLiteral("name")).toString();
        what = tr("删除测点【%1】").arg(name);
        wrong = badName({name});
        bool done = false;
        if (wrong.isEmpty() && !dataDir.isEmpty())
            wrong = manager.deleteMisfit(name, dataDir, &done);
        finish = [&, name, done] {
            TestPointManager::DeleteResult r;
            return done ? ManagementResult::success() : manager.applyDelete(name, dataDir, nullptr, r, false);
        };
    } else if (op == QLatin1String("add")) {
        const QStringList names = strings(intent.value(QStringLiteral("names")));
        const QStringList created = strings(intent.value(QStringLiteral("created")));
        what = tr("添加测点%1").arg(names.join(QStringLiteral("、")));
        wrong = badName(names + created);
        bool whole = false;
        if (wrong.isEmpty() && !dataDir.isEmpty())
            wrong = manager.addMisfit(
                intent.value(QStringLiteral("count")).toInt(-1), names, created, dataDir, &whole);
        finish = [&, names, created, whole] { return manager.settleAdd(names, created, dataDir, whole); };
    } else {
        return misfit(path, tr("操作记录无法识别"), path);
    }
    if (dataDir.isEmpty())
        return misfit(what, tr("数据文件夹“%1”不在工程的文件夹中").arg(relDir), path);
    // The live operation's own checks: the data folder is a real folder of the site, no link.
    const ManagementResult folder = WritePreconditions::folder(dataDir);
    if (folder.code() == ManagementResult::UnsafeLink)
        return misfit(what, folder.message(), path);
    if (!wrong.isEmpty())
        return misfit(what, wrong, path);
    if (!folder.ok())
        return cannotNow(what, folder.message(), path);

    const ManagementResult done = finish();
    if (!done.ok())
        return cannotNow(what, (QStringList{done.message()} + done.notes()).join(QStringLiteral("；")), path);
    if (!clearIntent(projectPath))
        return cannotNow(what, tr("无法删除操作记录%1").arg(path), path);
    qDebug() << "recovered:" << what;
    ManagementResult r(ManagementResult::Ok, ManagementResult::Information,
        tr("工程上次有未完成的操作（%1），已处理完毕。").arg(what));
    r.addNote(r.message());
    return r;
}
