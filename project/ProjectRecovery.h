// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ManagementResult.h"
#include "project/ProjectIo.h"

#include <QJsonObject>
#include <QString>

class ProjectLock;

// Test-point operations that change more than one file (rename, delete, add) keep a small record
// of what they are doing, "<project>.intent", from before their first change until their last.
// A program killed in between leaves it behind, and the next one to open the project finishes the
// operation (rename, delete) or takes it back (add, whose copies are only removed), so that the
// site is again as one of the two states: never half renamed, never an entry without its file.
//
// recover() is called by every program before it reads a project: the window's open step and every
// halvix-cli command that opens one. The writers call it too, under their lock, before they read
// the table. Without a record it does nothing and writes nothing.
class ProjectRecovery {
public:
    // Finishes or takes back an operation cut short. Ok without a message when there was none; Ok
    // with an information text (what was finished) when there was; Unfinished with the text to show
    // when it cannot be done now (the record stays for the next time).
    static ManagementResult recover(const QString& projectPath, ProjectIo& io = ProjectIo::system());

    static QString intentPath(const QString& projectPath) { return projectPath + QStringLiteral(".intent"); }
    // A record is there.
    static bool pending(const QString& projectPath);

private:
    friend class ProjectWrite;
    friend class TestPointManager;

    // recover() for a caller that holds the project's lock. A record is taken only as far as it
    // fits the site: its data folder a real folder of the project's (no link), its names safe,
    // and the site in one of the states the operation passes through; finishing or taking back
    // then touches only what the operation did. A record that does not fit is left alone, with a
    // message that says how to clear it.
    static ManagementResult recoverLocked(const QString& projectPath, ProjectIo& io);
    // Writes the record whole (or not at all) and durably.
    static bool writeIntent(const QString& projectPath, const QJsonObject& intent);
    static bool clearIntent(const QString& projectPath);
    // The data folder as a record names it: "." or the name of a folder inside the project's, so
    // that a site moved elsewhere (a stick mounted at another place) is still found. The inverse
    // is empty for anything else.
    static QString relativeDataDir(const QString& projectPath, const QString& dataDir);
    static QString dataDirOf(const QString& projectPath, const QString& relative);
};
