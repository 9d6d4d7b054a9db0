// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ResultParams.h"

#include "base/Gb18030.h"
#include "evaluation/Compactness.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/ResultDescription.h"
#include "evaluation/SegmentLengths.h"

#include <QCoreApplication>

#include <cmath>

// Carries result values between a model record with its project block and an editable snapshot,
// and can run a whole evaluation on them. Edits touch only the snapshot until writeBackResult
// stores it; descriptionInput and previewMarks read it without needing the record. evaluateRecord
// chains the steps: snapshot, compactness and class, rounding, description, write-back. The void
// count taken with the snapshot must stay with it, because turning lengths back into marks depends
// on it.
ResultParams resultParamsFromRecord(const ModelRecord& rec, const ProjectInfoBlock& block, bool bCalc)
{
    ResultParams p;
    // Ten bytes are kept although DescriptionItemCount is nine, so the last one survives the round
    // trip to the block unchanged.
    for (int i = 0; i < 10; ++i)
        p.abItem[size_t(i)] = block.byteAt(kBlockItems + i);
    p.bInstallDate = block.byteAt(kBlockInstallDate);
    p.bTestDate = block.byteAt(kBlockTestDate);
    p.bDateFlag3 = block.byteAt(kBlockDateFlag3);

    p.fCompactness = rec.fCompactness;
    p.nDiameter = rec.nDesignDiameter;
    // Stored millimetres become metres: 4007 gives 4.007. designLenToRecord is the way back.
    p.dDesignLen = std::uint32_t(rec.nDesignLen) * 0.001;
    p.strTestNo = fromGb18030(rec.szTestNo, sizeof rec.szTestNo);
    p.strTestPos = fromGb18030(rec.szTestPos, sizeof rec.szTestPos);
    p.strBoltType = fromGb18030(rec.szBoltTypeName, sizeof rec.szBoltTypeName);
    p.strDescription = fromGb18030(rec.szResultDesc, sizeof rec.szResultDesc);
    p.strInstallDate = fromGb18030(rec.szInstallDate, sizeof rec.szInstallDate);
    p.strTestDate = fromGb18030(rec.szTestDate, sizeof rec.szTestDate);
    p.nGrade = rec.nQualityGrade;
    p.nRockClass = rec.nRockGrade;
    p.nBoltType = rec.nBoltType;
    p.fRatio = float(double(rec.dAmpRatio));

    const SegmentLengths len = computeSegmentLengths(rec);
    p.nVoids = len.nVoids;
    p.nHeadPos = rec.nHeadPos;
    const double dt = sampleInterval(rec);
    p.dK1 = metresPerSample(std::uint32_t(rec.nFreeSegV), dt);
    p.dK2 = metresPerSample(std::uint32_t(rec.nConcreteSegV), dt);
    p.fMeasuredLen = len.fMeasured;
    p.dExposedLen = len.fExposed;
    p.dAnchorLen = len.fAnchored;
    p.bCustomLen = 0;
    p.bCalc = bCalc;
    p.state = evaluationState(rec);
    return p;
}

EvaluationState confirmedState(const ResultParams& p)
{
    if ((p.bCalc && std::isfinite(p.fRatio)) || p.state == EvaluationState::Automatic)
        return EvaluationState::Engineer;
    // A state that is already Engineer also passes through here unchanged.
    return p.state;
}

bool designLenToRecord(double metres, std::uint32_t& mm)
{
    const double v = std::round(metres * 1000.0);
    // The range is tested after rounding, so -0.0004 m rounds to zero and is accepted, while
    // -0.001 m is refused. The upper bound is the largest uint32, which keeps the cast below
    // defined.
    if (!std::isfinite(v) || v < 0.0 || v > 4294967295.0)
        return false;
    mm = std::uint32_t(v);
    return true;
}

MarkStatus writeBackResult(const ResultParams& p, ModelRecord& rec, ProjectInfoBlock& block)
{
    // A status other than Moved does not stop the write-back: the marks stay, everything below is
    // still stored, and the caller learns of it from the return value.
    const MarkStatus marks = moveMarks(rec, p.dExposedLen, p.fMeasuredLen, p.nVoids);

    rec.nQualityGrade = p.nGrade;
    rec.nRockGrade = p.nRockClass;
    rec.nBoltType = p.nBoltType;
    rec.fCompactness = p.fCompactness;
    rec.nDesignDiameter = p.nDiameter;

    toGb18030(p.strTestDate, rec.szTestDate, kTestDateBytes);
    toGb18030(p.strInstallDate, rec.szInstallDate, kInstallDateBytes);
    toGb18030(p.strBoltType, rec.szBoltTypeName, kBoltTypeBytes);
    toGb18030(p.strTestPos, rec.szTestPos, kTestPosBytes);
    toGb18030(p.strDescription, rec.szResultDesc, kDescriptionBytes);

    std::uint32_t mm = 0;
    // When the length cannot be stored, the record keeps its previous design length.
    if (designLenToRecord(p.dDesignLen, mm))
        rec.nDesignLen = mm;

    block.byteAt(kBlockInstallDate) = p.bInstallDate;
    block.byteAt(kBlockTestDate) = p.bTestDate;
    block.byteAt(kBlockDateFlag3) = p.bDateFlag3;
    for (int i = 0; i < 10; ++i)
        block.byteAt(kBlockItems + i) = p.abItem[size_t(i)];

    rec.bCustomLen = p.bCustomLen;
    rec.fExposedLen = float(p.dExposedLen);
    rec.fReserved299 = float(p.dReserved);
    setEvaluationState(rec, confirmedState(p));
    return marks;
}

