// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectSession.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectLocator.h"
#include "project/ProjectRecovery.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

// Keeps an open project, its current test point and its current model in step with the file on
// disk. Opening a project drops the test point and model, selecting a test point replaces the
// record and drops the model, and selecting or creating a model replaces the record, the wave and
// the clean copy that unsaved work is measured against. Loads read into local objects and assign
// these members only once nothing can fail. Writes go through ModelManager or TestPointManager,
// and the table in memory is then updated from their result or by reading the file again.
static QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectSession", text);
}

// A failed FileResult becomes a critical OpenFailed whatever its code, so a caller that needs
// another status has to look at r.code() itself, as selectModel does for NoModel.
static ManagementResult fromFileResult(const FileResult& r, const QString& unchanged)
{
    if (r.ok())
        return ManagementResult::success();
    return ManagementResult(ManagementResult::OpenFailed, ManagementResult::Critical,
        unchanged.isEmpty() ? r.message() : r.message() + QLatin1Char('\n') + unchanged);
}

ProjectSession::ProjectSession(ProjectIo& io)
    : m_pIo(&io)
    , m_modelWave(makeWaveBlock())
{
    resetModelRecord(m_record, 0);
    m_project.block().reset();
}

bool ProjectSession::hasSavedModel(const QString& name) const
{
    // A model offset of 0 in an entry means that no model is stored for it. A name without an
    // entry gives false too.
    const int i = m_project.findEntry(name);
    return i >= 0 && m_project.entry(i).nModelOffset != 0;
}

QString ProjectSession::testPointName() const
{
    // Derived from the path, so it is empty while no test point is open. completeBaseName cuts
    // only the last suffix: P1.2.dat gives P1.2.
    return QFileInfo(m_strDataFile).completeBaseName();
}

// ---- the project ----

ManagementResult ProjectSession::adoptProject(const ProjectFile& project)
{
    m_project = project;
    m_bOpen = true;
    // The suffix decides first, then the header. When neither tells the kind it falls back to
    // AnchorBolt, so m_kind is never UnknownKind after an open.
    const ProjectFile::Kind kind = ProjectFile::kindFromSuffix(QFileInfo(project.path()).suffix());
    m_kind = kind == ProjectFile::UnknownKind ? ProjectFile::kindFromHeader(project.header()) : kind;
    if (m_kind == ProjectFile::UnknownKind)
        m_kind = ProjectFile::AnchorBolt;
    // The test point and model belong to the project before; their names must not be looked up in
    // the new table.
    closeTestPoint();
    return ManagementResult::success();
}

ManagementResult ProjectSession::openProject(const QString& path)
{
    const QString unchanged = m_bOpen ? tr("当前打开的工程未改变。") : QString();
    // An operation a crash cut short is finished (or taken back) before the table is read.
    m_recovery = ProjectRecovery::recover(path, *m_pIo);
    ProjectFile project;
    const FileResult r = project.read(path);
    if (!r)
        return fromFileResult(r, unchanged);
    if (!project.isValid())
        return ManagementResult(ManagementResult::NotAProject, ManagementResult::Critical,
            tr("“%1”不是有效的工程文件（文件头不符），无法打开！").arg(QFileInfo(path).fileName())
                + (unchanged.isEmpty() ? QString() : QLatin1Char('\n') + unchanged));
    // Has to come before adoptProject, which takes the kind from the suffix of this path.
    project.setPath(path);
    return adoptProject(project);
}

ManagementResult ProjectSession::openDataFile(const QString& path, bool* created)
{
    const QString unchanged = tr("未创建或改变任何工程文件。");
    // Cleared here because the early returns below never reach openProject, and lastRecovery()
    // would otherwise still tell of an earlier open.
    m_recovery = ManagementResult::success();
    if (created)
        *created = false;
    if (ProjectFile::kindFromSuffix(QFileInfo(path).suffix()) == ProjectFile::UnknownKind)
        return ManagementResult(ManagementResult::NotAProject, ManagementResult::Critical,
            tr("不支持的文件类型：%1").arg(QFileInfo(path).fileName()));
    // The data file first: a project made from one the reader refuses would carry its header.
    TestDataFile data;
    const FileResult read = data.read(path);
    if (!read)
        return fromFileResult(read, unchanged);
    QString projectPath;
    bool made = false;
    // A copy goes to the locator, so the open project's own block cannot change if a later step
    // fails.
    ProjectInfoBlock block = m_project.block();
    const FileResult found = ProjectLocator::projectFor(path, block, &projectPath, &made);
    if (!found)
        return fromFileResult(found, unchanged);
    const ManagementResult opened = openProject(projectPath);
    if (created)
        *created = made && opened.ok();
    return opened;
}

