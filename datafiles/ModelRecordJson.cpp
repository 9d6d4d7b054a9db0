// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ModelRecordJson.h"

#include "base/Gb18030.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

// Turns a model record into a JSON object for printing. Integers are widened where needed, texts
// go through the gb18030 decoder, floating-point fields pass through jsonNumber, and the defect
// slots become an array of small objects. The unused byte ranges get no key, so the evaluation
// state kept in unused311 does not appear.
QJsonValue jsonNumber(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonObject modelRecordToJson(const ModelRecord& r)
{
    // The field's size is passed along because an array handed over as a pointer no longer knows
    // its length.
    auto text = [](const char* field, int size) { return fromGb18030(field, size); };
    QJsonObject o;
    // Unsigned 32-bit fields go through qint64, so 4294967295 stays positive instead of turning
    // into -1 as an int.
    o.insert(QStringLiteral("nSampleNum"), qint64(r.nSampleNum.get()));
    o.insert(QStringLiteral("nWaveNum"), qint64(r.nWaveNum.get()));
    o.insert(QStringLiteral("nHeaderWord27"), r.nHeaderWord27.get());
    o.insert(QStringLiteral("nDesignLen"), qint64(r.nDesignLen.get()));
    o.insert(QStringLiteral("nDesignDiameter"), qint64(r.nDesignDiameter.get()));
    o.insert(QStringLiteral("nHeadPos"), r.nHeadPos.get());
    o.insert(QStringLiteral("nTailPos"), r.nTailPos.get());
    o.insert(QStringLiteral("nFreePos"), r.nFreePos.get());
    o.insert(QStringLiteral("nFileParam"), qint64(r.nFileParam.get()));
    o.insert(QStringLiteral("nFreeSegV"), qint64(r.nFreeSegV.get()));
    o.insert(QStringLiteral("nSampleRate"), qint64(r.nSampleRate.get()));
    o.insert(QStringLiteral("nReserved44"), r.nReserved44.get());
    // This is the count as stored, without the clamp applied to the array below: a record holding
    // 12 prints 12 here but lists 10 flaws.
    o.insert(QStringLiteral("nFlawNum"), r.nFlawNum.get());
    o.insert(QStringLiteral("szTestNo"), text(r.szTestNo, sizeof r.szTestNo));
    o.insert(QStringLiteral("szInstallDate"), text(r.szInstallDate, sizeof r.szInstallDate));
    o.insert(QStringLiteral("szTestDate"), text(r.szTestDate, sizeof r.szTestDate));
    o.insert(QStringLiteral("dAmpRatio"), jsonNumber(r.dAmpRatio));
    o.insert(QStringLiteral("fCompactness"), jsonNumber(r.fCompactness.get()));
    o.insert(QStringLiteral("nQualityGrade"), int(r.nQualityGrade));
    o.insert(QStringLiteral("nRockGrade"), int(r.nRockGrade));
    o.insert(QStringLiteral("nBoltType"), int(r.nBoltType));
    o.insert(QStringLiteral("fExposedLen"), jsonNumber(r.fExposedLen.get()));
    o.insert(QStringLiteral("fReserved299"), jsonNumber(r.fReserved299.get()));
    o.insert(QStringLiteral("bCustomLen"), int(r.bCustomLen));
    o.insert(QStringLiteral("fYScale"), jsonNumber(r.fYScale.get()));
    o.insert(QStringLiteral("szResultDesc"), text(r.szResultDesc, sizeof r.szResultDesc));
    o.insert(QStringLiteral("szTestPos"), text(r.szTestPos, sizeof r.szTestPos));
    o.insert(QStringLiteral("nConcreteSegV"), qint64(r.nConcreteSegV.get()));
    o.insert(QStringLiteral("szBoltTypeName"), text(r.szBoltTypeName, sizeof r.szBoltTypeName));
    o.insert(QStringLiteral("nReserved639"), int(r.nReserved639));
    o.insert(QStringLiteral("nFreqHigh"), qint64(r.nFreqHigh.get()));
    o.insert(QStringLiteral("nFreqLow"), qint64(r.nFreqLow.get()));
    o.insert(QStringLiteral("nReserved648"), int(r.nReserved648));
    o.insert(QStringLiteral("nReserved649"), int(r.nReserved649));
    o.insert(QStringLiteral("nTubePos"), int(r.nTubePos.get()));
    o.insert(QStringLiteral("dStretch"), jsonNumber(r.dStretch));

    QJsonArray flaws;
    // Clamping keeps the loop inside the ten slots. A stored -1 gives 0, and the "flaws" key is
    // then still written, with an empty array.
    const int count = std::clamp<std::int32_t>(r.nFlawNum, 0, kMaxFlaws);
    for (int i = 0; i < count; ++i) {
        QJsonObject f;
        f.insert(QStringLiteral("start"), r.flaws[i].nStart.get());
        f.insert(QStringLiteral("end"), r.flaws[i].nEnd.get());
        f.insert(QStringLiteral("type"), r.flaws[i].nType.get());
        f.insert(QStringLiteral("level"), r.flaws[i].nLevel.get());
        flaws.append(f);
    }
    o.insert(QStringLiteral("flaws"), flaws);
    return o;
}