DescriptionInput descriptionInput(const ResultParams& p)
{
    DescriptionInput in;
    // Stops at the nine real items; any nonzero byte counts as switched on.
    for (int i = 0; i < DescriptionItemCount; ++i)
        in.items[size_t(i)] = p.abItem[size_t(i)] != 0;
    in.strBoltType = p.nBoltType == kCustomBoltType ? p.strBoltType : boltTypeName(p.nBoltType);
    in.strRockClass = rockClassName(p.nRockClass);
    in.strGrade = gradeName(p.nGrade);
    in.dDesignLen = p.dDesignLen;
    in.fMeasuredLen = p.fMeasuredLen;
    in.dExposedLen = p.dExposedLen;
    in.nDiameter = p.nDiameter;
    in.fCompactness = p.fCompactness;
    // Asks for the state confirmation will leave, not the current one, because the text is built
    // before writeBackResult sets it. A record with state None, computed with a finite ratio, is
    // thus described with its result.
    in.bEvaluated = confirmedState(p) != EvaluationState::None;
    return in;
}

MarkStatus previewMarks(const ResultParams& p, MarkPositions& out)
{
    // Uses the head mark and scales held in the snapshot and the same conversion as moveMarks, so
    // the preview matches the later move while the record's head, velocities and rate are
    // unchanged.
    return marksFromLengths(p.dExposedLen, p.fMeasuredLen, p.nVoids, p.nHeadPos, p.dK1, p.dK2, out);
}

QString ratioProblem(float ratio)
{
    if (std::isfinite(ratio))
        return QString();
    return QCoreApplication::translate("ResultParams", "顶端声幅为0，声幅比无效，密实度及锚固等级未计算。");
}

double throughEdit(double v)
{
    // Rounds through text: 2.34567 becomes "2.346" and then the double nearest to 2.346.
    return QString::number(v, 'f', 3).toDouble();
}

float throughEdit(float v)
{
    return QString::number(double(v), 'f', 3).toFloat();
}

EvaluationOutcome evaluateRecord(ModelRecord& rec, ProjectInfoBlock& block)
{
    ResultParams p = resultParamsFromRecord(rec, block, true);
    // The combo boxes: a standard bolt type shows (and so stores) its own name.
    if (p.nBoltType != kCustomBoltType && p.nBoltType < kBoltTypeCount)
        p.strBoltType = boltTypeName(p.nBoltType);

    EvaluationOutcome out;
    out.bComputed = std::isfinite(p.fRatio);
    // With a non-finite ratio the record's compactness and class carry on into the description and
    // the write-back.
    if (out.bComputed) {
        // Takes the measured length before its three-decimal rounding below.
        const CompactnessResult c = computeCompactness(p.fRatio, p.fMeasuredLen, p.dDesignLen);
        p.fCompactness = c.fCompactness;
        p.nGrade = std::uint8_t(c.nGrade);
    }
    // Applied here as well because buildDescription does it only when the compactness item is on
    // and the model counts as evaluated.
    p.fCompactness = floorCompactness(p.fCompactness);

    // The edits show three decimals, and what the dialog confirms is read back from them.
    p.dExposedLen = throughEdit(p.dExposedLen);
    // Both lengths are rounded before the description and the write-back, so the text, the marks
    // and the stored exposed length come from the same values.
    p.fMeasuredLen = throughEdit(p.fMeasuredLen);

    const DescriptionInput in = descriptionInput(p);
    const Description d = buildDescription(in);
    p.strDescription = d.strText;
    p.fCompactness = d.fCompactness;

    out.marks = writeBackResult(p, rec, block);
    QStringList why;
    // Both reasons can apply at once; the ratio's comes first.
    if (!out.bComputed)
        why << ratioProblem(p.fRatio);
    if (out.marks != MarkStatus::Moved)
        why << markStatusText(out.marks);
    out.strMessage = why.join(QLatin1Char(' '));
    return out;
}
