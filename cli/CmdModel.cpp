// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli model save|delete: the window's model operations without the questions.
#include "cli/CliCommand.h"
#include "cli/ManagementOutput.h"
#include "cli/ModelSaveAll.h"
#include "cli/ReadingArgs.h"

#include "datafiles/EvaluationState.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectLock.h"
#include "datafiles/TestDataFile.h"
#include "evaluation/AutoReading.h"
#include "evaluation/AutoReadingJson.h"
#include "evaluation/FlawRecord.h"
#include "evaluation/MarkOrder.h"
#include "evaluation/ResultParams.h"
#include "project/ModelManager.h"
#include "project/ProjectTable.h"
#include "project/TestPointName.h"
#include "report/ExcelImport.h"
#include "report/XlsxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <cstring>

using namespace cli;

namespace {

// Entries with a model, in table order: what the panel's model list shows.
QJsonArray modelList(int count, const TestPointEntry* entries)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        if (entries[i].bHasModel)
            out.append(QJsonObject{
                {"name", ProjectFile::entryName(entries[i])}, {"offset", qint64(entries[i].nModelOffset)}});
    }
    return out;
}

// The project at path into project: Ok, or the failure said.
int readProject(const QString& path, ProjectFile& project)
{
    const FileResult pr = project.read(path);
    if (!pr)
        return fail(pr.message());
    if (!project.isValid())
        return fail(QStringLiteral("不是有效的工程文件，未做任何更改！"));
    return Ok;
}

int runDelete(const QStringList& pos)
{
    if (pos.size() < 3)
        return badUsage(
            QStringLiteral("model"), QStringLiteral("delete needs PROJECTFILE and at least one NAME"));
    const QString path = pos[1];
    const QStringList names = pos.mid(2);
    if (recoverProject(path, true) != Ok)
        return Failed;
    // The check below and the delete see one table: no other writer comes in between.
    const ProjectLock lock(path);
    if (lock.isBusy())
        return fail(lock.problem());
    // The window deletes what is selected in its model list; a name that is not a model there is
    // bad input here, refused before anything is written.
    {
        QFile file(path);
        ProjectTable table;
        const ManagementResult r = table.open(file, QIODevice::ReadOnly);
        if (r.code() == ManagementResult::OpenFailed)
            return fail(r.message()); // the path as given, not flattened onto one line
        if (!r.ok())
            return failWith(r);
        for (const QString& n : names) {
            const int i = table.find(n);
            if (i < 0 || !table.entries[size_t(i)].bHasModel)
                return fail(QStringLiteral("测点【%1】没有保存的模型，未做任何更改！").arg(n));
        }
    }
    const auto r = ModelManager(path).deleteModels(names);
    if (!r.status.ok())
        return failWith(r.status);
    printJson({{"deleted", QJsonArray::fromStringList(r.removed)}, {"nTestedNum", r.count},
        {"models", modelList(r.count, r.entries.data())},
        {"notes", QJsonArray::fromStringList(r.status.notes())}});
    return Ok;
}

// "a,b,c" as integers; false when a part is not one or the count is outside [minCount, maxCount].
bool intList(const QString& text, int minCount, int maxCount, QVector<qint64>& out)
{
    out.clear();
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        out.append(part.trimmed().toLongLong(&ok));
        if (!ok)
            return false;
    }
    return out.size() >= minCount && out.size() <= maxCount;
}

// The project at path and test point name's data file, read as saving a model reads them.
int loadTestPoint(
    const QString& path, const QString& name, ProjectFile& project, TestDataFile& data, QString& dataPath)
{
    if (const int read = readProject(path, project); read != Ok)
        return read;
    const QString problem = TestPointName::problem(name);
    if (!problem.isEmpty())
        return fail(problem);
    dataPath = TestDataFile::locate(path, ProjectFile::kindFromSuffix(QFileInfo(path).suffix()), name);
    const FileResult dr = data.read(dataPath);
    if (!dr)
        return fail(QStringLiteral("%1 (%2)").arg(dr.message(), dataPath));
    return Ok;
}

