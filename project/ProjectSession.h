// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestDataFile.h"
#include "datafiles/TestPointEntry.h"
#include "datafiles/WaveBlock.h"
#include "project/ManagementResult.h"
#include "project/ModelManager.h"
#include "project/ProjectIo.h"
#include "project/TestPointManager.h"

#include <QString>
#include <QStringList>

#include <memory>

// What the main window works on: the open project (path, header, information block, the 512-entry
// table and its count), the current test point (its data file, record and waves) and the current
// model (record, wave, whether it is saved). No widgets: the window asks it, shows the result and
// refreshes its views from it; tests drive it without a window.
//
// Every operation either succeeds and changes the state, or fails and leaves the state exactly as
// it was, handing back the result with the text to show.
class ProjectSession {
public:
    explicit ProjectSession(ProjectIo& io = ProjectIo::system());

    // The open project.
    bool isOpen() const { return m_bOpen; }
    QString projectFile() const { return m_project.path(); }
    ProjectFile::Kind kind() const { return m_kind; }
    QByteArray header() const { return m_project.header(); }
    // The window's copy of the information block: the result dialog edits its switches, and it is
    // what a compaction writes.
    const ProjectInfoBlock& block() const { return m_project.block(); }
    ProjectInfoBlock& block() { return m_project.block(); }
    int testedNum() const { return m_project.testedNum(); }
    const TestPointEntry& entry(int i) const { return m_project.entry(i); }
    const ProjectFile& project() const { return m_project; }
    QStringList testPointNames() const { return m_project.testPointNames(); }
    QStringList modelNames() const { return m_project.modelNames(); }
    bool hasSavedModel(const QString& name) const;

    // The current test point: empty path while none is open.
    QString dataFile() const { return m_strDataFile; }
    QString testPointName() const;
    const TestDataFile* data() const { return m_pData.get(); }
    bool isNewDataFormat() const { return m_pData && m_pData->isNewDataFormat(); }
    int sampleCount() const { return m_pData ? m_pData->sampleCount() : 0; }

    // The current record: the data file's after a test point is selected, the model's after one is
    // selected or created. The edit commands change it in place.
    ModelRecord& record() { return m_record; }
    const ModelRecord& record() const { return m_record; }
    const SharedWaveBlock& modelWave() const { return m_modelWave; }
    QString currentModel() const { return m_strCurModel; }
    bool hasModel() const { return !m_strCurModel.isEmpty(); }
    // True while the model on screen is the one stored under its test point (loaded or saved).
    bool isModelOnDisk() const { return m_bModelOnDisk; }

    // Unsaved model work: shown is the record as the model page holds it (marks, defects); it
    // differs from the model as loaded, created or saved, or the work was marked (a result).
    bool hasUnsavedWork(const ModelRecord& shown) const;
    void markDirty() { m_bDirty = hasModel(); }
    bool isDirty() const { return m_bDirty; }
    // Marks, defects, results and texts equal; the view's display factors do not count.
    static bool sameWork(const ModelRecord& a, const ModelRecord& b);
    // Saving the model on screen would replace the saved model of its test point (a model made
    // afresh where one is stored): the window asks first.
    bool saveWouldReplace(const ModelRecord& record) const;

    // Reads a project file. A file the reader refuses, or that is not a project, changes nothing.
    // Success drops the test point and the model of the project before.
    ManagementResult openProject(const QString& path);
    // What the last openProject found of an operation cut short (ProjectRecovery): Ok without a
    // message when there was none, Ok with what was finished, or Unfinished with why it cannot be.
    ManagementResult lastRecovery() const { return m_recovery; }
    // The project of a data file (the one beside it, or one made from its folder). The data file is
    // read first: one the reader refuses writes nothing. created tells whether a project was made.
    ManagementResult openDataFile(const QString& path, bool* created = nullptr);
    // Reads test point name's data file. A file that cannot be read changes nothing. The result
    // of a file shorter than its header promises is a success with a warning (shortFileWarning).
    ManagementResult selectTestPoint(const QString& name);
    // The samples a short data file lacks (0 when whole).
    int missingSamples() const { return m_pData ? m_pData->missingSamples() : 0; }
    // Loads the saved model of name (ProjectFile::readModel). A failure changes nothing.
    ManagementResult selectModel(const QString& name);
    // A new model from the wave list: the focused wave's record and samples, named after the open
    // test point's entry (its name goes into the record's test number). Not written yet.
    ManagementResult createModel(const ModelRecord& record, const SharedWaveBlock& wave);
    // Drops the model on screen (the test point stays).
    void closeModel();
    // Drops the test point and the model (after the test point was deleted).
    void closeTestPoint();

    // Another program's writes: the table on disk, when it differs from the one in memory, becomes
    // the session's (the information block stays the window's; the test point and the model on
    // screen, saved or not, stay). True when it changed; a file that cannot be read changes nothing.
    bool reloadTable();
    // Before the window writes: the table on disk against the one in memory. A project changed
    // under us takes the table from disk and fails with ChangedOnDisk (the window refreshes its
    // lists and says so); a file that cannot be read passes, for the writer to report.
    ManagementResult checkTableOnDisk();

    // Writes record (the model page's: marks, defects) and the model wave under the test point the
    // model was made or loaded from, with that entry's name as its test number. On success the
    // record (as written) is the session's and the model is on disk.
    ModelManager::SaveResult saveModel(const ModelRecord& record);
    // The model on screen is closed when its stored block went (deleted, or dropped as damaged).
    ModelManager::DeleteResult deleteModels(const QStringList& names);
    // Saves many models in one write (ModelManager::saveModelBlocks, ProjectSessionReview.cpp). On
    // success the table is the new file's; a model on screen loaded from a block that was replaced
    // is closed (it is no longer what is stored), unsaved work on screen stays unsaved.
    ModelManager::SaveManyResult saveModels(const QVector<ModelManager::NewModel>& models);
    TestPointManager::AddResult addTestPoints(const QStringList& files);
    // oldName is the open test point; on success the data file and a model of it follow the name.
    TestPointManager::RenameResult renameTestPoint(const QString& oldName, const QString& newName);
    // Deletes the test point, then reads the project again; the point's data file and model are
    // dropped when they were the open ones.
    TestPointManager::DeleteResult deleteTestPoint(const QString& name);

    // Everything equal (tests: a failed operation leaves the session as it was).
    bool sameState(const ProjectSession& other) const;
    // (The last recovery result is no state: it says what the last open found.)

private:
    ManagementResult adoptProject(const ProjectFile& project);
    // The table a compacting writer left: its count and all 512 entries.
    void takeTable(int count, const std::array<TestPointEntry, kMaxTestPoints>& entries);
    void setRecordFromModel(const ModelRecord& record, const SharedWaveBlock& wave, const QString& name);

    ProjectIo* m_pIo;
    ManagementResult m_recovery;
    bool m_bOpen = false;
    ProjectFile m_project;
    ProjectFile::Kind m_kind = ProjectFile::AnchorBolt;

    QString m_strDataFile;
    std::shared_ptr<const TestDataFile> m_pData;

    ModelRecord m_record{};
    SharedWaveBlock m_modelWave;
    QString m_strCurModel;
    ModelRecord m_cleanRecord{}; // the model as loaded, created or saved
    bool m_bModelOnDisk = false;
    bool m_bDirty = false;
};