// ---- the test point ----

void ProjectSession::closeTestPoint()
{
    // m_record keeps its last contents: an open test point is told by the path or the data, not by
    // the record.
    m_strDataFile.clear();
    m_pData.reset();
    closeModel();
}

// The empty name is what hasModel() tests. The record, wave and clean copy stay behind, but with
// no name hasUnsavedWork() is false from here on.
void ProjectSession::closeModel()
{
    m_strCurModel.clear();
    m_bModelOnDisk = false;
    m_bDirty = false;
}

ManagementResult ProjectSession::selectTestPoint(const QString& name)
{
    if (!m_bOpen || name.isEmpty())
        return ManagementResult(
            ManagementResult::NothingToDo, ManagementResult::Silent, tr("没有打开的工程。"));
    auto data = std::make_shared<TestDataFile>();
    // Fields the reset leaves alone carry over from the record in memory.
    data->record() = m_record;
    const FileResult r = data->readTestPoint(m_project.path(), m_kind, name);
    if (!r)
        return fromFileResult(r, tr("测点【%1】未打开，显示的内容未改变。").arg(name));

    // Nothing below can fail, so the path, the record and the data change together.
    m_strDataFile = data->path();
    m_record = data->record();
    m_pData = data;
    // The information block stays the project's: it is what a compaction writes back, and
    // resetting it here (beside the reader's state) would wipe the site's texts from the file.
    closeModel();
    if (data->missingSamples() > 0)
        return ManagementResult(ManagementResult::Ok, ManagementResult::Warning,
            tr("数据文件【%1】不完整：比文件头所述少%2个采样点，缺少的部分显示为0。")
                .arg(QFileInfo(m_strDataFile).fileName())
                .arg(data->missingSamples()));
    return ManagementResult::success();
}

// ---- the model ----

void ProjectSession::setRecordFromModel(
    const ModelRecord& record, const SharedWaveBlock& wave, const QString& name)
{
    m_record = record;
    m_modelWave = wave;
    m_strCurModel = name;
    // The clean copy starts equal to the record, so a model just loaded or created shows no
    // unsaved work until it is edited or marked. m_bModelOnDisk is left to the caller, because a
    // loaded model and a new one differ in it.
    m_cleanRecord = record;
    m_bDirty = false;
}

ManagementResult ProjectSession::selectModel(const QString& name)
{
    if (name.isEmpty())
        return ManagementResult(ManagementResult::NothingToDo, ManagementResult::Silent, QString());
    ProjectFile::ModelBlock block;
    const FileResult r = m_project.readModel(name, block);
    if (!r) {
        ManagementResult failed = fromFileResult(r, tr("模型【%1】未载入，显示的内容未改变。").arg(name));
        // A test point without a stored model is an ordinary case: it gives a warning with NoEntry
        // instead of the critical OpenFailed, with the same text.
        if (r.code() == FileResult::NoModel)
            failed = ManagementResult(ManagementResult::NoEntry, ManagementResult::Warning, failed.message());
        return failed;
    }
    ModelRecord record = block.record;
    // The stored value of this display factor is not taken over. It is set before the clean copy
    // is made, so both records agree.
    record.fYScale = 1.0f;
    // A block of its own: the one before may still be a wave-list row's.
    setRecordFromModel(record, block.toWaveBlock(), name);
    m_bModelOnDisk = true;
    return ManagementResult::success();
}

ManagementResult ProjectSession::createModel(const ModelRecord& record, const SharedWaveBlock& wave)
{
    if (!wave)
        return ManagementResult(
            ManagementResult::NothingToDo, ManagementResult::Silent, tr("没有选中的波形，未建立模型。"));
    // The model belongs to the test point it is made from: it carries that entry's name as its
    // test number, whatever the data file's header says, and is saved under that entry.
    ModelRecord made = record;
    QString name = fromGb18030(record.szTestNo, int(sizeof record.szTestNo));
    // With no test point open, or none of that name in the table, the index is -1 and the name
    // stays the record's own test number.
    const int index = m_pData ? m_project.findEntry(testPointName()) : -1;
    if (index >= 0) {
        name = ProjectFile::entryName(m_project.entry(index));
        // The raw bytes are copied, not the decoded name, so no conversion can alter them.
        std::memcpy(made.szTestNo, m_project.entry(index).szName, sizeof made.szTestNo);
    }
    setRecordFromModel(made, wave, name);
    // Even if the entry has a stored model, this one is not it. saveWouldReplace needs the false
    // flag to report the replacement.
    m_bModelOnDisk = false;
    return ManagementResult::success();
}

