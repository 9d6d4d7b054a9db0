// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// File-system steps for the writers of a site, none of which follows a symbolic link: a link
// planted in a site folder (a data file, "Bak", the project itself, a name about to be created)
// must not let a write, move or creation reach outside it. Reading through links is left to the
// readers, which may.
class SafeFile {
public:
    // The path names something (a dangling link too); links are not followed.
    static bool exists(const QString& path);
    // The path itself is a symbolic link.
    static bool isLink(const QString& path);
    // A regular file (not a link to one).
    static bool isRegularFile(const QString& path);
    // A folder (not a link to one).
    static bool isDir(const QString& path);
    // This user may write it, and it is not marked read-only: a file or folder without any write
    // permission bit is taken as read-only even by root, as a user who made it so means it.
    static bool isWritable(const QString& path);
    // Bytes the file system of path still takes from this user; -1 when it does not tell.
    static qint64 freeBytes(const QString& path);
    // Whether name is too long to be the last component of a path in folder.
    static bool nameTooLong(const QString& folder, const QString& name);

    // Gives `from` the name `to` in one step, never replacing anything that `to` names (a link
    // included); then makes the change durable. False with errno set when it cannot.
    static bool renameNoReplace(const QString& from, const QString& to);
    // Opens a new file for writing; fails on anything already there (a link included).
    // Returns the descriptor or -1.
    static int createNew(const QString& path);
    // Writes bytes into "<path>.part", syncs it and renames it to path: at every moment path is
    // either absent (or, with replace, the old file) or the whole new file. Without replace an
    // existing path (a link included) is never touched; a file replaced keeps its mode. The
    // ".part" goes away on failure.
    static bool writeWhole(const QString& path, const QByteArray& bytes, bool replace);
    // Removes a file (a link itself, never its target) and makes the removal durable.
    static bool removeDurably(const QString& path);
    // Makes the entries of a folder (renames, new and removed files) durable.
    static void syncFolder(const QString& folder);
    // Copies from to "<to>.part", syncs it and renames it to to without replacing anything; the
    // source may be a link, the target never is. False (nothing left behind) when it fails.
    static bool copyNew(const QString& from, const QString& to);

    static QString partPath(const QString& path) { return path + QStringLiteral(".part"); }
};
