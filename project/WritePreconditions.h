// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ManagementResult.h"

#include <QString>

class ProjectLock;

// What every writer checks before its first change, so that an operation that cannot finish does
// not start: the project and the folders it writes are no links, are writable by this user and
// not marked read-only, and the file system has room for the new files where it says how much.
// Each check gives an Ok result or the refusal to show, which always ends in "未做任何更改".
class WritePreconditions {
public:
    // The lock could not be had: another program holds it, or the lock file cannot be used.
    static ManagementResult lockFailed(const ProjectLock& lock);
    // The project file: a regular file, no link, writable.
    static ManagementResult project(const QString& path);
    // A folder the operation creates, renames or removes files in: no link, writable.
    static ManagementResult folder(const QString& dir);
    // A data file the operation writes into: a regular file, no link, writable.
    static ManagementResult dataFile(const QString& path);
    // Room for bytes more in the file system of dir (passes where it does not tell).
    static ManagementResult room(const QString& dir, qint64 bytes);
};