// model save --auto: the automatic reading's proposal saved as the model, "proposed automatically".
int runSaveAuto(const Args& a)
{
    const QStringList& pos = a.positional();
    if (pos.size() != 3)
        return badUsage(QStringLiteral("model"), QStringLiteral("save needs PROJECTFILE NAME --auto"));
    for (const char* option : {"--marks", "--flaw", "--ratio", "--evaluate"})
        if (a.has(QLatin1String(option)))
            return badUsage(QStringLiteral("model"),
                QStringLiteral("--auto takes no %1: the reading proposes marks, ratio and evaluation")
                    .arg(option));
    ReadingOptions options;
    if (int status = Ok; !readingOptions(a, QStringLiteral("model"), options, status))
        return status;
    const QString path = pos[1], name = pos[2];
    if (recoverProject(path, true) != Ok)
        return Failed;
    const ProjectLock lock(path);
    if (lock.isBusy())
        return fail(lock.problem());
    ProjectFile project;
    TestDataFile data;
    QString dataPath;
    if (const int read = loadTestPoint(path, name, project, data, dataPath); read != Ok)
        return read;

    const ReadingProposal p = readTestPoint(data, options);
    if (p.status == ReadingStatus::BadInput)
        return fail(QStringLiteral("%1: %2，未做任何更改！").arg(name, p.error));
    if (!p.hasBottom())
        return fail(QStringLiteral("测点【%1】%2，未保存自动判读结果，未做任何更改！").arg(name, p.reason));
    // The record the wave list holds for the proposal's wave, with the proposal put on it; named
    // after its test point's entry, as a model saved by hand is.
    ModelRecord record = data.record();
    ProjectInfoBlock block = project.block();
    applyProposal(p, record, block);
    const int entryIndex = project.findEntry(name);
    if (entryIndex >= 0)
        std::memcpy(record.szTestNo, project.entry(entryIndex).szName, sizeof record.szTestNo);
    const SharedWaveBlock wave = data.blocks().value(p.wave);
    const auto r = ModelManager(path).saveModelBlock(name, record, wave.get());
    if (!r.status.ok())
        return failWith(r.status);
    printJson({{"saved", r.name}, {"index", r.index}, {"offset", r.offset}, {"appended", r.appended},
        {"wave", p.wave}, {"dataFile", dataPath},
        {"evaluation",
            QJsonObject{{"state", QLatin1String(evaluationStateKey(evaluationState(record)))},
                {"confidence", double(evaluationConfidence(record))}}},
        {"marks",
            QJsonObject{{"head", int(record.nHeadPos)}, {"free", int(record.nFreePos)},
                {"tail", int(record.nTailPos)}}},
        {"proposal", proposalFieldsToJson(p)}});
    return Ok;
}

