// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli info DATAFILE [--samples]: a test data file read as picking its test point reads it,
// or a low-strain file (.vyn) read as picking its pile reads it.
#include "cli/CliCommand.h"
#include "datafiles/ModelRecordJson.h"
#include "datafiles/TestDataFile.h"
#include "lowstrain/VynFile.h"
#include "lowstrain/VynFileJson.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace {

int runVynInfo(const QString& path, bool withSamples)
{
    VynFile file;
    const FileResult result = file.read(path);
    if (!result)
        return cli::fail(QStringLiteral("%1: %2").arg(path, result.message()));
    QJsonObject out = vynFileToJson(file, withSamples);
    out.insert(QStringLiteral("file"), path);
    cli::printJson(out);
    return cli::Ok;
}

int runInfo(const QStringList& arguments)
{
    const cli::Args args(arguments, {}, {QStringLiteral("--samples")});
    if (!args.ok())
        return cli::badUsage(QStringLiteral("info"), args.error());
    if (args.positional().size() != 1)
        return cli::badUsage(QStringLiteral("info"), QStringLiteral("info needs one DATAFILE"));
    const QString path = args.positional().first();
    if (QFileInfo(path).suffix().compare(QLatin1String("vyn"), Qt::CaseInsensitive) == 0)
        return runVynInfo(path, args.has(QStringLiteral("--samples")));

    // Bad files are refused with the reader's message (too old, too many waves or samples); a
    // short file is read as far as it goes.
    TestDataFile file;
    const FileResult result = file.read(path);
    if (!result)
        return cli::fail(QStringLiteral("%1: %2").arg(path, result.message()));

    const AcqParams& acq = file.acq();
    QJsonObject acqJson;
    acqJson.insert(QStringLiteral("nSampleRate"), qint64(acq.nSampleRate));
    acqJson.insert(QStringLiteral("nSampleNum"), qint64(acq.nSampleNum));
    acqJson.insert(QStringLiteral("nFreqHigh"), qint64(acq.nFreqHigh));
    acqJson.insert(QStringLiteral("nFreqLow"), qint64(acq.nFreqLow));
    acqJson.insert(QStringLiteral("nDesignLen"), qint64(acq.nDesignLen));
    acqJson.insert(QStringLiteral("nFreeSegVFile"), qint64(acq.nFreeSegVFile));
    acqJson.insert(QStringLiteral("nWaveVelocity"), qint64(acq.nWaveVelocity));

    const bool withSamples = args.has(QStringLiteral("--samples"));
    QJsonArray waves;
    const int n = file.sampleCount();
    for (int w = 0; w < file.waveCount(); ++w) {
        const std::int32_t* values = file.wave(w);
        const TestDataFile::AutoMarks marks = file.autoMarks().value(w);
        QJsonObject o;
        o.insert(QStringLiteral("index"), w);
        o.insert(QStringLiteral("head"), marks.head);
        o.insert(QStringLiteral("free"), marks.free);
        o.insert(QStringLiteral("tail"), marks.tail);
        // A wave of no samples has no smallest or largest one.
        o.insert(
            QStringLiteral("min"), n > 0 ? QJsonValue(*std::min_element(values, values + n)) : QJsonValue());
        o.insert(
            QStringLiteral("max"), n > 0 ? QJsonValue(*std::max_element(values, values + n)) : QJsonValue());
        if (withSamples) {
            QJsonArray samples;
            for (int i = 0; i < n; ++i)
                samples.append(values[i]);
            o.insert(QStringLiteral("samples"), samples);
        }
        waves.append(o);
    }

    QJsonObject out;
    out.insert(QStringLiteral("file"), path);
    out.insert(
        QStringLiteral("layout"), file.isNewDataFormat() ? QStringLiteral("new") : QStringLiteral("old"));
    out.insert(QStringLiteral("header"), file.headerText());
    out.insert(QStringLiteral("acq"), acqJson);
    out.insert(QStringLiteral("record"), modelRecordToJson(file.record()));
    out.insert(QStringLiteral("waves"), waves);
    // A file shorter than its header promises: the missing samples read as 0.
    if (file.missingSamples() > 0)
        out.insert(QStringLiteral("truncated"), true);
    cli::printJson(out);
    return cli::Ok;
}

const cli::CliCommand info("info", 10, "info DATAFILE|VYNFILE [--samples]", &runInfo);

} // namespace
