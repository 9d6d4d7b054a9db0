// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli analyze: one analysis routine on one wave, as the analysis page runs it.
#include "cli/CliCommand.h"
#include "cli/ManagementOutput.h"

#include "datafiles/ProjectFile.h"
#include "datafiles/TestDataFile.h"
#include "signal/EditCommands.h"
#include "signal/ReflectionExtraction.h"
#include "signal/SignalRoutines.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using cli::badUsage;
using cli::fail;

// Used both to register the command and in each badUsage call, which finds the usage line by
// comparing names. The two must stay equal.
const char* const kName = "analyze";

// The modes, as the command names them, and the analysis number each runs under.
struct Mode {
    const char* name;
    int analysisMode;
};
// Amplify has the number 0, which runAnalyze tests to branch off before the float64 arrays are set
// up.
const Mode kModes[] = {{"spectrum", 100}, {"phase", 101}, {"filter", 102}, {"reflect", 103},
    {"differential", 104}, {"integral", 105}, {"filtered-reflect", 106}, {"amplify", 0}};

// The wave to analyse: its record and its block (samples, 0, sampling frequency).
struct Wave {
    ModelRecord record;
    SharedWaveBlock block;
    // How many samples the block holds. The analysis length comes from the record instead, so the
    // two can differ and runAnalyze copies no more than this many.
    int samples = 0;
};

