// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzEntries.h"

#include "datafiles/ModelRecordJson.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TestDataFile.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/SegmentLengths.h"
#include "lowstrain/VynFile.h"
#include "lowstrain/VynFileJson.h"
#include "lowstrain/VynPileTrace.h"
#include "lowstrain/VynPlotMath.h"
#include "lowstrain/VynSpectrum.h"
#include "signal/EditCommands.h"
#include "signal/ReflectionExtraction.h"
#include "signal/SignalRoutines.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace fuzz {

namespace {

QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    // The cap of 1 << 24 bytes (16 MiB) is applied before the narrowing to int, so the length
    // cannot turn negative. The constructor copies the bytes, so the readers never work on the
    // caller's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), int(std::min<std::size_t>(size, 1 << 24)));
}

// Serialised as the CLI prints it, so that every value is really read.
std::size_t consume(const QJsonObject& o)
{
    // The size is only a use for the result; callers ignore it.
    return size_t(QJsonDocument(o).toJson(QJsonDocument::Compact).size());
}

// The lag search of the reflection extraction is O(m^2) on a flat wave; the fuzzer checks its
// bounds on shorter views, which take the same paths.
constexpr int kMaxReflectCount = 1024;
// Up to this length the search is also compared with the plain steps it stands for.
constexpr int kMaxComparedCount = 300;

// The search must stop where the plain step-by-step search stops, with the same traces.
void extractAndCompare(const double* x, int m, int startLag)
{
    // Leaves its traces in the global g_dReflectTrace. They are copied below before any single
    // step runs, so that the comparison does not depend on what the steps do to the shared
    // buffers.
    const int lag = extractReflection(x, m, startLag);
    if (m < 1 || m > kMaxComparedCount)
        return;
    std::vector<std::vector<double>> traces;
    for (const auto& trace : g_dReflectTrace)
        traces.emplace_back(trace, trace + m);
    // The plain search advances one lag at a time until a step reports non-zero or the lag reaches
    // m. The step is called before the bound is tested, so g_dWork holds the trace of the final
    // lag when the loop ends.
    int plain = startLag;
    while (extractReflectionStep(plain, m, x) == 0 && plain < m)
        ++plain;
    if (plain != lag)
        __builtin_trap();
    // Trace t belongs to lag plain + t. The first is already in g_dWork from the loop above, and
    // each pass steps on to prepare the next, so the step must come after the comparison. memcmp
    // demands equal bits, which also holds NaN and signed zero to an exact match.
    for (int t = 0; t < kReflectTraces; ++t) {
        if (std::memcmp(g_dWork, traces[size_t(t)].data(), sizeof(double) * traces[size_t(t)].size()) != 0)
            __builtin_trap();
        extractReflectionStep(++plain, m, x);
    }
}

// Runs the signal routines on one wave with parameters taken from its record. Those fields are
// arbitrary input, so counts and frequencies are bounded before use. The routines work on double
// copies; the edit commands at the end work on a separate integer block.
void analyse(const ModelRecord& record, const std::int32_t* samples, int sampleCount)
{
    SignalParams p;
    // The minimum is taken while the value is still unsigned; converting first could make a huge
    // count negative and slip under the limit.
    p.nSampleCount = int(std::min<std::uint32_t>(record.nSampleNum, kMaxSamples));
    p.dSampleFreq = double(record.nSampleRate);
    const double stretch = record.dStretch;
    // NaN, infinity and anything below 1 fall back to 1.0.
    p.dStretch = std::isfinite(stretch) && stretch >= 1.0 ? stretch : 1.0;
    p.nFreqLow = int(std::min<std::uint32_t>(record.nFreqLow, 1000000));
    p.nFreqHigh = int(std::min<std::uint32_t>(record.nFreqHigh, 1000000));
    // Record fields the CLI would take from options: derived from the record, so the fuzzer
    // reaches every branch.
    p.nFilterMode = 1 + int(record.nReserved648 & 1);
    // Bits 1 and 2 drop the lower and upper frequency independently, and bit 0 has picked the
    // filter mode. A value of 5 gives mode 2, keeps the lower frequency and sets the upper to -1.
    if (record.nReserved648 & 2)
        p.nFreqLow = -1;
    if (record.nReserved648 & 4)
        p.nFreqHigh = -1;
    // For a value of 5 the type is 5 % 4 = 1 and the factor 0.5 + 5 / 16 = 0.8125.
    p.nAmpType = int(record.nReserved649 % 4);
    p.dAmpFactor = 0.5 + double(record.nReserved649) / 16.0;

    const int m = p.visibleCount();
    std::vector<double> x(kMaxSamples, 0.0), out(kMaxSamples, 0.0);
    // The record's count and the number of samples at hand may disagree. Only the shorter length
    // is copied; the rest of x stays zero.
    for (int i = 0; i < std::min(m, sampleCount); ++i)
        x[size_t(i)] = double(samples[i]);

    calcPowerSpectrum(p, x.data(), out.data());
    // Cleared between the routines so that none starts from the output of the one before.
    std::fill(out.begin(), out.end(), 0.0);
    calcPhase(p, x.data(), out.data());
    std::fill(out.begin(), out.end(), 0.0);
    runDigitalFilter(p, x.data(), out.data());
    std::fill(out.begin(), out.end(), 0.0);
    calcDifferential(p, x.data(), out.data());
    std::fill(out.begin(), out.end(), 0.0);
    calcIntegral(p, x.data(), out.data());

    const int rm = std::min(m, kMaxReflectCount);
    extractAndCompare(x.data(), rm, 0);
    // Set only now, so the filter run above used the default mode. This second run's output feeds
    // another extraction, which starts at lag 3 instead of 0.
    p.nAnalysisMode = 106;
    std::fill(out.begin(), out.end(), 0.0);
    runDigitalFilter(p, x.data(), out.data());
    extractAndCompare(out.data(), rm, 3);

    SharedWaveBlock block = makeWaveBlock();
    // A negative count becomes 0, since the copy below needs samples + n not to lie before
    // samples.
    const int n = std::clamp(sampleCount, 0, kMaxSamples);
    std::copy(samples, samples + n, block->data());
    // Behind the n samples the block carries a zero and then the sampling rate, so its last write
    // is at index n + 1. Both edit commands then change this same block in turn.
    block->values[n] = 0;
    block->values[n + 1] = std::int32_t(record.nSampleRate);
    edit::amplifyWave(block, n, p);
    edit::reverseWave(block, n);
}

} // namespace

