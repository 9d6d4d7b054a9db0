// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/AutoReadingJson.h"

#include "evaluation/QualityGrade.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

// Turns a reading proposal into Qt JSON objects. proposalToJson builds one object per wave and
// nests the result of proposalFieldsToJson beside them; both pass through putReading, so a
// proposal and its waves share the same keys and null rules. Optional values go through orNull and
// plain doubles through number, and both turn an infinite or NaN value into null, because JSON has
// no number for it.
template <typename T> QJsonValue orNull(const std::optional<T>& v)
{
    if (!v)
        return QJsonValue(QJsonValue::Null);
    // The finite test is compiled for floating types only; an int or bool goes straight to
    // QJsonValue, so a grade becomes a number and isShort a JSON boolean.
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(double(*v)) ? QJsonValue(double(*v)) : QJsonValue(QJsonValue::Null);
    else
        return QJsonValue(*v);
}

QJsonValue number(double v)
{
    return std::isfinite(v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

// The fields a proposal and each wave share.
void putReading(QJsonObject& o, int head, int free, const std::optional<int>& bottom,
    const std::optional<double>& ratio, const std::optional<float>& measured,
    const std::optional<bool>& isShort, const std::optional<float>& compactness,
    const std::optional<int>& grade, double confidence, const QString& reason)
{
    o.insert(QStringLiteral("head"), head);
    o.insert(QStringLiteral("free"), free);
    o.insert(QStringLiteral("bottom"), orNull(bottom));
    o.insert(QStringLiteral("ratio"), orNull(ratio));
    o.insert(QStringLiteral("measuredLength"), orNull(measured));
    o.insert(QStringLiteral("short"), orNull(isShort));
    o.insert(QStringLiteral("compactness"), orNull(compactness));
    o.insert(QStringLiteral("grade"), orNull(grade));
    // The grade is dereferenced only when set, since reading an empty optional is undefined; grade
    // and gradeName are therefore null together.
    o.insert(
        QStringLiteral("gradeName"), grade ? QJsonValue(gradeName(*grade)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("confidence"), number(confidence));
    o.insert(QStringLiteral("reason"), reason);
}

} // namespace

QJsonObject proposalFieldsToJson(const ReadingProposal& p)
{
    QJsonObject o;
    o.insert(QStringLiteral("wave"), p.wave);
    putReading(o, p.head, p.free, p.bottom, p.ratio, p.measuredLength, p.isShort, p.compactness, p.grade,
        p.confidence, p.reason);
    o.insert(QStringLiteral("designLength"), number(p.designLength));
    // With no blows used this stays an empty array, not null, so a consumer can loop over it
    // unchecked.
    QJsonArray used;
    for (int i : p.usedWaves)
        used.append(i);
    o.insert(QStringLiteral("blows"),
        QJsonObject{{QStringLiteral("use"), QString::fromLatin1(blowUseKey(p.blowUse))},
            {QStringLiteral("waves"), used}, {QStringLiteral("text"), p.blowsText}});
    return o;
}

QJsonObject proposalToJson(const ReadingProposal& p)
{
    // Keeps the order of p.waves; a wave is identified by its "index" field, not by its place in
    // this array.
    QJsonArray waves;
    for (const WaveReading& w : p.waves) {
        QJsonObject o;
        o.insert(QStringLiteral("index"), w.index);
        o.insert(QStringLiteral("used"), w.used);
        putReading(o, w.head, w.free, w.bottom, w.ratio, w.measuredLength, w.isShort, w.compactness, w.grade,
            w.confidence, w.reason);
        o.insert(QStringLiteral("clipped"), w.clipped);
        o.insert(QStringLiteral("noise"), number(w.noise));
        o.insert(QStringLiteral("echoSnr"), number(w.echoSnr));
        waves.append(o);
    }
    return QJsonObject{
        {QStringLiteral("proposal"), proposalFieldsToJson(p)}, {QStringLiteral("waves"), waves}};
}
