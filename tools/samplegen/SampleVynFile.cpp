// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplegen/SampleVynFile.h"

#include "samplegen/SampleBytes.h"

#include <QTextCodec>

#include <cmath>
#include <cstring>

namespace samplegen {

namespace {

// Produces pile test files with synthetic hammer blows: a fixed 1024-byte header, a zero-filled
// gap and then one record per blow. toBytes() joins header() with the waves from synthesiseWave()
// and can finally shorten the result; write() saves those bytes. The waves are computed from pile
// length, velocity, defect and seed, unless ready-made records are supplied for them. The
// low-strain example describes four piles and saves each to its own file.
constexpr int kHeaderSize = 1024;
// A synthesised wave has at most 8192 samples of four bytes, 32768 bytes, so at least the last 48
// bytes of its record stay zero.
constexpr int kRecordSize = 32816;
// Sets the offset of the first record only; the records themselves follow one another every
// kRecordSize bytes.
constexpr int kRecordStride = 32768;

// Stores the low byte first, keeping 16 bits: -1 becomes ff ff. Both bytes must already exist in
// the array.
void putInt16(QByteArray& out, int offset, int v)
{
    const auto u = std::uint16_t(std::int16_t(v));
    out[offset] = char(u & 0xff);
    out[offset + 1] = char(u >> 8);
}

// The text's bytes into its field, cut to the field; a NUL follows when there is room.
void putText(QByteArray& out, int offset, int size, const QByteArray& bytes)
{
    // Bytes beyond the text are not written, so the closing NUL relies on the buffer having been
    // filled with zeros.
    const int n = std::min<int>(size, bytes.size());
    std::memcpy(out.data() + offset, bytes.constData(), size_t(n));
}

QByteArray gb(const QString& text)
{
    return QTextCodec::codecForName("GB18030")->fromUnicode(text);
}

// Steps a linear congruential generator, which wraps at 32 bits, and maps its upper 24 bits to the
// range from -1 up to but not including 1. The state changes with each call, so the order of calls
// shapes the noise.
double noiseAt(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
}

// A half sine of the given width starting at t0 (seconds), 0 outside.
double halfSine(double t, double t0, double width)
{
    if (t < t0 || t > t0 + width)
        return 0.0;
    // Rises to 1 at half the width; width must be above zero, as it is the divisor.
    return std::sin(M_PI * (t - t0) / width);
}

} // namespace

QByteArray SampleVynFile::header() const
{
    QByteArray h(kHeaderSize, '\0');
    putText(h, 24, 50, gb(projectName));
    putText(h, 74, 38, gb(pileNo));
    putInt16(h, 112, waveVelocity);
    putInt16(h, 122, concreteGrade);
    putText(h, 124, 32, testDate);
    putInt16(h, 156, pileShape);
    putInt16(h, 158, pileDiameter);
    putInt16(h, 160, pileLength);
    putInt16(h, 164, pointSource);
    putInt16(h, 166, pileClass);
    putText(h, 168, 64, gb(resultDesc));
    putText(h, 232, 64, gb(remarks));
    putInt16(h, 296, sampleNum);
    putInt16(h, 298, sampleInterval);
    putInt16(h, 302, recordIndex);
    putInt16(h, 304, triggerLevel);
    putInt16(h, 308, lowPass);
    putInt16(h, 310, highPass);
    putInt16(h, 312, expAmplification);
    putInt16(h, 314, ampPosition);
    putInt16(h, 318, sensorType);
    std::uint32_t bits;
    // Copies the bit pattern, so that putInt32() stores the floating-point value itself and not a
    // rounded integer.
    std::memcpy(&bits, &sensitivity, sizeof bits);
    putInt32(h, 320, std::int32_t(bits));
    // Applied last, so these bytes win over the fields above. What would pass the header's end is
    // dropped: four bytes at 1022 write two.
    for (auto it = bytesAt.begin(); it != bytesAt.end(); ++it)
        for (int i = 0; i < it.value().size() && it.key() + i < kHeaderSize; ++i)
            h[it.key() + i] = it.value()[i];
    return h;
}

// The result is above zero whatever the fields hold, so it can serve as a divisor.
double SampleVynFile::travelVelocity() const
{
    if (trueVelocity > 0.0)
        return trueVelocity;
    return waveVelocity > 0 ? waveVelocity : 3800.0;
}

// Down and back: 15 m at 3950 m/s gives 30/3950 s, about 7.6 ms.
double SampleVynFile::toeTime() const
{
    return 2.0 * pileLength / travelVelocity();
}

QVector<int> SampleVynFile::synthesiseWave(int index) const
{
    // Supplied records are returned as they are, without the clamp or the noise below.
    if (index < records.size())
        return records[index];
    const int n = std::clamp(sampleNum, 0, 8192);
    const double dt = sampleInterval * 1e-6;
    const double c = travelVelocity();
    const double t0 = kPulseStart;
    const double width = kPulseWidth;
    const double toe = t0 + toeTime();
    const bool bad = index == deviatingBlow;
    // A bad blow: struck off the centre, it rings wider and weaker and the hammer bounces.
    const double amplitude = 12000.0 * (1.0 - 0.04 * index) * (bad ? 0.55 : 1.0);
    const double pulseWidth = bad ? 2.2 * width : width;
    // Depends on seed and blow number alone, so a blow's noise is the same whichever waves were
    // made before it.
    std::uint32_t state = seed * 7919u + std::uint32_t(index) * 104729u + 1u;
    QVector<int> out(n);
    for (int i = 0; i < n; ++i) {
        const double t = i * dt;
        double v = amplitude * halfSine(t, t0, pulseWidth);
        // Opposite in sign, it starts where the blow ends; its length follows the normal width
        // even for a bad blow.
        v -= 0.18 * amplitude * halfSine(t, t0 + pulseWidth, 1.2 * width); // the rebound after the blow
        v += 0.22 * amplitude * halfSine(t, toe, pulseWidth);
        // A negative depth means no defect. The echo takes the sign of defectEcho, so a negative
        // one dips below the baseline.
        if (defectDepth >= 0.0)
            v += defectEcho * amplitude * halfSine(t, t0 + 2.0 * defectDepth / c, pulseWidth);
        // The bounce starts at 2.6 widths, after the widened blow has ended at 2.2.
        if (bad)
            v += 0.7 * amplitude * halfSine(t, t0 + 2.6 * width, 0.8 * width);
        v += noise * noiseAt(state);
        out[i] = int(std::lround(v));
    }
    return out;
}

QByteArray SampleVynFile::toBytes() const
{
    QByteArray out = header();
    // With recordIndex 3 the first record starts at 1024 + 4 * 32768 = 132096.
    const qint64 first = kHeaderSize + qint64(kRecordStride) * (qint64(recordIndex) + 1);
    // A recordsWritten of zero or more overrides the count; otherwise recordIndex 3 means four
    // records. With none, the file is the header alone.
    const int count = recordsWritten >= 0 ? recordsWritten : std::max(0, recordIndex + 1);
    if (count > 0) {
        out.append(QByteArray(int(first - kHeaderSize), '\0'));
        for (int r = 0; r < count; ++r) {
            QByteArray record(kRecordSize, '\0');
            const QVector<int> wave = synthesiseWave(r);
            for (int i = 0; i < wave.size() && (i + 1) * 4 <= kRecordSize; ++i)
                putInt32(record, i * 4, wave[i]);
            out.append(record);
        }
    }
    // Cuts the finished file, even inside the header; a negative truncateTo keeps it whole.
    if (truncateTo >= 0 && truncateTo < out.size())
        out.truncate(truncateTo);
    return out;
}

bool SampleVynFile::write(const QString& path, QString* error) const
{
    return writeSampleFile(path, toBytes(), error);
}

QVector<SampleVynFile> SampleVynFile::lowStrainExample()
{
    // One site, the instrument set to the nominal 3800 m/s; the concrete of P02 and P03 is slower
    // and faster than that, so their toe echoes sit at their lengths only once calibrated. The
    // amplification starts after the hammer pulse (sample 120 = 2.4 ms).
    QVector<SampleVynFile> piles;
    // One object is reused for all piles, so a field not set again carries over from the pile
    // before.
    SampleVynFile p;
    p.ampPosition = 120;
    p.pileNo = QStringLiteral("P01");
    p.seed = 11;
    piles << p;

    p.pileNo = QStringLiteral("P02");
    p.testDate = "2026-12-28";
    p.pileClass = 1;
    p.trueVelocity = 3650.0;
    p.defectDepth = 7.0;
    p.defectEcho = 0.15;
    p.resultDesc = QStringLiteral("桩身7m处轻微缩径");
    p.seed = 12;
    piles << p;

    p.pileNo = QStringLiteral("P03");
    p.testDate = "2026-12-29";
    p.pileClass = 2;
    p.pileLength = 15;
    p.trueVelocity = 3950.0;
    p.defectDepth = 6.5;
    p.defectEcho = 0.35;
    p.resultDesc = QStringLiteral("桩身6.5m处明显缺陷，建议钻芯验证");
    // Gives records 0 to 3, so that blow 3 exists and is the last.
    p.recordIndex = 3;
    p.deviatingBlow = 3; // the fourth blow struck badly
    p.seed = 13;
    piles << p;

    p.pileNo = QStringLiteral("P04");
    p.pileClass = 0;
    p.pileLength = 10;
    // Clears P03's velocity; travelVelocity() then falls back to waveVelocity.
    p.trueVelocity = -1.0;
    p.defectDepth = 6.0;
    p.defectEcho = -0.12;
    p.resultDesc = QStringLiteral("桩身完整，6m处轻微扩径");
    p.recordIndex = 1;
    // Without this reset P04 would inherit P03's deviating blow number.
    p.deviatingBlow = -1;
    p.seed = 14;
    piles << p;
    return piles;
}

// Ends at the first pile that fails; those saved before it remain.
bool SampleVynFile::writeLowStrainExample(const QString& parentDir, QString* error)
{
    for (const SampleVynFile& pile : lowStrainExample())
        if (!pile.write(
                parentDir + QStringLiteral("/lowstrain/") + pile.pileNo + QStringLiteral(".vyn"), error))
            return false;
    return true;
}

} // namespace samplegen
