// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ResultDescription.h"

#include "datafiles/EvaluationState.h"
#include "evaluation/Compactness.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
// Builds the comma-separated result text from the items switched on, and hands back the
// compactness and anchored length that the text quotes. Values are collected as separate parts and
// joined last, so an item that is off leaves no stray comma. The caller should store the returned
// compactness, since it can differ from the one passed in.
QString tr(const char* text)
{
    return QCoreApplication::translate("ResultDescription", text);
}
QString metres(double v)
{
    return QString::number(v, 'f', 3);
}
} // namespace

Description buildDescription(const DescriptionInput& in)
{
    Description out;
    out.fCompactness = in.fCompactness;
    // Subtracted in double and narrowed once, the same way computeSegmentLengths gets its anchored
    // length.
    out.fAnchorLen = float(double(in.fMeasuredLen) - in.dExposedLen);

    QStringList parts;
    if (in.items[ItemBoltType])
        parts << in.strBoltType;
    if (in.items[ItemRockClass])
        parts << in.strRockClass;
    // Row order is print order. The labels are only marked for translation here; tr looks them up
    // in the loop.
    const struct {
        DescriptionItem item;
        const char* label;
        double value;
    } lengths[] = {
        {ItemDesignLen, QT_TRANSLATE_NOOP("ResultDescription", "设计长度:"), in.dDesignLen},
        {ItemMeasuredLen, QT_TRANSLATE_NOOP("ResultDescription", "实测长度:"), double(in.fMeasuredLen)},
        {ItemExposedLen, QT_TRANSLATE_NOOP("ResultDescription", "外露长度:"), in.dExposedLen},
        {ItemAnchorLen, QT_TRANSLATE_NOOP("ResultDescription", "锚固长度:"), double(out.fAnchorLen)},
    };
    for (const auto& l : lengths)
        if (in.items[l.item])
            parts << tr(l.label) + metres(l.value) + QStringLiteral("m");
    if (in.items[ItemDiameter])
        parts << tr("设计直径:") + QString::number(in.nDiameter) + QStringLiteral("mm");
    const QString notEvaluated = evaluationStateName(EvaluationState::None);
    if (in.items[ItemCompactness]) {
        if (in.bEvaluated) {
            // Replaces the returned value too, so the stored number and the printed one agree.
            out.fCompactness = floorCompactness(out.fCompactness);
            parts << tr("饱满度:") + QString::number(double(out.fCompactness), 'f', 1) + QStringLiteral("%");
        } else {
            parts << tr("饱满度:") + notEvaluated;
        }
    }
    if (in.items[ItemGrade])
        parts << tr("锚固质量:") + (in.bEvaluated ? in.strGrade : notEvaluated);
    const QString d = parts.join(QLatin1Char(','));
    out.strText = d;
    return out;
}
