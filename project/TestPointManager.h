// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestPointEntry.h"
#include "project/ManagementResult.h"
#include "project/ModelManager.h"
#include "project/ProjectIo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class ProjectTable;

// Adding, renaming and deleting the test points of an anchor project: the entries of the project
// file's table and the ".abd" data files in the project's data folder. The main window's slots
// onAddTestData, onModTestData and onDelTestData ask their questions, call these and keep the panel
// and m_testPoints in step from what they return; halvix-cli calls them without the questions.
//
// Every name is checked (TestPointName) before it goes into a path, so no operation reaches outside
// the data folder; a refused name touches no file. Every writer refuses a project whose header or
// count the reader would refuse. Each operation holds the project's lock (ProjectLock) throughout,
// finishes an operation cut short (ProjectRecovery), checks every precondition (WritePreconditions:
// writable project and folders, no links, room) before its first change, and keeps an intent
// record while it changes more than one file, so that a crash leaves a site the next open
// repairs. A step that fails after others changed the site gives a PartlyDone result saying which.
class TestPointManager {
public:
    explicit TestPointManager(const QString& projectPath, ProjectIo& io = ProjectIo::system());

    // The folder holding the project's data files: the project file's folder if it directly holds a
    // file ending in "abd" (any case), else the first subfolder (by name, case ignored) that does,
    // else the project file's own folder.
    static QString projectDataDir(const QString& projectPath);
    QString projectDataDir() const { return projectDataDir(m_strProjectFile); }

    struct AddResult {
        ManagementResult status;
        QStringList added; // the names appended to the table, in order
        QVector<TestPointEntry> entries; // their entries, at firstIndex on
        int firstIndex = 0;
        int count = 0; // nTestedNum afterwards
        QStringList refused; // chosen files left out because the table is full
    };
    // Copies each file to "<data folder>/<base name>.abd" and appends one entry per file. A name
    // the table already holds (in any case), or whose data file exists, is taken with "_1"
    // appended (tried once); a copy never overwrites. When the "_1" name is taken too, or a name
    // does not fit the table's 32 bytes, the add is refused whole before anything is copied. A
    // copy whose header names another test number (the "_1" rule, or a file made for another
    // point) gets its name there, as a rename writes it. Files beyond the 512 entries are refused,
    // with a warning, before anything is copied; with allOrNothing (the CLI) a list that does not
    // fit whole is refused whole. A copy that fails takes every copy back and changes nothing.
    AddResult addTestPoints(const QStringList& files, bool allOrNothing = false);

    struct RenameResult {
        ManagementResult status;
        int index = -1; // the renamed entry
        TestPointEntry entry{}; // its 40 bytes as written
        QByteArray testNo; // the 32 bytes now in szTestNo (for the view's wave records)
        bool modelUpdated = false;
        QString oldFile, newFile;
        bool fileRenamed = false;
    };
    // Gives test point oldName (the open data file's base name) the name newName: its table entry,
    // its model record's szTestNo, the test number field of its data file (32 bytes in the new
    // layout, 10 in the old) and the data file's name. Failures show "更改失败!". A data file that
    // cannot be opened or written, a data folder that cannot take the new name, or a name too long
    // for a file name, is refused before anything is written; a step that fails later takes the
    // earlier ones back. requireDataFile is kept for the callers; the data file is always required.
    RenameResult renameTestPoint(
        const QString& oldName, const QString& newName, bool requireDataFile = false);

    struct DeleteResult {
        ManagementResult status;
        ModelManager::DeleteResult model; // the model removal that came first
        QString dataFile, backupFile;
        bool backedUp = false; // the data file was moved into "Bak"
        bool compacted = false; // the project was compacted without the test point's model
        int count = 0; // nTestedNum afterwards
    };
    // Removes the test point's model (compacting the file), moves its data file into "<data
    // folder>/Bak" (never over an existing backup; a failed move keeps the data file where it was)
    // and writes back the other entries from 1050 on, then their number. The main window then
    // reads the project again. A name no entry carries is refused before anything is touched.
    DeleteResult deleteTestPoint(const QString& name, const ProjectInfoBlock* block = nullptr);

private:
    friend class ProjectRecovery;

    // The steps of each operation after its checks, made so that running them again over a site
    // left by a run cut short finishes it: each step looks at what the files already hold.
    // applyRename changes the entry (and the model record) of from, else of an entry already named
    // to, then the test number of the data file (from's or to's), then renames from's data file.
    ManagementResult applyRename(
        const QString& from, const QString& to, const QString& dataDir, RenameResult& r);
    // Moves the data file into "Bak" (unless it is gone or a backup is there), compacts the project
    // without the test point's model, then writes back the table without it. live: a compaction
    // that fails moves the data file back (nothing changed).
    ManagementResult applyDelete(const QString& name, const QString& dataDir, const ProjectInfoBlock* block,
        DeleteResult& r, bool live);

    // For recovery: whether a record of an operation fits the site as it stands, so that finishing
    // or taking it back touches only what that operation did. Empty when it fits, else why not.
    QString renameMisfit(const QString& from, const QString& to, const QString& dataDir) const;
    // done: the delete had finished (no entry of that name is left).
    QString deleteMisfit(const QString& name, const QString& dataDir, bool* done) const;
    // whole: the add's count and entries are in the table.
    QString addMisfit(int oldCount, const QStringList& names, const QStringList& created,
        const QString& dataDir, bool* whole) const;
    // Takes back an add cut short before its count was written (removes the copies the record
    // says it made and the table does not name), or confirms one whose count is in the file.
    ManagementResult settleAdd(
        const QStringList& names, const QStringList& created, const QString& dataDir, bool whole);

    // The steps of addTestPoints: the entries and then the count written (a failure puts the
    // old count back: WriteFailed, or PartlyDone when that fails too), and the result of an add
    // that could not be taken back whole.
    ManagementResult appendEntries(const ProjectTable& table, const QVector<TestPointEntry>& entries);
    AddResult& partlyAdded(AddResult& r, const QString& what, const QStringList& copied);
    // An add that failed at what: its copies removed and nothing changed, or (when the table is
    // not the old one, or a copy stays) partlyAdded.
    AddResult& takeAddBack(AddResult& r, const QString& what, const QStringList& copied, bool tableIsOld);

    // The steps of renameTestPoint around applyRename.
    ManagementResult checkRename(const ProjectTable& table, const QString& oldName, const QString& newName,
        const QString& dataDir, RenameResult& r) const;
    void takeRenameBack(const QString& oldName, const QString& newName, const QString& dataDir,
        const QByteArray& oldField, const ManagementResult& failed, RenameResult& r);
    // What the table and the data folder say of a rename now, for a message.
    QString renameState(const QString& oldName, const QString& newName, const QString& dataDir) const;

    QString m_strProjectFile;
    ProjectIo& m_io;
};