int runSave(const Args& a)
{
    if (a.has(QStringLiteral("--auto")))
        return runSaveAuto(a);
    const QStringList& pos = a.positional();
    if (pos.size() != 3 || !a.has(QStringLiteral("--wave")))
        return badUsage(QStringLiteral("model"), QStringLiteral("save needs PROJECTFILE NAME --wave I"));
    const QString path = pos[1], name = pos[2];
    // The ratio alone is what the two right clicks leave: stored, the model not evaluated. An
    // evaluation needs a ratio the class table can grade. Checked before anything is touched.
    const bool evaluate = a.has(QStringLiteral("--evaluate"));
    const bool hasRatio = a.has(QStringLiteral("--ratio"));
    bool ok = false;
    const double ratio = hasRatio ? a.value(QStringLiteral("--ratio")).toDouble(&ok) : 0.0;
    if (hasRatio && (!ok || !std::isfinite(ratio)))
        return badUsage(QStringLiteral("model"), QStringLiteral("--ratio: not a number"));
    if (evaluate && !hasRatio)
        return fail(QStringLiteral("--evaluate needs --ratio R with 0 < R <= 1: 未做任何更改！"));
    if (evaluate && !(ratio > 0.0 && ratio <= 1.0))
        return fail(QStringLiteral("--ratio %1: 声幅比须在 0 < R ≤ 1 范围内，未做任何更改！").arg(ratio));
    if (recoverProject(path, true) != Ok)
        return Failed;
    // The project read below (its block, for --evaluate) is the one the save goes into.
    const ProjectLock lock(path);
    if (lock.isBusy())
        return fail(lock.problem());
    const int wave = a.value(QStringLiteral("--wave")).toInt(&ok);
    if (!ok || wave < 0)
        return badUsage(QStringLiteral("model"), QStringLiteral("--wave: not a wave index"));

    ProjectFile project;
    TestDataFile data;
    QString dataPath;
    if (const int read = loadTestPoint(path, name, project, data, dataPath); read != Ok)
        return read;
    if (wave >= data.waveCount())
        return fail(QStringLiteral("--wave %1: the data file has %2 waves").arg(wave).arg(data.waveCount()));

    // The record the wave list holds for wave I: the file's record with that wave's automatic
    // marks, each wave's head search starting from the previous wave's head, as the reader runs it.
    ModelRecord record = data.record();
    TestDataFile::HeadMarks marks;
    for (int i = 0; i <= wave; ++i)
        marks = TestDataFile::findHead(data.wave(i), data.sampleCount(), data.acq(), marks.head);
    record.nHeadPos = marks.head;
    record.nFreePos = marks.free;
    record.nTailPos = marks.tail;

    QVector<qint64> v;
    if (a.has(QStringLiteral("--marks"))) {
        if (!intList(a.value(QStringLiteral("--marks")), 3, 4, v))
            return badUsage(QStringLiteral("model"), QStringLiteral("--marks needs HEAD,FREE,TAIL[,TUBE]"));
        record.nHeadPos = std::int32_t(v[0]);
        record.nFreePos = std::int32_t(v[1]);
        record.nTailPos = std::int32_t(v[2]);
        if (v.size() == 4)
            record.nTubePos = std::int16_t(v[3]);
    }
    const QStringList flawArgs = a.values(QStringLiteral("--flaw"));
    if (flawArgs.size() > kMaxFlaws)
        return badUsage(QStringLiteral("model"), QStringLiteral("at most %1 --flaw").arg(kMaxFlaws));
    if (!flawArgs.isEmpty()) {
        QVector<FlawEntity> flaws;
        for (const QString& f : flawArgs) {
            if (!intList(f, 4, 4, v))
                return badUsage(QStringLiteral("model"), QStringLiteral("--flaw needs START,END,TYPE,LEVEL"));
            FlawEntity e;
            e.nStartPos = std::uint16_t(v[0]);
            e.nEndPos = std::uint16_t(v[1]);
            e.nFlawType = std::int32_t(v[2]);
            e.nFlawLevel = std::int32_t(v[3]);
            flaws.append(e);
        }
        flawsToRecord(record, flaws);
    }
    std::uint32_t velocity = 0;
    if (a.has(QStringLiteral("--v1"))) {
        if (!a.uint32Value(QStringLiteral("--v1"), velocity))
            return badUsage(QStringLiteral("model"), QStringLiteral("--v1: not a velocity"));
        record.nFreeSegV = velocity;
    }
    if (a.has(QStringLiteral("--v2"))) {
        if (!a.uint32Value(QStringLiteral("--v2"), velocity))
            return badUsage(QStringLiteral("model"), QStringLiteral("--v2: not a velocity"));
        record.nConcreteSegV = velocity;
    }
    // Marks out of order or a defect outside free end .. bottom would print lengths that mean
    // nothing; such a model is refused whole.
    if (const QString problem = MarkOrder::recordProblem(record); !problem.isEmpty())
        return fail(problem + QStringLiteral("未做任何更改！"));
    if (hasRatio)
        record.dAmpRatio = ratio;
    setEvaluationState(record, EvaluationState::None);
    // The model is the test point's it is made from: it carries that entry's name as its test
    // number, whatever the data file's header says.
    const int entryIndex = project.findEntry(name);
    if (entryIndex >= 0)
        std::memcpy(record.szTestNo, project.entry(entryIndex).szName, sizeof record.szTestNo);
    QJsonObject evaluation;
    if (evaluate) {
        ProjectInfoBlock block = project.block();
        const EvaluationOutcome e = evaluateRecord(record, block);
        evaluation = {{"computed", e.bComputed}, {"message", e.strMessage},
            {"state", QLatin1String(evaluationStateKey(evaluationState(record)))}};
    }

    const SharedWaveBlock block = data.blocks().value(wave);
    const auto r = ModelManager(path).saveModelBlock(name, record, block.get());
    if (!r.status.ok())
        return failWith(r.status);
    QJsonObject out{{"saved", r.name}, {"index", r.index}, {"offset", r.offset}, {"appended", r.appended},
        {"wave", wave}, {"dataFile", dataPath}};
    if (!evaluation.isEmpty())
        out.insert(QStringLiteral("evaluation"), evaluation);
    printJson(out);
    return Ok;
}

