// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ui/ZelResultInfoWidgetText.h"

#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/LengthScale.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/SegmentLengths.h"

#include <QCoreApplication>

#include <cmath>

namespace ZelResultText {

namespace {
QString metres(double v)
{
    // Lengths come from marks and velocities a damaged record may hold; never print inf or nan.
    if (!std::isfinite(v))
        v = 0.0;
    return QString::number(v, 'f', 3);
}

QString tr(const char* text)
{
    return QCoreApplication::translate("ZelResultInfoWidget", text);
}
} // namespace

double distanceOf(int sample, const ModelRecord& rec)
{
    return LengthScale::Scale(rec).metresAt(sample);
}

QString flawLine(int number, const FlawEntity& flaw, const ModelRecord& rec)
{
    double a = distanceOf(flaw.nStartPos, rec);
    double b = distanceOf(flaw.nEndPos, rec);
    if (a > b)
        std::swap(a, b);
    const QString type = FlawEntity::typeName(flaw.nFlawType);
    const QString level = FlawEntity::levelName(flaw.nFlawLevel);
    // Compared as the texts they print, so that "m处" never shows two equal depths apart.
    if (metres(a) != metres(b))
        return tr("  %1.缺陷范围：%2~%3 m, %4, %5")
            .arg(QString::number(number), metres(a), metres(b), type, level);
    return tr("  %1.缺陷范围：%2 m处, %3, %4").arg(QString::number(number), metres(a), type, level);
}

QStringList flawLines(const QVector<FlawEntity>& flaws, const ModelRecord& rec, int maxLines)
{
    QStringList lines;
    for (int i = 0; i < flaws.size() && i < maxLines; ++i)
        lines << flawLine(i + 1, flaws[i], rec);
    return lines;
}

QString defaultDescription(const ModelRecord& rec)
{
    // The lengths every document prints (the segment lengths, severe voids at V1).
    const SegmentLengths l = computeSegmentLengths(rec);
    const double design = double(std::uint32_t(rec.nDesignLen)) * 0.001;
    QString t = tr("全长砂浆锚杆,%6设计长度:%1 m,实测长度:%2 m,外露长度:%3 m,锚固长度:%4 m,设计直径:%5 mm")
                    .arg(metres(design), metres(l.fMeasured), metres(l.fExposed), metres(l.fAnchored),
                        QString::number(std::uint32_t(rec.nDesignDiameter)));
    const QString rock = rockClassName(rec.nRockGrade);
    t.replace(QStringLiteral("%6"), rock.isEmpty() ? QString() : rock + QLatin1Char(','));
    // Compactness and class only as the record holds them: a model never evaluated has none.
    if (isEvaluated(rec)) {
        const double c = std::isfinite(double(rec.fCompactness)) ? double(rec.fCompactness) : 0.0;
        t += tr(",饱满度:%1%,锚固质量:%2").arg(QString::number(c, 'f', 1), gradeName(rec.nQualityGrade));
        if (evaluationState(rec) == EvaluationState::Automatic)
            t += tr("（%1）").arg(evaluationStateName(EvaluationState::Automatic));
    } else {
        t += QLatin1Char(',') + evaluationStateName(EvaluationState::None);
    }
    return t;
}

QString withParagraphBreak(const QString& text)
{
    const int at = text.indexOf(QStringLiteral("设计直径"));
    if (at < 0)
        return text;
    const int comma = text.lastIndexOf(QLatin1Char(','), at);
    if (comma < 0)
        return text; // nothing to break after: a blank paragraph on top would only waste a line
    QString t = text;
    t.insert(comma + 1, QStringLiteral("\n\n"));
    return t;
}

QString descriptionText(const ModelRecord& rec, int nMarkMode)
{
    // A model not evaluated has no result to describe, whatever text an older file kept.
    QString t = isEvaluated(rec) ? fromGb18030(rec.szResultDesc, int(sizeof rec.szResultDesc)) : QString();
    if (t.isEmpty() || (nMarkMode != 5 && nMarkMode != 4))
        t = defaultDescription(rec);
    return withParagraphBreak(t);
}

} // namespace ZelResultText
