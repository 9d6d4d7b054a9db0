// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ResultDescription.h"

#include "evaluation/Compactness.h"

#include <QCoreApplication>

namespace {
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
    out.fAnchorLen = float(double(in.fMeasuredLen) - in.dExposedLen);

    QString d;
    if (in.items[ItemBoltType])
        d += in.strBoltType + QLatin1Char(',');
    if (in.items[ItemRockClass])
        d += in.strRockClass + QLatin1Char(',');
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
            d += tr(l.label) + metres(l.value) + QStringLiteral("m,");
    if (in.items[ItemDiameter])
        d += tr("设计直径:") + QString::number(in.nDiameter) + QStringLiteral("mm,");
    if (in.items[ItemCompactness]) {
        out.fCompactness = floorCompactness(out.fCompactness);
        d += tr("密实度:") + QString::number(double(out.fCompactness), 'f', 1) + QStringLiteral("%,");
    }
    if (in.items[ItemGrade])
        d += tr("锚固质量:") + in.strGrade + QLatin1Char(',');
    out.strText = d;
    return out;
}
