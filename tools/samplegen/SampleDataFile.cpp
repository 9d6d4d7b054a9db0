// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplegen/SampleDataFile.h"

#include "samplegen/SampleBytes.h"

#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace samplegen {

namespace {

// Byte offsets of the header fields. The fields follow one another: in the old layout 72 + 10 =
// 82, 82 + 13 = 95, 95 + 50 = 145, and 48 words of two bytes end at 241. The longer test number
// moves the rest along in the new one.
struct Layout {
    int testNo, testNoSize, testDate, testPos, words, param;
};
constexpr Layout kOld = {72, 10, 82, 95, 145, 241};
constexpr Layout kNew = {72, 100, 172, 185, 236, 332};
constexpr int kTestDateSize = 13;
constexpr int kTestPosSize = 50;
constexpr double kPi = 3.14159265358979323846;

// Writes no terminator: a shorter text is ended by the zeros already in out, and a longer one is
// cut at size bytes, counted in bytes and not characters. The image must already reach past the
// field.
void putText(QByteArray& out, int offset, int size, const QString& text)
{
    const QByteArray bytes = QTextCodec::codecForName("GB18030")->fromUnicode(text);
    std::memcpy(out.data() + offset, bytes.constData(), size_t(std::min<int>(size, bytes.size())));
}

void putWord(QByteArray& out, int offset, std::uint16_t v)
{
    out[offset] = char(v & 0xff);
    out[offset + 1] = char(v >> 8);
}

// A small LCG: the same noise on every machine.
double noiseAt(std::uint32_t& state)
{
    // Unsigned overflow wraps, which the generator relies on. The upper 24 bits are then scaled to
    // the range from -1 up to, but not including, 1.
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
}

} // namespace

int SampleDataFile::sampleRate() const
{
    switch (rateCode) {
    case 0:
        return 500000;
    case 1:
        return 200000;
    case 2:
        return 100000;
    default:
        return 333333;
    }
}

int SampleDataFile::freeEchoIndex() const
{
    // With the defaults the echo travels 2 x 500 mm = 1 m at 5180 m/s, which is 96.5 samples at
    // 500 kHz, so it starts at 60 + 97 = 157.
    return headIndex + int(std::lround(2.0 * freeLen / 1000.0 / v1 * sampleRate()));
}

int SampleDataFile::bottomEchoIndex() const
{
    // Continues from the free echo: 5 m at 4700 m/s are 532 samples, giving 689 by default. v2
    // divides here, so a header with speed 0 is made through words[22], which leaves the echo
    // position alone.
    return freeEchoIndex() + int(std::lround(2.0 * (designLen - freeLen) / 1000.0 / v2 * sampleRate()));
}

QVector<std::int16_t> SampleDataFile::synthesiseWave(int index) const
{
    QVector<double> v(std::max(sampleNum, 0), 0.0);
    const double period = sampleRate() / pulseHz; // samples
    // Repeated shots: a little more or less force each time.
    const double shot = 1.0 - 0.04 * (index % 3);
    // Pulses are added, so overlapping ones sum. Samples outside the wave are skipped, which lets
    // an echo lie partly or wholly past the end.
    auto addPulse = [&](int start, double amp, double stretch) {
        const int len = int(period * stretch);
        for (int i = 0; i < len; ++i) {
            const int at = start + i;
            if (at < 0 || at >= v.size())
                continue;
            v[at] += amp * std::sin(2.0 * kPi * i / (period * stretch));
        }
    };
    addPulse(headIndex, amplitude * shot, 1.0);
    addPulse(freeEchoIndex(), -amplitude * freeEcho * shot, 1.2);
    addPulse(bottomEchoIndex(), amplitude * bottomEcho * shot, 1.5);

    // The noise state depends on seed and index alone, so a wave comes out the same whichever
    // waves were made before it.
    std::uint32_t state = seed * 2654435761u + std::uint32_t(index) * 40503u + 1u;
    QVector<std::int16_t> out(v.size());
    for (int i = 0; i < v.size(); ++i) {
        const double decay = i > headIndex ? std::exp(-double(i - headIndex) / (8.0 * sampleNum)) : 1.0;
        const double x = v[i] * decay + noise * noiseAt(state);
        // Clamped before the cast, so a too strong pulse flattens at the limits instead of
        // wrapping to the opposite sign.
        out[i] = std::int16_t(std::clamp(std::lround(x), -32768L, 32767L));
    }
    return out;
}

QByteArray SampleDataFile::toBytes() const
{
    const Layout& l = newLayout ? kNew : kOld;
    const int count = waves.isEmpty() ? waveCount : waves.size();
    QByteArray out(512, '\0');

    QByteArray head = header;
    if (head.isEmpty()) {
        // Both prefixes are 17 bytes long, which puts the four tag bytes at 17..20 and the space
        // at 21.
        head = newLayout ? QByteArray("QUORVANE20240826 ") : QByteArray("QUORVANE V5.0A   ");
        head += dataTag.left(4) + ' ';
    }
    std::memcpy(out.data(), head.constData(), size_t(std::min<int>(22, head.size())));
    putText(out, l.testNo, l.testNoSize, testNo);
    putText(out, l.testDate, kTestDateSize, testDate);
    putText(out, l.testPos, kTestPosSize, testPos);

    std::uint16_t w[48] = {};
    w[0] = std::uint16_t(count - 1);
    w[5] = std::uint16_t(rateCode);
    w[7] = std::uint16_t(freqHigh);
    w[8] = std::uint16_t(freqLow);
    w[20] = std::uint16_t(designLen);
    w[21] = std::uint16_t(v1);
    w[22] = std::uint16_t(v2);
    w[24] = std::uint16_t(headIndex);
    w[25] = std::uint16_t(freeEchoIndex());
    w[26] = std::uint16_t(bottomEchoIndex());
    w[27] = std::uint16_t(word27);
    w[28] = std::uint16_t(sampleNum);
    // Changes the header and nothing else: the waves below still follow the fields. Keys outside
    // 0..47 are ignored.
    for (auto it = words.begin(); it != words.end(); ++it)
        if (it.key() >= 0 && it.key() < 48)
            w[it.key()] = it.value();
    for (int i = 0; i < 48; ++i)
        putWord(out, l.words + 2 * i, w[i]);
    std::uint64_t bits;
    // Taking the bits as an integer and shifting them out gives little-endian bytes whatever the
    // host's own order.
    std::memcpy(&bits, &fileParam, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out[l.param + i] = char(bits >> (8 * i));

    for (int k = 0; k < count; ++k) {
        const QVector<std::int16_t> samples = waves.isEmpty() ? synthesiseWave(k) : waves[k];
        QByteArray raw(2 * samples.size(), '\0');
        for (int i = 0; i < samples.size(); ++i)
            putWord(raw, 2 * i, std::uint16_t(samples[i]));
        out += raw;
    }
    if (truncateTo >= 0 && truncateTo < out.size())
        out.truncate(truncateTo);
    return out;
}

bool SampleDataFile::write(const QString& path, QString* error) const
{
    return writeSampleFile(path, toBytes(), error);
}

} // namespace samplegen
