// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentFiles.h"

#include "base/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
// Keeps an ordered list of paths in memory and mirrors it to a JSON object holding one array. Each
// change starts with load(), which replaces the list in memory with the stored one, then edits it
// and calls save(). Paths are matched as normalized strings.
const char* const kKey = "recent";
}

RecentFiles::RecentFiles(const QString& storePath)
    : m_storePath(storePath)
{
}

QString RecentFiles::defaultStorePath()
{
    return SettingsStore::settingsDir() + QStringLiteral("recent-files.json");
}

QString RecentFiles::normalized(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool RecentFiles::load()
{
    m_files.clear();
    QFile file(m_storePath);
    if (!file.exists())
        return true;
    // The list is a few hundred bytes; anything far bigger is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return false;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    for (const QJsonValue& v : doc.object().value(QLatin1String(kKey)).toArray()) {
        const QString path = normalized(v.toString());
        // A value that is not a string arrives here as an empty path and is skipped. Of duplicates
        // the first stays, which is the newest.
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
        if (m_files.size() == kMaxEntries)
            break;
    }
    return true;
}

bool RecentFiles::save() const
{
    // The result is not needed: without the folder, opening the file below fails and reports it.
    QDir().mkpath(QFileInfo(m_storePath).absolutePath());
    QJsonArray list;
    for (const QString& path : m_files)
        list.append(path);
    QJsonObject root;
    root.insert(QLatin1String(kKey), list);
    QSaveFile file(m_storePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson());
    // commit() also fails if an earlier write did, so this one result covers both.
    return file.commit();
}

bool RecentFiles::add(const QString& path)
{
    const QString entry = normalized(path);
    if (entry.isEmpty())
        return true;
    load();
    // Removing before prepending moves a known entry up: adding c to a, b, c gives c, a, b.
    m_files.removeAll(entry);
    m_files.prepend(entry);
    while (m_files.size() > kMaxEntries)
        m_files.removeLast();
    return save();
}

bool RecentFiles::remove(const QString& path)
{
    load();
    // An entry that was not listed counts as success, and nothing is written.
    if (m_files.removeAll(normalized(path)) == 0)
        return true;
    return save();
}

QStringList RecentFiles::dropMissing(bool* saved)
{
    load();
    QStringList gone;
    // Collected first and removed afterwards, so that the list does not change while it is
    // iterated.
    for (const QString& path : m_files)
        if (!QFileInfo(path).isFile())
            gone.append(path);
    for (const QString& path : gone)
        m_files.removeAll(path);
    const bool ok = gone.isEmpty() || save();
    if (saved)
        *saved = ok;
    return gone;
}