// Compares two copies byte by byte after making equal what does not count: the display factors get
// fixed values and the flaw slots past the used count are zeroed. With nFlawNum 3 the slots from
// index 3 up are cleared, so leftovers of a removed flaw make no difference. The count itself is
// compared as it stands.
bool ProjectSession::sameWork(const ModelRecord& a, const ModelRecord& b)
{
    ModelRecord x = a;
    ModelRecord y = b;
    for (ModelRecord* r : {&x, &y}) {
        r->fYScale = 1.0f;
        r->dStretch = 0.0;
        // The clamp keeps the memset inside the array when the count is negative or above
        // kMaxFlaws; at kMaxFlaws nothing is cleared.
        const int n = std::clamp<int>(r->nFlawNum, 0, kMaxFlaws);
        std::memset(static_cast<void*>(r->flaws + n), 0, sizeof(FlawSlot) * size_t(kMaxFlaws - n));
    }
    return std::memcmp(&x, &y, sizeof x) == 0;
}

bool ProjectSession::hasUnsavedWork(const ModelRecord& shown) const
{
    // A mark set by markDirty() counts even when the two records are equal.
    return hasModel() && (m_bDirty || !sameWork(shown, m_cleanRecord));
}

bool ProjectSession::saveWouldReplace(const ModelRecord& record) const
{
    Q_UNUSED(record)
    if (!hasModel() || m_bModelOnDisk)
        return false;
    // The lookup uses the name that saveModel writes under while a model is on screen.
    return hasSavedModel(m_strCurModel);
}

// ---- the writes ----

bool ProjectSession::reloadTable()
{
    if (!m_bOpen)
        return false;
    ProjectFile disk;
    if (!disk.read(m_project.path()) || !disk.isValid())
        return false; // a writer says what is wrong with it
    const int n = disk.testedNum();
    // The information block is left out of the comparison, so a difference in it alone does not
    // count as a change. Entries are compared up to the used count, and the first difference ends
    // the loop.
    bool same = n == m_project.testedNum() && disk.header() == m_project.header();
    for (int i = 0; same && i < n; ++i)
        same = std::memcmp(&disk.entry(i), &m_project.entry(i), sizeof(TestPointEntry)) == 0;
    if (same)
        return false;
    // The information block stays the window's: the result dialog's switches live there.
    const ProjectInfoBlock block = m_project.block();
    m_project = disk;
    m_project.block() = block;
    if (!m_strCurModel.isEmpty() && !hasSavedModel(m_strCurModel))
        m_bModelOnDisk = false;
    return true;
}

ManagementResult ProjectSession::checkTableOnDisk()
{
    // False covers an equal table, no open project and an unreadable file alike. On true the new
    // table is already in memory, so a retry finds both equal and passes unless the file changes
    // again.
    if (!reloadTable())
        return ManagementResult::success();
    return ManagementResult(ManagementResult::ChangedOnDisk, ManagementResult::Warning,
        tr("工程文件已在别处被修改，列表已按磁盘上的内容刷新。本次操作未执行，请确认后重试。"));
}

ModelManager::SaveResult ProjectSession::saveModel(const ModelRecord& record)
{
    // Under the test point the model was made from (or loaded from), not under whatever test
    // number its record carries.
    const QString name
        = hasModel() ? m_strCurModel : fromGb18030(record.szTestNo, int(sizeof record.szTestNo));
    ModelManager::SaveResult r
        = ModelManager(m_project.path(), *m_pIo).saveModelBlock(name, record, m_modelWave.get());
    if (!r.status.ok())
        return r;
    // Only the entry the writer returns is replaced; the rest of the table in memory stays.
    m_project.setEntry(r.index, r.entry);
    m_strCurModel = r.name;
    // The record as written, not the argument, becomes both the session's record and the clean
    // copy, so the saved model shows no unsaved work.
    m_record = r.record;
    m_cleanRecord = r.record;
    m_bDirty = false;
    m_bModelOnDisk = true;
    return r;
}

ModelManager::DeleteResult ProjectSession::deleteModels(const QStringList& names)
{
    ModelManager::DeleteResult r
        = ModelManager(m_project.path(), *m_pIo).deleteModels(names, &m_project.block());
    if (!r.status.ok())
        return r;
    // Must come before hasSavedModel below, which looks in this table: in the old one a deleted
    // model would still be found.
    takeTable(r.count, r.entries);
    // The model on screen goes with its block: saving it again would bring the deleted model
    // back. A model made afresh over a stored one is not the stored one: it stays, unsaved.
    if (hasModel() && !hasSavedModel(m_strCurModel)) {
        if (m_bModelOnDisk)
            closeModel();
        else
            m_bModelOnDisk = false;
    }
    return r;
}

void ProjectSession::takeTable(int count, const std::array<TestPointEntry, kMaxTestPoints>& entries)
{
    m_project.setTable(count, entries.data());
}