int dataFile(const std::uint8_t* data, std::size_t size)
{
    QByteArray raw = bytes(data, size);
    QBuffer buffer(&raw);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    TestDataFile file;
    // A refused file ends the run quietly; everything after this line relies on a successful read.
    const FileResult result = file.read(buffer);
    if (!result)
        return 0;
    QJsonArray waves;
    const int n = file.sampleCount();
    for (int w = 0; w < file.waveCount(); ++w) {
        const std::int32_t* values = file.wave(w);
        const TestDataFile::AutoMarks marks = file.autoMarks().value(w);
        QJsonObject o;
        o.insert(QStringLiteral("head"), marks.head);
        o.insert(QStringLiteral("free"), marks.free);
        o.insert(QStringLiteral("tail"), marks.tail);
        // min_element on an empty range returns its end, which must not be dereferenced, so a wave
        // without samples gets no min or max.
        if (n > 0) {
            o.insert(QStringLiteral("min"), *std::min_element(values, values + n));
            o.insert(QStringLiteral("max"), *std::max_element(values, values + n));
        }
        waves.append(o);
    }
    if (file.blocks().size() != file.waveCount())
        __builtin_trap(); // the views get one block per wave
    QJsonObject out;
    out.insert(QStringLiteral("header"), file.headerText());
    out.insert(QStringLiteral("record"), modelRecordToJson(file.record()));
    out.insert(QStringLiteral("waves"), waves);
    consume(out);
    return 0;
}

int projectFile(const std::uint8_t* data, std::size_t size)
{
    QByteArray raw = bytes(data, size);
    // QBuffer keeps a pointer to raw and does not copy it. Both must stay alive, and the buffer
    // open, because the model blocks are read from it after the project itself.
    QBuffer buffer(&raw);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    ProjectFile project;
    if (!project.read(buffer))
        return 0;
    QJsonObject out;
    out.insert(QStringLiteral("header"), project.headerText());
    out.insert(QStringLiteral("names"), QJsonArray::fromStringList(project.testPointNames()));
    out.insert(QStringLiteral("models"), QJsonArray::fromStringList(project.modelNames()));
    // Once, not per entry: each lookup decodes the whole table.
    if (project.testedNum() > 0)
        project.findEntry(ProjectFile::entryName(project.entry(project.testedNum() - 1)));
    QJsonArray models;
    for (int i = 0; i < project.testedNum(); ++i) {
        const TestPointEntry& e = project.entry(i);
        const QString name = ProjectFile::entryName(e);
        // The answer is dropped; the call is there to run the check on arbitrary names.
        TestDataFile::isSafeName(name);
        if (e.bHasModel == 0 || e.nModelOffset == 0)
            continue;
        ProjectFile::ModelBlock block;
        // An unreadable block skips only its own entry, and the remaining ones are still tried.
        if (!ProjectFile::readModelBlock(buffer, e.nModelOffset, block))
            continue;
        if (block.sampleCount() < 0 || block.sampleCount() > kMaxSamples)
            __builtin_trap();
        ModelRecord stored = block.record;
        // Puts the flaw count as the file stored it into the copy, so the JSON and the segment
        // lengths work with that count. The grade, rock and bolt names below read the block's own
        // record.
        stored.nFlawNum = block.nStoredFlawNum;
        QJsonObject o;
        o.insert(QStringLiteral("record"), modelRecordToJson(stored));
        const SegmentLengths lengths = computeSegmentLengths(stored);
        o.insert(QStringLiteral("exposed"), jsonNumber(lengths.fExposed));
        o.insert(QStringLiteral("measured"), jsonNumber(lengths.fMeasured));
        o.insert(QStringLiteral("anchored"), jsonNumber(lengths.fAnchored));
        o.insert(QStringLiteral("voids"), lengths.nVoids);
        o.insert(QStringLiteral("grade"), gradeName(block.record.nQualityGrade));
        o.insert(QStringLiteral("rock"), rockClassName(block.record.nRockGrade));
        o.insert(QStringLiteral("bolt"), boltTypeName(block.record.nBoltType));
        // Converted only to exercise the conversion; the block is discarded.
        block.toWaveBlock();
        models.append(o);
    }
    out.insert(QStringLiteral("blocks"), models);
    consume(out);
    return 0;
}