// As "导入Excel" confirmed: the edited 测试位置, 设计直径(mm) and 设计长度(m) cells of a workbook in the
// export's layout go into the saved models of those test numbers.
int runImport(const Args& a)
{
    const QStringList& pos = a.positional();
    if (pos.size() != 3)
        return badUsage(QStringLiteral("model"), QStringLiteral("import needs PROJECTFILE BOOK.xlsx"));
    const QString path = pos[1];
    const bool dryRun = a.has(QStringLiteral("--dry-run"));
    XlsxReader book;
    if (!book.read(pos[2]))
        return fail(QStringLiteral("%1: %2").arg(pos[2], book.error()));
    // The plan is made under the lock, after an operation cut short is dealt with: on the table
    // and the blocks that the saves then find, with no writer in between.
    const ProjectLock lock(path);
    if (lock.isBusy())
        return fail(lock.problem());
    if (recoverProject(path, !dryRun) != Ok)
        return Failed;
    ProjectFile project;
    if (const int read = readProject(path, project); read != Ok)
        return read;
    const ExcelImport::Plan plan = ExcelImport::plan(book, project);
    if (!plan.ok)
        return fail(plan.error);
    const QJsonArray unmatched = QJsonArray::fromStringList(plan.unmatched);
    if (dryRun || plan.changes.isEmpty()) {
        printJson({{"changes", plan.changesJson()}, {"unmatched", unmatched}, {"applied", false}});
        return Ok;
    }
    // A failure after some models went in still prints what was applied.
    const ExcelImport::ApplyResult r = ExcelImport::apply(path, plan);
    return finish(r.status,
        {{"changes", plan.changesJson(r.saved)}, {"unmatched", unmatched}, {"applied", !r.saved.isEmpty()}});
}

int runModel(const QStringList& args)
{
    const Args a(args, {"--wave", "--marks", "--flaw", "--v1", "--v2", "--ratio"},
        {"--evaluate", "--dry-run", "--auto", "--all"});
    if (!a.ok())
        return badUsage(QStringLiteral("model"), a.error());
    const QStringList& pos = a.positional();
    const QString action = pos.value(0);
    if (action == QLatin1String("save") && a.has(QStringLiteral("--all")))
        return runSaveAll(a);
    if (action == QLatin1String("save"))
        return runSave(a);
    if (action == QLatin1String("delete"))
        return runDelete(pos);
    if (action == QLatin1String("import"))
        return runImport(a);
    return badAction(QStringLiteral("model"), action);
}

} // namespace

static CliCommand model("model", 70,
    "model save PROJECTFILE NAME --wave I [--marks HEAD,FREE,TAIL[,TUBE]] "
    "[--flaw START,END,TYPE,LEVEL]... [--v1 V] [--v2 V] [--ratio R] [--evaluate] | "
    "model save PROJECTFILE NAME --auto [--wave I] [--v1 V] [--v2 V] | model save PROJECTFILE --auto --all | "
    "model delete PROJECTFILE NAME... | model import PROJECTFILE BOOK.xlsx [--dry-run]",
    &runModel);
