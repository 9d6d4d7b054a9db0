// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli project PROJECTFILE [--samples]: a project file read as File > Open reads it, with its
// saved models. Reads only; the settings' last directory is not saved.
#include "cli/CliCommand.h"
#include "cli/ManagementOutput.h"
#include "datafiles/EvaluationState.h"
#include "datafiles/ModelRecordJson.h"
#include "datafiles/ProjectFile.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/SegmentLengths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

QJsonObject blockToJson(const ProjectInfoBlock& b)
{
    static const struct {
        const char* key;
        ProjectInfoBlock::Slot slot;
    } kSlots[] = {
        {"projectName", ProjectInfoBlock::ProjectName},
        {"itemName", ProjectInfoBlock::ItemName},
        {"unitName", ProjectInfoBlock::UnitName},
        {"instrument", ProjectInfoBlock::Instrument},
        {"standard", ProjectInfoBlock::Standard},
        {"constructor", ProjectInfoBlock::Constructor},
        {"supervisor", ProjectInfoBlock::Supervisor},
        {"testingOrg", ProjectInfoBlock::TestingOrg},
        {"reportNo", ProjectInfoBlock::ReportNo},
        {"tester", ProjectInfoBlock::Tester},
        {"interpreter", ProjectInfoBlock::Interpreter},
        {"checker", ProjectInfoBlock::Checker},
    };
    QJsonObject o;
    for (const auto& s : kSlots)
        o.insert(QLatin1String(s.key), b.text(s.slot));
    return o;
}

// One saved model, read at its entry's own offset (names may repeat in a damaged table). A block
// that cannot be read is listed with its error; the rest of the project still prints.
QJsonObject modelToJson(QIODevice& device, const TestPointEntry& entry, bool withSamples)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), ProjectFile::entryName(entry));
    o.insert(QStringLiteral("offset"), entry.nModelOffset.get());
    ProjectFile::ModelBlock block;
    const FileResult r = entry.nModelOffset == 0
        ? FileResult::failure(FileResult::NoModel, QStringLiteral("model offset is 0: no saved model"))
        : ProjectFile::readModelBlock(device, entry.nModelOffset, block);
    if (!r) {
        o.insert(QStringLiteral("error"), r.message());
        return o;
    }
    // The record as stored: a damaged defect count prints as it stands (the flaws list and the
    // lengths take at most ten slots).
    ModelRecord stored = block.record;
    stored.nFlawNum = block.nStoredFlawNum;
    o.insert(QStringLiteral("record"), modelRecordToJson(stored));
    const SegmentLengths lengths = computeSegmentLengths(stored);
    QJsonObject l;
    l.insert(QStringLiteral("exposed"), jsonNumber(lengths.fExposed));
    l.insert(QStringLiteral("measured"), jsonNumber(lengths.fMeasured));
    l.insert(QStringLiteral("anchored"), jsonNumber(lengths.fAnchored));
    l.insert(QStringLiteral("voids"), lengths.nVoids);
    o.insert(QStringLiteral("lengths"), l);
    o.insert(QStringLiteral("grade"), gradeName(block.record.nQualityGrade));
    o.insert(QStringLiteral("evaluation"), QLatin1String(evaluationStateKey(evaluationState(block.record))));
    if (withSamples) {
        QJsonArray samples;
        for (int i = 0; i < block.sampleCount(); ++i)
            samples.append(block.values[i]);
        o.insert(QStringLiteral("samples"), samples);
    }
    return o;
}

int runProject(const QStringList& arguments)
{
    const cli::Args args(arguments, {}, {QStringLiteral("--samples")});
    if (!args.ok())
        return cli::badUsage(QStringLiteral("project"), args.error());
    if (args.positional().size() != 1)
        return cli::badUsage(QStringLiteral("project"), QStringLiteral("project needs one PROJECTFILE"));
    const QString path = args.positional().first();
    cli::recoverProject(path, false);

    QFile file(path);
    ProjectFile project;
    if (!file.open(QIODevice::ReadOnly))
        return cli::fail(QStringLiteral("%1: %2").arg(path, QStringLiteral("打开文件失败，请重试！")));
    // nTestedNum outside 0..512 refuses the whole project; a bad header reads as not valid.
    const FileResult result = project.read(file);
    if (!result)
        return cli::fail(QStringLiteral("%1: %2").arg(path, result.message()));

    // The kind follows the suffix, as File > Open sets it; another suffix falls back on the tag.
    ProjectFile::Kind kind = ProjectFile::kindFromSuffix(QFileInfo(path).suffix());
    if (kind == ProjectFile::UnknownKind)
        kind = ProjectFile::kindFromHeader(project.header());

    QJsonArray entries, models;
    if (project.isValid()) {
        for (int i = 0; i < project.testedNum(); ++i) {
            const TestPointEntry& e = project.entry(i);
            QJsonObject o;
            o.insert(QStringLiteral("index"), i);
            // Listed as it stands, whatever characters it holds; nothing is opened through it.
            o.insert(QStringLiteral("name"), ProjectFile::entryName(e));
            o.insert(QStringLiteral("hasModel"), e.bHasModel != 0);
            o.insert(QStringLiteral("modelOffset"), e.nModelOffset.get());
            entries.append(o);
            if (e.bHasModel != 0)
                models.append(modelToJson(file, e, args.has(QStringLiteral("--samples"))));
        }
    }

    QJsonObject out;
    out.insert(QStringLiteral("file"), path);
    out.insert(QStringLiteral("header"), project.headerText());
    out.insert(QStringLiteral("valid"), project.isValid());
    out.insert(QStringLiteral("kind"),
        kind == ProjectFile::UnknownKind ? QJsonValue() : QJsonValue(ProjectFile::kindName(kind)));
    out.insert(QStringLiteral("nTestedNum"), project.testedNum());
    out.insert(QStringLiteral("block"), blockToJson(project.block()));
    out.insert(QStringLiteral("entries"), entries);
    out.insert(QStringLiteral("models"), models);
    cli::printJson(out);
    return cli::Ok;
}

const cli::CliCommand project("project", 20, "project PROJECTFILE [--samples]", &runProject);

} // namespace
