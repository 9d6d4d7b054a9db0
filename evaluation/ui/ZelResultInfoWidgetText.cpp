// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ui/ZelResultInfoWidgetText.h"

#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/QualityGrade.h"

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

Lengths lengths(const ModelRecord& rec)
{
    Lengths l;
    const std::uint32_t rate = rec.nSampleRate;
    if (rate == 0)
        return l;
    const double dt = 1.0 / double(rate);
    l.k1 = double(std::uint32_t(rec.nFreeSegV)) * dt * 0.5;
    l.k2 = double(std::uint32_t(rec.nConcreteSegV)) * dt * 0.5;
    l.exposed = (double(std::int32_t(rec.nFreePos)) - double(std::int32_t(rec.nHeadPos))) * l.k1;
    return l;
}

double distanceOf(int sample, const ModelRecord& rec)
{
    const Lengths l = lengths(rec);
    return (double(sample) - double(std::int32_t(rec.nFreePos))) * l.k2 + l.exposed;
}

QString flawLine(int number, const FlawEntity& flaw, const ModelRecord& rec)
{
    double a = distanceOf(flaw.nStartPos, rec);
    double b = distanceOf(flaw.nEndPos, rec);
    if (a > b)
        std::swap(a, b);
    const QString type = FlawEntity::typeName(flaw.nFlawType);
    const QString level = FlawEntity::levelName(flaw.nFlawLevel);
    if (a != b)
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
    const Lengths l = lengths(rec);
    const double anchored = (double(std::int32_t(rec.nTailPos)) - double(std::int32_t(rec.nFreePos))) * l.k2;
    const double design = double(std::uint32_t(rec.nDesignLen)) * 0.001;
    QString t = tr("全长砂浆锚杆,%6设计长度:%1 m,实测长度:%2 m,外露长度:%3 m,锚固长度:%4 m,设计直径:%5 mm")
                    .arg(metres(design), metres(l.exposed + anchored), metres(l.exposed), metres(anchored),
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
