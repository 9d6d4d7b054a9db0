// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <cstdint>

namespace samplegen {

// Writes a test data file (.abd/.acd/.agd) as the field instrument does, for the examples and for
// the tests' fixtures. Every field can be set, so a test can build exactly the edge case it needs:
//
//   samplegen::SampleDataFile f;          // old layout, 6 waves of 2048 samples, 500 kHz
//   f.newLayout = true;
//   f.testNo = QStringLiteral("T1");
//   f.testPos = QStringLiteral("左侧边坡");
//   f.words[22] = 0;                      // any header word, after the defaults
//   f.truncateTo = 300;                   // a file cut short
//   f.write(dir.filePath("T1.abd"));
//
// The waves are synthesised: a stress pulse (one sine period, pulseHz) at sample headIndex, a weaker
// inverted echo from the free end at the two-way travel time over freeLen at v1 and a weaker echo
// from the bottom after the two-way time over the grouted rest (designLen - freeLen) at v2, a slow
// decay and a little deterministic noise (seed; each wave differs a bit, as repeated shots do).
// Set `waves` to write given raw samples instead.
struct SampleDataFile {
    bool newLayout = false;
    // The 22 header bytes; empty gives the default for the layout and dataTag:
    // old "QUORVANE V5.0A   AABD ", new "QUORVANE20240826 AABD ". A shorter text is NUL-padded.
    QByteArray header;
    QByteArray dataTag = "AABD"; // bytes 17..20 of the default header ("AACD" cable, "AAGD" column)

    // Texts, gb18030; a text that fills its field is written without a NUL.
    QString testNo = QStringLiteral("1");
    QString testDate = QStringLiteral("2026-12-30");
    QString testPos;

    int waveCount = 6; // word 0 = waveCount - 1
    int sampleNum = 2048; // word 28
    int rateCode = 0; // word 5: 0 500 kHz, 1 200 kHz, 2 100 kHz
    int freqHigh = 6000; // word 7
    int freqLow = 2500; // word 8
    int designLen = 3000; // word 20, mm
    int v1 = 5180; // word 21, m/s, free segment
    int v2 = 4700; // word 22, m/s, grouted segment (the reader's automatic tail uses it)
    int word27 = 0; // word 27, carried along
    double fileParam = 1.0; // the first float64 after the words
    QMap<int, std::uint16_t> words; // header words set last, over everything above

    // The synthetic waves.
    int freeLen = 500; // mm of free (exposed) rod above the grout
    int headIndex = 60; // sample where the stress pulse starts
    double pulseHz = 5000.0;
    double amplitude = 20000.0; // raw peak of the head pulse (the reader scales 32767 to 2000)
    double freeEcho = 0.35; // echo amplitudes relative to the head pulse
    double bottomEcho = 0.22;
    double noise = 120.0; // raw amplitude of the noise
    std::uint32_t seed = 1;
    QVector<QVector<std::int16_t>> waves; // given samples instead of synthesised ones

    int truncateTo = -1; // cut the file to this many bytes (-1: whole)

    int sampleRate() const; // Hz, from rateCode (333333 for an unknown code)
    // Sample indexes of the pulse start and the two echoes in the synthetic waves.
    int freeEchoIndex() const;
    int bottomEchoIndex() const;

    QVector<std::int16_t> synthesiseWave(int index) const;
    QByteArray toBytes() const;
    // Writes toBytes() to path, creating missing folders. False (and *error) when it cannot.
    bool write(const QString& path, QString* error = nullptr) const;
};

} // namespace samplegen
