// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestPointEntry.h"
#include "datafiles/WaveBlock.h"
#include "project/ManagementResult.h"
#include "project/ProjectIo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QVector>

#include <array>

class ProjectWrite;
class QFile;

// Saving and deleting the models of a project file. A model is the block of one test point at the
// offset its table entry holds (layout in ProjectFile.h). The main window's slots onSaveModel and
// onDeleteModel keep the panel and m_testPoints in step from what these return; halvix-cli calls the
// same functions. Both take the project's lock (ProjectLock) for the whole operation, finish an
// operation that was cut short (ProjectRecovery), check their preconditions (WritePreconditions)
// and only then read the table. Neither ever leaves an entry pointing at a half-written block:
// - a save writes and syncs the block, then the entry; a failure truncates or puts back what was
//   written, so the file is as before;
// - a delete compacts into "<project>.new", syncs it and renames it over the project file; the old
//   file is never written, so at every moment the project is either all old or all new.
class ModelManager {
public:
    explicit ModelManager(const QString& projectPath, ProjectIo& io = ProjectIo::system());

    struct SaveResult {
        ManagementResult status;
        QString name; // the entry's name, under which the model now stands
        int index = -1; // the entry that now holds the model
        TestPointEntry entry{}; // its 40 bytes as written (copy into m_testPoints)
        ModelRecord record{}; // the record as written: its test number is the entry's name
        qint64 offset = 0; // where the block is
        bool appended = false;
    };
    // Writes record and the first N + 2 values of wave (N the record's nSampleNum) as the model of
    // the first entry named name (case ignored): the test point the model was made from. The
    // entry keeps its name, and the record gets it as its test number (szTestNo), whatever the data
    // file said. In place over its block when there is one and the new block fits there, else at
    // the end of the file. A project that cannot be opened ends silently; no entry of that name
    // writes nothing and says so. A failed write is taken back, each step checked; PartlyDone says
    // what stands changed when that fails too.
    SaveResult saveModelBlock(const QString& name, const ModelRecord& record, const WaveBlock* wave);

    struct DeleteResult {
        ManagementResult status;
        QStringList removed; // names whose model was removed
        // On success: nTestedNum of the new file and its table (copy into m_testPoints).
        int count = 0;
        std::array<TestPointEntry, kMaxTestPoints> entries{};
    };
    // Removes the models of the first entries named names (handled from the last to the first, as
    // the panel's selection is), then compacts: every remaining model is copied, in table order,
    // from 21530 on into "<project>.new", which replaces the project file. An empty list still
    // compacts. block is the information block to write (the main window's copy), null for the
    // file's own.
    DeleteResult deleteModels(const QStringList& names, const ProjectInfoBlock* block = nullptr);

    // One model of a batch save.
    struct NewModel {
        QString name; // the test point
        ModelRecord record;
        SharedWaveBlock wave;
        // May replace a saved model that is not a proposal of the automatic reading (the user
        // answered the overwrite question). A saved proposal is always replaced.
        bool bReplace = false;
    };
    struct SaveManyResult {
        ManagementResult status;
        QStringList saved; // names whose model now stands, in the order given
        QStringList kept; // names left because a model that is not a proposal stands there
        QStringList missing; // names without a test point
        // On success: nTestedNum of the new file and its table (copy into m_testPoints).
        int count = 0;
        std::array<TestPointEntry, kMaxTestPoints> entries{};
    };
    // Saves many models in one write: the whole project is written anew under "<project>.new" with
    // the new blocks in place of the old ones of those test points, and renamed over the project
    // file (one compaction), so that at every moment the project holds all the new models or none.
    // Under the lock and after the same checks as a single save; the table is read under the lock,
    // so a model another program saved meanwhile is seen (and kept unless bReplace). Models left
    // (kept, missing) do not fail the save: it succeeds with a Warning that names them, and fails
    // only when nothing could be saved (NothingToDo) or the write failed (the old file stands).
    // block is the information block to write (the window's copy), null for the file's own.
    SaveManyResult saveModelBlocks(const QVector<NewModel>& models, const ProjectInfoBlock* block = nullptr);

private:
    friend class TestPointManager;
    ManagementResult takeSaveBack(QFile& file, qint64 entryPos, const TestPointEntry& oldEntry,
        qint64 blockAt, const QByteArray& before, qint64 fileSize, const QString& name);
    // What a writer that compacts does first: the writers' opening, and the folder, which must
    // take the new file renamed over the project.
    ManagementResult beginCompaction(ProjectWrite& write);
    // The removal and compaction of deleteModels, for a caller that holds the lock and has
    // checked the preconditions.
    DeleteResult compactWithout(const QStringList& names, const ProjectInfoBlock* block);

    QString m_strProjectFile;
    ProjectIo& m_io;
};