TestPointManager::AddResult ProjectSession::addTestPoints(const QStringList& files)
{
    TestPointManager::AddResult r = TestPointManager(m_project.path(), *m_pIo).addTestPoints(files);
    // What counts is whether a file was added, so a call that took only some of the files still
    // updates the table.
    if (r.added.isEmpty())
        return r;
    // The new entries are consecutive: with firstIndex 5 and three entries, slots 5, 6 and 7 are
    // set. r.count is then set as the count of the whole table.
    for (int i = 0; i < r.entries.size(); ++i)
        m_project.setEntry(r.firstIndex + i, r.entries[i]);
    m_project.setTestedNum(r.count);
    return r;
}

TestPointManager::RenameResult ProjectSession::renameTestPoint(const QString& oldName, const QString& newName)
{
    TestPointManager::RenameResult r
        = TestPointManager(m_project.path(), *m_pIo).renameTestPoint(oldName, newName);
    // A negative index means there is no renamed entry to take over. Whether the data file was
    // renamed is a separate answer, tested below.
    if (r.index < 0)
        return r;
    m_project.setEntry(r.index, r.entry);
    // The open data file follows the new name, so that the next rename finds its entry.
    if (r.fileRenamed)
        m_strDataFile = r.newFile;
    // Only a test number of the full field length is copied. Both records get it, so the rename
    // alone does not look like unsaved work in sameWork, while earlier edits still do.
    if (r.testNo.size() == int(sizeof m_record.szTestNo)) {
        std::memcpy(m_record.szTestNo, r.testNo.constData(), sizeof m_record.szTestNo);
        std::memcpy(m_cleanRecord.szTestNo, r.testNo.constData(), sizeof m_cleanRecord.szTestNo);
    }
    // Matched without regard to case, so a model shown as p1 follows a rename of P1.
    if (!m_strCurModel.isEmpty() && m_strCurModel.compare(oldName, Qt::CaseInsensitive) == 0)
        m_strCurModel = newName;
    return r;
}

TestPointManager::DeleteResult ProjectSession::deleteTestPoint(const QString& name)
{
    TestPointManager::DeleteResult r
        = TestPointManager(m_project.path(), *m_pIo).deleteTestPoint(name, &m_project.block());
    if (r.dataFile.isEmpty())
        return r; // refused before anything was touched
    // Asked separately because selectModel does not open a test point: the model on screen may
    // belong to another point than the open one.
    const bool wasOpen = testPointName().compare(name, Qt::CaseInsensitive) == 0;
    const bool modelGone = m_strCurModel.compare(name, Qt::CaseInsensitive) == 0;
    // The whole table again, as the file now has it.
    ProjectFile project;
    if (project.read(m_project.path()) && project.isValid()) {
        // The window's copy of the block is kept across the assignment, as in reloadTable.
        const ProjectInfoBlock block = m_project.block();
        m_project = project;
        m_project.block() = block;
    }
    // closeTestPoint drops the model as well, so the second branch is for a model whose test point
    // is not the open one.
    if (wasOpen)
        closeTestPoint();
    else if (modelGone)
        closeModel();
    return r;
}

// Compares the records, block and table as raw bytes, the table by its full size and not by the
// used count. The data file object is compared by pointer, so sessions that each loaded the same
// file are unequal, while a copy of a session matches it until something changes.
bool ProjectSession::sameState(const ProjectSession& o) const
{
    auto bytes = [](const void* p, size_t n) { return QByteArray(static_cast<const char*>(p), int(n)); };
    if (m_bOpen != o.m_bOpen || m_project.path() != o.m_project.path() || m_kind != o.m_kind
        || m_project.header() != o.m_project.header() || m_project.testedNum() != o.m_project.testedNum())
        return false;
    if (bytes(&m_project.block(), sizeof(ProjectInfoBlock))
            != bytes(&o.m_project.block(), sizeof(ProjectInfoBlock))
        || bytes(m_project.entries(), ProjectFile::kTableSize)
            != bytes(o.m_project.entries(), ProjectFile::kTableSize))
        return false;
    if (m_strDataFile != o.m_strDataFile || m_pData != o.m_pData || m_strCurModel != o.m_strCurModel
        || m_bModelOnDisk != o.m_bModelOnDisk || m_bDirty != o.m_bDirty)
        return false;
    if (bytes(&m_record, sizeof m_record) != bytes(&o.m_record, sizeof m_record)
        || bytes(&m_cleanRecord, sizeof m_record) != bytes(&o.m_cleanRecord, sizeof m_record))
        return false;
    if (m_modelWave != o.m_modelWave)
        return false;
    return true;
}
