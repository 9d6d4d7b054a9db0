// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/OutputGuard.h"

#include "datafiles/ProjectFile.h"
#include "project/TestPointManager.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

namespace outputguard {

namespace {

// The path as the file system resolves its folders: the deepest folder on the way that exists,
// its links and ".." resolved, followed by the rest. The last component is kept as it stands (a
// link there is replaced, not followed).
QString resolved(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString folder = QFileInfo(absolute).absolutePath();
    QStringList rest = {QFileInfo(absolute).fileName()};
    QString real = QFileInfo(folder).canonicalFilePath();
    while (real.isEmpty() && folder != QLatin1String("/") && !folder.isEmpty()) {
        rest.prepend(QFileInfo(folder).fileName());
        folder = QFileInfo(folder).absolutePath();
        real = QFileInfo(folder).canonicalFilePath();
    }
    if (real.isEmpty())
        return QString();
    return QDir::cleanPath(real + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

// Links followed all the way (also for the last component).
QString canonical(const QString& path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

bool within(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool hasSiteSuffix(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix();
    for (ProjectFile::Kind kind : {ProjectFile::AnchorBolt, ProjectFile::AnchorCable, ProjectFile::Column})
        for (const QString& s : {ProjectFile::projectSuffix(kind), ProjectFile::dataSuffix(kind)})
            if (suffix.compare(s.mid(1), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

QString problem(const QString& target, const QString& projectPath)
{
    const QString out = resolved(target);
    if (out.isEmpty() || projectPath.isEmpty())
        return QString(); // the writer says that the folder is missing
    // The site is where the project really lies, a link to it followed.
    const QString project = canonical(projectPath);
    const QString projectDir = QFileInfo(project).absolutePath();
    const QString dataDir = canonical(TestPointManager::projectDataDir(project));
    const QString name = QFileInfo(out).fileName();
    const QString outDir = QFileInfo(out).absolutePath();
    QString why;
    if (out == project)
        why = QObject::tr("这是工程文件本身");
    else if (within(out, dataDir + QStringLiteral("/Bak")))
        why = QObject::tr("它在工程的备份文件夹（Bak）中");
    else if (dataDir != projectDir && within(out, dataDir))
        why = QObject::tr("它在工程的数据文件夹中");
    else if ((outDir == projectDir || outDir == dataDir)
        && name.startsWith(QFileInfo(project).fileName() + QLatin1Char('.')))
        why = QObject::tr("这是工程的锁文件、恢复记录或临时文件");
    else if ((outDir == projectDir || outDir == dataDir) && hasSiteSuffix(name))
        why = QObject::tr("这是工程的测试数据文件或工程文件（或会被当作这样的文件）");
    if (why.isEmpty())
        return QString();
    return QObject::tr("不能把报告保存为“%1”：%2。未写入任何文件，请另选文件名。")
        .arg(QDir::toNativeSeparators(target), why);
}

} // namespace outputguard