int analysis(const std::uint8_t* data, std::size_t size)
{
    // The spectrum logs its code on every call; at thousands of runs a second that is all it does.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("halvix.signal.debug=false"));
        return true;
    }();
    Q_UNUSED(quiet);
    QByteArray raw = bytes(data, size);
    QBuffer buffer(&raw);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    {
        TestDataFile file;
        // The wave count is tested first because wave 0 is asked for without further checks.
        if (file.read(buffer) && file.waveCount() > 0)
            analyse(file.record(), file.wave(0), file.sampleCount());
    }
    ProjectFile::ModelBlock block;
    // Tried whether or not the bytes were also a data file, so one input can be analysed twice,
    // once under each reading.
    if (ProjectFile::readModelBlock(buffer, 0, block))
        analyse(block.record, block.values.constData(), block.sampleCount());
    return 0;
}

int vynFile(const std::uint8_t* data, std::size_t size)
{
    QByteArray raw = bytes(data, size);
    QBuffer buffer(&raw);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    VynFile file;
    if (!file.read(buffer))
        return 0;
    // Only records that begin inside the file, each whole: memory stays within one record of the
    // file's size whatever the header promises.
    const qint64 count = file.records().size();
    // The bound allows less than one record of padding to pass: with R as the record size, a file
    // of R + 1 bytes may give two records, as 2R is not above 2R + 1, but three would trap. The
    // count is 64-bit, so the product is not computed in int.
    if (count > file.promisedRecordCount()
        || count * VynFile::kRecordSize > qint64(raw.size()) + VynFile::kRecordSize)
        __builtin_trap();
    for (const QByteArray& record : file.records())
        if (record.size() != VynFile::kRecordSize)
            __builtin_trap();
    consume(vynFileToJson(file, true));
    const VynHeader& h = file.header();
    // At most two records go through the spectrum, which bounds the cost of a run however many the
    // file holds.
    for (int i = 0; i < std::min<int>(2, file.records().size()); ++i) {
        const QVector<int> samples = VynFile::recordSamples(file.records()[i], h.sampleNum());
        const VynSpectrum spectrum = vynSpectrum(samples, h.sampleInterval());
        spectrum.binsUpTo(2500.0);
    }
    const double end = VynPlotMath::timeEndMillis(h.sampleNum(), h.sampleInterval());
    VynPlotMath::ticks(end, 40.0, 800.0, 12, QStringLiteral("(ms)"));
    // Processed as the pile page processes it, with whatever the header asks for: every trace as
    // long as the pile's samples, nothing not finite, the toe mark after the onset or none.
    const VynPileTrace t
        = VynPileTrace::make(QStringLiteral("F.vyn"), h, file.records(), VynSiteSettings(), {});
    for (const QVector<double>& blow : t.processed.blows)
        if (blow.size() != t.samples())
            __builtin_trap();
    for (double v : t.processed.average)
        if (!std::isfinite(v))
            __builtin_trap();
    // -1.0 is the value for no toe mark. NaN also differs from -1.0, so it reaches the second
    // condition and traps there.
    const double toe = t.toeSample();
    if (toe != -1.0 && !(std::isfinite(toe) && toe > t.onset()))
        __builtin_trap();
    // A depth range needs two different samples; with one, the first and last depth would be the
    // same.
    if (t.samples() > 1)
        VynPlotMath::rangeTicks(
            t.depthAt(0), t.depthAt(t.samples() - 1), 40.0, 840.0, 12, QStringLiteral("(m)"), 0.0);
    return 0;
}

} // namespace fuzz
