// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ModelSaveAll.h"

#include "cli/ManagementOutput.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectLock.h"
#include "evaluation/QualityGrade.h"
#include "project/BatchReading.h"
#include "project/ModelManager.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace cli {

// Reads the points without a model in a batch, then saves the resulting models with a single call.
// Points that end without a saved model are listed with a reason under "left" and do not make the
// command fail.
int runSaveAll(const Args& a)
{
    const QStringList& pos = a.positional();
    // pos[0] is the action word, so two entries mean a project and no NAME.
    if (pos.size() != 2 || !a.has(QStringLiteral("--auto")))
        return badUsage(
            QStringLiteral("model"), QStringLiteral("save --all needs PROJECTFILE --auto, no NAME"));
    const QString path = pos[1];
    if (recoverProject(path, true) != Ok)
        return Failed;
    // Checked before the project is read, so a program without a reader stops with nothing changed
    // by the save.
    const PointReader reader = automaticReader();
    if (!reader)
        return fail(QStringLiteral("本程序未包含自动判读功能，未做任何更改！"));
    ProjectFile project;
    const FileResult read = project.read(path);
    if (!read)
        return fail(read.message());
    if (!project.isValid())
        return fail(QStringLiteral("不是有效的工程文件，未做任何更改！"));

    // The points without a model, as the table stands now; the save reads it again under the lock
    // and leaves any that got a model meanwhile.
    QStringList names, modelled;
    // Each table entry goes to one of the two lists; those that already have a model are only
    // reported.
    for (int i = 0; i < project.testedNum(); ++i)
        (project.entry(i).bHasModel ? modelled : names) << ProjectFile::entryName(project.entry(i));
    BatchReading batch(path, ProjectFile::kindFromSuffix(QFileInfo(path).suffix()), project.block());
    batch.start(names, reader);
    batch.wait();
    QVector<BatchReading::Outcome> outcomes = batch.takeOutcomes();
    // Sorted into table order by nIndex, so the output does not depend on the order in which the
    // batch delivers. This has to happen before byName is filled: it keeps pointers into this
    // vector, and moving elements later would leave a name pointing at another point's outcome.
    std::sort(outcomes.begin(), outcomes.end(),
        [](const BatchReading::Outcome& x, const BatchReading::Outcome& y) { return x.nIndex < y.nIndex; });

    QVector<ModelManager::NewModel> models;
    QJsonArray left;
    QHash<QString, const BatchReading::Outcome*> byName;
    for (const BatchReading::Outcome& o : outcomes) {
        byName.insert(o.strName, &o);
        // A point without a model gives the proposal's reason if its file was read, and the read
        // error if not; "read" tells the two apart.
        if (o.bModel)
            models.append({o.strName, o.model.record, o.model.wave, false});
        else
            left.append(QJsonObject{{"name", o.strName},
                {"reason", o.bRead ? proposalReason(o.proposal) : o.strError}, {"read", o.bRead}});
    }
    QJsonObject out{{"modelled", QJsonArray::fromStringList(modelled)}};
    QJsonArray saved;
    // With nothing to save the project is not written, and the output then has no "nTestedNum" or
    // "notes"; "saved" is an empty array.
    if (!models.isEmpty()) {
        const ModelManager::SaveManyResult r = ModelManager(path).saveModelBlocks(models, &project.block());
        if (!r.status.ok())
            return failWith(r.status);
        for (const QString& name : r.saved) {
            // The lookup is used without a null check, so it relies on r.saved holding only names
            // that were passed in through models.
            const BatchReading::Outcome* o = byName.value(name);
            const ModelRecord& rec = o->model.record;
            saved.append(QJsonObject{{"name", name}, {"grade", int(rec.nQualityGrade)},
                {"gradeName", gradeName(rec.nQualityGrade)}, {"confidence", o->proposal.confidence},
                {"short", o->proposal.isShort.value_or(false)}});
        }
        // These points were read and had a proposal, but gained a model, or below left the table,
        // between the first read and the save.
        for (const QString& name : r.kept)
            left.append(
                QJsonObject{{"name", name}, {"reason", QStringLiteral("已有模型，未替换")}, {"read", true}});
        for (const QString& name : r.missing)
            left.append(QJsonObject{
                {"name", name}, {"reason", QStringLiteral("工程中已没有该测点")}, {"read", true}});
        out.insert(QStringLiteral("nTestedNum"), r.count);
        out.insert(QStringLiteral("notes"), QJsonArray::fromStringList(r.status.notes()));
    }
    out.insert(QStringLiteral("saved"), saved);
    out.insert(QStringLiteral("left"), left);
    printJson(out);
    return Ok;
}

} // namespace cli