// Shortest text that reads back as the same double. NaN and infinities become "null", so a row
// keeps its number of columns.
QByteArray number(double v)
{
    if (!std::isfinite(v))
        return QByteArrayLiteral("null");
    return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

// On failure returns false with the exit status in rc and leaves wave untouched. The index is
// checked before the file is opened, so a bad --wave is a usage error whether or not the file can
// be read.
bool readDataFileWave(const QString& path, const QString& waveText, Wave& wave, int& rc)
{
    bool ok = false;
    const int index = waveText.toInt(&ok);
    if (!ok || index < 0) {
        rc = badUsage(QLatin1String(kName), QStringLiteral("--wave needs a wave index of 0 or more"));
        return false;
    }
    TestDataFile file;
    const FileResult r = file.read(path);
    if (!r) {
        rc = fail(QStringLiteral("%1: %2").arg(path, r.message()));
        return false;
    }
    // Tested against both the declared wave count and the blocks actually held, since the second
    // is what gets indexed below.
    if (index >= file.waveCount() || index >= file.blocks().size()) {
        rc = fail(
            QStringLiteral("%1: no wave %2 (the file holds %3)").arg(path).arg(index).arg(file.waveCount()));
        return false;
    }
    wave.record = file.record();
    wave.block = file.blocks()[index];
    wave.samples = file.sampleCount();
    return true;
}

// Builds the same kind of Wave from a model in a project file, so runAnalyze need not know the
// source. Each step runs only while r is still a success, which leaves the first failure's message
// to be reported.
bool readModelWave(const QString& projectPath, const QString& name, Wave& wave, int& rc)
{
    cli::recoverProject(projectPath, false);
    ProjectFile project;
    FileResult r = project.read(projectPath);
    if (r && !project.isValid())
        r = FileResult::failure(FileResult::NotAProject, QStringLiteral("not a project file"));
    ProjectFile::ModelBlock model;
    if (r)
        r = project.readModel(name, model);
    if (!r) {
        rc = fail(QStringLiteral("%1: %2").arg(projectPath, r.message()));
        return false;
    }
    wave.record = model.record;
    // The lower bound prevents a negative copy length, the upper one keeps the copy within
    // kMaxSamples.
    wave.samples = std::clamp(model.sampleCount(), 0, kMaxSamples);
    wave.block = makeWaveBlock();
    std::copy(model.values.constBegin(), model.values.constBegin() + wave.samples, wave.block->data());
    // Completes the block layout behind the samples: with 1000 samples, index 1000 holds the 0 and
    // index 1001 the sampling frequency.
    wave.block->values[wave.samples] = 0;
    wave.block->values[wave.samples + 1] = std::int32_t(wave.record.nSampleRate);
    return true;
}

// Option values; false (and rc) on a value that is not what the option takes.
bool readOptions(const cli::Args& args, SignalParams& p, int& rc)
{
    auto bad = [&](const QString& why) {
        rc = badUsage(QLatin1String(kName), why);
        return false;
    };
    // Every conversion overwrites this flag, so it has to be tested before the next one. Defaults
    // are given as text and pass through the same conversion and checks as typed values.
    bool ok = true;
    p.dStretch = args.value(QStringLiteral("--stretch"), QStringLiteral("1")).toDouble(&ok);
    if (!ok || !std::isfinite(p.dStretch) || p.dStretch < 1.0)
        return bad(QStringLiteral("--stretch needs a number of at least 1"));
    p.nFreqLow = args.value(QStringLiteral("--low"), QStringLiteral("2500")).toInt(&ok);
    if (!ok)
        return bad(QStringLiteral("--low needs a frequency in Hz (-1 for none)"));
    p.nFreqHigh = args.value(QStringLiteral("--high"), QStringLiteral("6000")).toInt(&ok);
    if (!ok)
        return bad(QStringLiteral("--high needs a frequency in Hz (-1 for none)"));
    p.nFilterMode = args.value(QStringLiteral("--filter-mode"), QStringLiteral("1")).toInt(&ok);
    if (!ok || (p.nFilterMode != 1 && p.nFilterMode != 2))
        return bad(QStringLiteral("--filter-mode needs 1 (pass band) or 2 (stop band)"));
    p.nAmpType = args.value(QStringLiteral("--amp-type"), QStringLiteral("0")).toInt(&ok);
    if (!ok || p.nAmpType < 0 || p.nAmpType > 3)
        return bad(QStringLiteral("--amp-type needs 0, 1, 2 or 3"));
    p.dAmpFactor = args.value(QStringLiteral("--amp-factor"), QStringLiteral("2.5")).toDouble(&ok);
    if (!ok || !std::isfinite(p.dAmpFactor))
        return bad(QStringLiteral("--amp-factor needs a number"));
    return true;
}

QByteArray lines(const double* v, int n)
{
    QByteArray out;
    // An estimate that saves regrowth; the array still grows if the lines run longer.
    out.reserve(n * 24);
    for (int i = 0; i < n; ++i)
        out += QByteArray::number(i) + ',' + number(v[i]) + '\n';
    return out;
}

// Checks the arguments and options before any file is read, so usage errors come first. It then
// loads the wave, fills the parameters from its record, runs one routine and prints its result as
// CSV.
int runAnalyze(const QStringList& arguments)
{
    const cli::Args args(arguments,
        {QStringLiteral("--wave"), QStringLiteral("--mode"), QStringLiteral("--stretch"),
            QStringLiteral("--low"), QStringLiteral("--high"), QStringLiteral("--filter-mode"),
            QStringLiteral("--amp-type"), QStringLiteral("--amp-factor"), QStringLiteral("--model")},
        {});
    if (!args.ok())
        return badUsage(QLatin1String(kName), args.error());
    // In "--model P NAME" the option takes P as its value and NAME is left as the positional
    // argument. Both forms thus have exactly one positional: a model name here, a data file
    // otherwise.
    const bool fromModel = args.has(QStringLiteral("--model"));
    if (args.positional().size() != 1)
        return badUsage(QLatin1String(kName),
            fromModel ? QStringLiteral("--model needs PROJECTFILE NAME")
                      : QStringLiteral("one DATAFILE expected"));
    if (fromModel && args.has(QStringLiteral("--wave")))
        return badUsage(
            QLatin1String(kName), QStringLiteral("--wave goes with a DATAFILE, not with --model"));
    if (!fromModel && !args.has(QStringLiteral("--wave")))
        return badUsage(QLatin1String(kName), QStringLiteral("missing --wave I"));
    if (!args.has(QStringLiteral("--mode")))
        return badUsage(QLatin1String(kName), QStringLiteral("missing --mode MODE"));
    const QString modeName = args.value(QStringLiteral("--mode"));
    const Mode* mode = std::find_if(std::begin(kModes), std::end(kModes),
        [&](const Mode& m) { return modeName == QLatin1String(m.name); });
    if (mode == std::end(kModes))
        return badUsage(QLatin1String(kName), QStringLiteral("unknown mode %1").arg(modeName));

    SignalParams p;
    // The readers below set this only when they return false.
    int rc = cli::Ok;
    if (!readOptions(args, p, rc))
        return rc;

    Wave wave;
    const bool read = fromModel
        ? readModelWave(args.value(QStringLiteral("--model")), args.positional().first(), wave, rc)
        : readDataFileWave(args.positional().first(), args.value(QStringLiteral("--wave")), wave, rc);
    if (!read)
        return rc;

    // As the main window does before an analysis: the record's sample count and rate.
    p.nSampleCount = int(std::min<std::uint32_t>(wave.record.nSampleNum, kMaxSamples));
    p.dSampleFreq = double(wave.record.nSampleRate);
    p.nAnalysisMode = mode->analysisMode;

    // Amplify changes the block's integers in place and prints them as integers, as many as
    // amplifyWave returns.
    if (mode->analysisMode == 0) {
        const int n = edit::amplifyWave(wave.block, wave.samples, p);
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += QByteArray::number(i) + ',' + QByteArray::number(wave.block->values[i]) + '\n';
        cli::printText(out);
        return cli::Ok;
    }

    // The view's arrays: the visible samples as float64 (never past the wave), the output zeroed.
    const int m = p.visibleCount();
    // Full length whatever m is, and zeroed. If the record claims 8192 samples but the wave holds
    // 1000, x[1000] onwards stays 0.
    std::vector<double> x(kMaxSamples, 0.0), out(kMaxSamples, 0.0);
    for (int i = 0; i < std::min(m, wave.samples); ++i)
        x[size_t(i)] = double(wave.block->values[i]);

    switch (mode->analysisMode) {
    case 100:
        calcPowerSpectrum(p, x.data(), out.data());
        // The spectrum of a real signal is mirrored about its middle, so half the points suffice:
        // 8192 samples give 4096 lines.
        cli::printText(lines(out.data(), m / 2));
        return cli::Ok;
    case 101:
        calcPhase(p, x.data(), out.data());
        break;
    case 102:
        runDigitalFilter(p, x.data(), out.data());
        break;
    case 104:
        calcDifferential(p, x.data(), out.data());
        break;
    case 105:
        calcIntegral(p, x.data(), out.data());
        break;
    case 103:
    case 106: {
        const double* in = x.data();
        // Mode 106 filters into out first and then searches that, starting at lag 3; mode 103
        // searches the raw samples from lag 0.
        if (mode->analysisMode == 106) {
            runDigitalFilter(p, x.data(), out.data()); // always 500 .. 10000 Hz here
            in = out.data();
        }
        // The traces arrive in the global g_dReflectTrace, so they are printed from there; the
        // returned lag is not used.
        extractReflection(in, m, mode->analysisMode == 106 ? 3 : 0);
        QByteArray text;
        text.reserve(m * 40);
        // One row per sample: the index, then one column for each trace.
        for (int i = 0; i < m; ++i) {
            text += QByteArray::number(i);
            for (const auto& trace : g_dReflectTrace)
                text += ',' + number(trace[i]);
            text += '\n';
        }
        cli::printText(text);
        return cli::Ok;
    }
    }
    // Phase, filter, differential and integral end up here with m values in out; the other modes
    // have already returned.
    cli::printText(lines(out.data(), m));
    return cli::Ok;
}

// Nothing refers to this object by name: constructing it before main puts it in the registry. It
// must stay at namespace scope, as the registry keeps its address.
const cli::CliCommand analyze(kName, 30,
    "analyze (DATAFILE --wave I | --model PROJECTFILE NAME) --mode "
    "spectrum|phase|filter|reflect|differential|integral|filtered-reflect|amplify "
    "[--stretch S] [--low HZ] [--high HZ] [--filter-mode 1|2] [--amp-type 0..3] "
    "[--amp-factor F]",
    &runAnalyze);

} // namespace
