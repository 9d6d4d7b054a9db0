// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/SiteReview.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "evaluation/SegmentLengths.h"
#include "project/ProjectTable.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <cstring>

// Builds the rows an engineer goes through after a batch reading, ranks them, and summarises a
// project from disk. makeReviewRow fills a row from the reading first and then lets an engineer's
// saved model overwrite the values; reviewBefore orders rows by the tier computed from those
// fields. The summary takes a separate path: readSiteSummary loads the project, readSavedRecords
// fetches the model records through the table's offsets, and summaryPoints pairs them with the
// test point names. Nothing is shared between calls, and the project file is only read.
static QString tr(const char* text)
{
    return QCoreApplication::translate("SiteReview", text);
}

// The first match wins, so the order of the tests is the rule. A proposal with nShort 1 and
// confidence 0.3 is ShortBolt, not LowConfidence, and an engineer's row is Reviewed even when its
// bolt is short. A NaN confidence fails the comparison and so does not count as low.
ReviewRow::Tier ReviewRow::tier() const
{
    if (state == EvaluationState::Engineer)
        return Reviewed;
    if (nShort == 1)
        return ShortBolt;
    if (bProposal && dConfidence < kLowConfidence)
        return LowConfidence;
    if (!bProposal)
        return NoEcho;
    if (nGrade == 3)
        return ClassFour;
    return Rest;
}

// The values a model record stores, as the row shows them.
static void takeRecord(ReviewRow& row, const ModelRecord& rec)
{
    row.dMeasured = double(computeSegmentLengths(rec).fMeasured);
    // Stored in thousandths and read as unsigned: 2500 becomes 2.5 m.
    row.dDesign = double(std::uint32_t(rec.nDesignLen)) / 1000.0;
    row.nShort = isShortBolt(rec) ? 1 : 0;
    row.dRatio = rec.dAmpRatio;
    row.dCompactness = double(float(rec.fCompactness));
    // Grades count from 0, so a stored 3 is what tier() calls ClassFour; 4 and above become -1.
    row.nGrade = rec.nQualityGrade < 4 ? rec.nQualityGrade : -1;
}

ReviewRow makeReviewRow(
    int tableIndex, const QString& name, const BatchReading::Outcome* outcome, const ModelRecord* saved)
{
    ReviewRow row;
    row.nTableIndex = tableIndex;
    row.strName = name;
    row.bModelled = saved != nullptr;
    row.state = saved ? evaluationState(*saved) : EvaluationState::None;
    if (outcome) {
        row.bRead = outcome->bRead;
        row.strPosition = outcome->strTestPos;
        row.bProposal = outcome->bModel;
        row.strReason = outcome->bRead ? proposalReason(outcome->proposal) : outcome->strError;
        if (outcome->bRead) {
            // Kept when the reading gave no model; otherwise takeRecord below replaces it with the
            // record's design length.
            row.dDesign = outcome->proposal.designLength;
            row.dConfidence = outcome->proposal.confidence;
        }
        // What accepting would store, evaluated as the model will be.
        if (outcome->bModel)
            takeRecord(row, outcome->model.record);
    }
    // A saved model in another state contributes only bModelled and state; its values are not
    // shown.
    if (saved && row.state == EvaluationState::Engineer) {
        // The engineer's decision stands over the proposal.
        row.bFromModel = true;
        takeRecord(row, *saved);
        row.dConfidence = ReviewRow::kNaN;
        // The values are the engineer's; what the reading made of the point is only a remark.
        row.strReason = row.strReason.isEmpty() ? tr("工程师已复核")
                                                : tr("工程师已复核（自动判读：%1）").arg(row.strReason);
        if (row.strPosition.isEmpty())
            row.strPosition = fromGb18030(saved->szTestPos, int(sizeof saved->szTestPos));
    }
    if (!outcome && row.strReason.isEmpty())
        row.strReason = tr("未读取");
    return row;
}

bool reviewBefore(const ReviewRow& a, const ReviewRow& b)
{
    // Equal tiers must fall through to the confidence, or the order within a tier would be lost.
    if (a.tier() != b.tier())
        return a.tier() < b.tier();
    // NaN (no confidence) sorts as 1: nothing to doubt in it.
    const double ca = std::isfinite(a.dConfidence) ? a.dConfidence : 1.0;
    // A NaN left in would compare false both ways and break the consistent ordering a sort relies
    // on.
    const double cb = std::isfinite(b.dConfidence) ? b.dConfidence : 1.0;
    if (ca != cb)
        return ca < cb;
    return a.nTableIndex < b.nTableIndex;
}

QHash<QString, ModelRecord> readSavedRecords(const ProjectFile& project)
{
    QHash<QString, ModelRecord> out;
    QFile file(project.path());
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const qint64 size = file.size();
    for (int i = 0; i < project.testedNum(); ++i) {
        const TestPointEntry& e = project.entry(i);
        const qint64 offset = e.nModelOffset;
        // The offset comes from the file, so the whole record must lie between the start of the
        // models and the end of the file before it is read.
        if (!e.bHasModel || offset < ProjectFile::kModelsOffset
            || offset + qint64(sizeof(ModelRecord)) > size)
            continue;
        ModelRecord rec;
        if (!file.seek(offset) || file.read(reinterpret_cast<char*>(&rec), sizeof rec) != qint64(sizeof rec))
            continue;
        // The bounds the reader checks before it takes a block.
        if (rec.nSampleNum > std::uint32_t(kMaxSamples)
            || offset + ProjectTable::usedBlockSize(rec.nSampleNum) > size)
            continue;
        const QString name = ProjectFile::entryName(e);
        // Where names repeat, the first entry with a readable record wins; insert alone would let
        // a later one replace it.
        if (!out.contains(name))
            out.insert(name, rec);
    }
    return out;
}

QVector<SummaryPoint> summaryPoints(const ProjectFile& project, const QHash<QString, ModelRecord>& saved)
{
    QVector<SummaryPoint> points;
    for (const QString& name : project.testPointNames()) {
        SummaryPoint p;
        p.strName = name;
        const auto it = saved.constFind(name);
        // The record is set only when one was found, so bModelled has to be checked before it is
        // used.
        p.bModelled = it != saved.constEnd();
        if (p.bModelled)
            p.record = it.value();
        points.append(p);
    }
    return points;
}

bool readSiteSummary(const QString& projectPath, const PassRule& rule, SiteSummary& out, QString* error)
{
    ProjectFile project;
    const FileResult r = project.read(projectPath);
    QString problem = r.ok() ? QString() : r.message();
    if (r.ok() && !project.isValid())
        problem = tr("不是有效的工程文件");
    // On failure out is left as the caller passed it.
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // readSavedRecords opens the file again through project.path(), so the path has to be set
    // before the next line.
    project.setPath(projectPath);
    out = summariseSite(summaryPoints(project, readSavedRecords(project)), rule);
    return true;
}
