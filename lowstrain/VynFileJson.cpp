// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynFileJson.h"

#include "lowstrain/VynFile.h"

#include <QJsonArray>

#include <cmath>

namespace {

// Turns a low-strain file into a JSON object for printing. vynFileToJson lists the records with
// their sample counts, adds the sample values only on request, and nests the object that
// vynHeaderToJson builds from the header. The header's index fields go out twice, as the stored
// number and as a name; nameOrNull turns the empty text of a failed lookup into null. Both
// functions only read their arguments.
QJsonValue nameOrNull(const QStringList& names, int index)
{
    const QString name = VynHeader::nameOf(names, index);
    return name.isEmpty() ? QJsonValue() : QJsonValue(name);
}

} // namespace

QJsonObject vynHeaderToJson(const VynHeader& h)
{
    QJsonObject o;
    o.insert(QStringLiteral("projectName"), h.projectName());
    o.insert(QStringLiteral("pileNo"), h.pileNo());
    o.insert(QStringLiteral("waveVelocity"), h.waveVelocity());
    o.insert(QStringLiteral("concreteGrade"), h.concreteGrade());
    // The raw number is written whether or not it has a name: a stored 7 lies outside the six
    // grades, so it gives concreteGrade 7 and concreteGradeName null.
    o.insert(
        QStringLiteral("concreteGradeName"), nameOrNull(VynHeader::concreteGradeNames(), h.concreteGrade()));
    o.insert(QStringLiteral("testDate"), h.testDate());
    o.insert(QStringLiteral("pileShape"), h.pileShape());
    o.insert(QStringLiteral("pileShapeName"), nameOrNull(VynHeader::pileShapeNames(), h.pileShape()));
    o.insert(QStringLiteral("pileDiameter"), h.pileDiameter());
    o.insert(QStringLiteral("pileLength"), h.pileLength());
    o.insert(QStringLiteral("pointSourceDistance"), h.pointSourceDistance());
    o.insert(QStringLiteral("pileClass"), h.pileClass());
    o.insert(QStringLiteral("pileClassName"), nameOrNull(VynHeader::pileClassNames(), h.pileClass()));
    o.insert(QStringLiteral("resultDesc"), h.resultDesc());
    o.insert(QStringLiteral("remarks"), h.remarks());
    o.insert(QStringLiteral("sampleNum"), h.sampleNum());
    o.insert(QStringLiteral("sampleInterval"), h.sampleInterval());
    o.insert(QStringLiteral("recordIndex"), h.recordIndex());
    o.insert(QStringLiteral("triggerLevel"), h.triggerLevel());
    o.insert(QStringLiteral("lowPass"), h.lowPass());
    o.insert(QStringLiteral("highPass"), h.highPass());
    o.insert(QStringLiteral("expAmplification"), h.expAmplification());
    o.insert(QStringLiteral("ampPosition"), h.ampPosition());
    o.insert(QStringLiteral("sensorType"), h.sensorType());
    o.insert(QStringLiteral("sensorTypeName"), nameOrNull(VynHeader::sensorTypeNames(), h.sensorType()));
    // These four bytes can hold any bit pattern, and JSON has no NaN or infinity, so a value that
    // is not finite goes out as null.
    const float s = h.sensitivity();
    // A float32 converts to double exactly, so the printed number gives the stored value back.
    o.insert(QStringLiteral("sensitivity"), std::isfinite(s) ? QJsonValue(double(s)) : QJsonValue());
    return o;
}

QJsonObject vynFileToJson(const VynFile& file, bool withSamples)
{
    QJsonArray records;
    // A signed int16 straight from the header, so it can be zero or negative here. The reported
    // count and the decoding both start from this one n.
    const int n = file.header().sampleNum();
    for (int i = 0; i < file.records().size(); ++i) {
        QJsonObject r;
        r.insert(QStringLiteral("index"), i);
        r.insert(QStringLiteral("samples"), VynFile::samplesPerRecord(n));
        // Without samples the "values" key is absent, not an empty array, so a reader has to test
        // for the key.
        if (withSamples) {
            QJsonArray values;
            for (int v : VynFile::recordSamples(file.records()[i], n))
                values.append(v);
            r.insert(QStringLiteral("values"), values);
        }
        records.append(r);
    }
    QJsonObject o;
    o.insert(QStringLiteral("header"), vynHeaderToJson(file.header()));
    o.insert(QStringLiteral("headerComplete"), file.isHeaderComplete());
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
    o.insert(QStringLiteral("fileSize"), double(file.fileSize()));
    // Stands beside the records array so that a reader can compare the promised count with the
    // entries listed.
    o.insert(QStringLiteral("promisedRecords"), file.promisedRecordCount());
    o.insert(QStringLiteral("records"), records);
    return o;
}
