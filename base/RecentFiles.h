// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The files opened last (projects and data files), newest first, at most kMaxEntries. Kept in a
// small JSON file of our own beside the settings ("recent-files.json"), never in the settings INI,
// whose keys stay what they are. Each change reads the file again first, so that two windows
// running side by side add to one list instead of overwriting each other's entries; the file is
// replaced whole (a temporary file renamed over it), so a crash leaves the old list or the new one.
class RecentFiles {
public:
    static constexpr int kMaxEntries = 8;

    explicit RecentFiles(const QString& storePath = defaultStorePath());
    static QString defaultStorePath();
    QString storePath() const { return m_storePath; }

    QStringList files() const { return m_files; }

    // Reads the list. A missing file is an empty list; an unreadable or damaged one gives an empty
    // list and false (the file is left as it is until the next change replaces it).
    bool load();
    // Puts path at the top (an older entry of the same file goes) and saves. False when the list
    // could not be written; the list in memory has the change either way.
    bool add(const QString& path);
    bool remove(const QString& path);
    // Takes out the entries whose file no longer exists and saves if there were any; returns them.
    // save() tells whether writing worked.
    QStringList dropMissing(bool* saved = nullptr);
    bool save() const;

    // The form entries are kept and compared in: absolute and cleaned (not resolving links, so
    // the list shows the path the user opened).
    static QString normalized(const QString& path);

private:
    QString m_storePath;
    QStringList m_files;
};
