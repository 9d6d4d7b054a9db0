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

// The names in a record are used in paths only as the operations themselves would use them.
static bool safeNames(const QStringList& names)
{
    for (const QString& n : names)
        if (!TestPointName::isSafe(n))
            return false;
    return true;
}

static QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out.append(x.toString());
    return out;
}

ManagementResult ProjectRecovery::beginWrite(
    const ProjectLock& lock, const QString& projectPath, ProjectIo& io, ManagementResult& recovered)
{
    if (!lock.isLocked())
        return WritePreconditions::lockFailed(lock);
    recovered = recoverLocked(projectPath, io);
    if (!recovered.ok())
        return recovered;
    return WritePreconditions::project(projectPath);
}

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
    auto unfinished = [&](const QString& what, QString why) {
        while (why.endsWith(QChar(0xff01)) || why.endsWith(QChar(0x3002)) || why.endsWith(QLatin1Char('!')))
            why.chop(1);
        return ManagementResult(ManagementResult::Unfinished, ManagementResult::Critical,
            tr("工程上次有未完成的操作（%1），现在无法完成：%2。未做任何其他更改！").arg(what, why));
    };
    QFile file(path);
    if (!SafeFile::isRegularFile(path) || !file.open(QIODevice::ReadOnly))
        return unfinished(path, tr("无法读取操作记录"));
    const QJsonObject intent = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    file.close();
    const QString op = intent.value(QStringLiteral("op")).toString();
    const QString dataDir = dataDirOf(projectPath, intent.value(QStringLiteral("dataDir")).toString());
    if (dataDir.isEmpty())
        return unfinished(path, tr("操作记录无效"));
    TestPointManager manager(projectPath, io);
    ManagementResult done;
    QString what;
    if (op == QLatin1String("rename")) {
        const QString from = intent.value(QStringLiteral("from")).toString();
        const QString to = intent.value(QStringLiteral("to")).toString();
        what = tr("测点【%1】更名为【%2】").arg(from, to);
        if (!safeNames({from, to}))
            return unfinished(what, tr("操作记录无效"));
        TestPointManager::RenameResult r;
        done = manager.applyRename(from, to, dataDir, r);
    } else if (op == QLatin1String("delete")) {
        const QString name = intent.value(QStringLiteral("name")).toString();
        what = tr("删除测点【%1】").arg(name);
        if (!safeNames({name}))
            return unfinished(what, tr("操作记录无效"));
        TestPointManager::DeleteResult r;
        done = manager.applyDelete(name, dataDir, nullptr, r, false);
    } else if (op == QLatin1String("add")) {
        const QStringList names = strings(intent.value(QStringLiteral("names")));
        const QStringList created = strings(intent.value(QStringLiteral("created")));
        what = tr("添加测点%1").arg(names.join(QStringLiteral("、")));
        if (!safeNames(names + created) || names.isEmpty())
            return unfinished(what, tr("操作记录无效"));
        done = manager.settleAdd(intent.value(QStringLiteral("count")).toInt(-1), names, created, dataDir);
    } else {
        return unfinished(path, tr("操作记录无效"));
    }
    if (!done.ok()) {
        QStringList why{done.message()};
        why += done.notes();
        return unfinished(what, why.join(QStringLiteral("；")));
    }
    if (!clearIntent(projectPath))
        return unfinished(what, tr("无法删除操作记录%1").arg(path));
    qDebug() << "recovered:" << what;
    ManagementResult r(ManagementResult::Ok, ManagementResult::Information,
        tr("工程上次有未完成的操作（%1），已处理完毕。").arg(what));
    r.addNote(r.message());
    return r;
}
