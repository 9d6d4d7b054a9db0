// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test points for the automatic reading from the physical echo model of halvix_samplegen, one of
// each kind the reading must handle, with their truth.

#include "datafiles/TestDataFile.h"
#include "evaluation/AutoReading.h"
#include "samplegen/SampleReadingSet.h"

#include <QBuffer>

#include <cmath>
#include <memory>

namespace readingpoints {

// A 3 m bolt, fully grouted, 40 dB of noise: the bottom echo stands clear.
inline samplegen::ReadingPointSpec clearBolt()
{
    samplegen::ReadingPointSpec s;
    s.name = QStringLiteral("CLEAR");
    s.designLength = s.trueLength = 3.0;
    s.exposedLength = 0.2;
    s.pulseUs = 80.0;
    s.leakPerMetre = 0.2;
    s.noiseDb = 40.0;
    s.blows = 4;
    s.ringGain = 0.06;
    s.ringHz = 30000.0;
    s.driftShare = 0.02;
    s.dcOffset = 600.0;
    return s;
}

// Two thirds of its 4 m design length: the echo comes early, its multiple near the design length.
inline samplegen::ReadingPointSpec shortBolt()
{
    samplegen::ReadingPointSpec s = clearBolt();
    s.name = QStringLiteral("SHORT");
    s.designLength = 4.0;
    s.trueLength = 2.6;
    s.leakPerMetre = 0.12;
    return s;
}

// A strong void (its echo higher than the bottom's) half way down.
inline samplegen::ReadingPointSpec voidBolt()
{
    samplegen::ReadingPointSpec s = clearBolt();
    s.name = QStringLiteral("VOID");
    s.designLength = s.trueLength = 3.5;
    s.leakPerMetre = 0.15;
    s.voids.append({1.3, 0.3, 0.35});
    return s;
}

// A long, well grouted bolt under a noisy record: the bottom echo is lost in the noise.
inline samplegen::ReadingPointSpec buriedBolt()
{
    samplegen::ReadingPointSpec s = clearBolt();
    s.name = QStringLiteral("BURIED");
    s.designLength = s.trueLength = 5.5;
    s.leakPerMetre = 0.7;
    s.noiseDb = 26.0;
    return s;
}

// A 15 m anchor cable at 200 kHz.
inline samplegen::ReadingPointSpec cable()
{
    samplegen::ReadingPointSpec s;
    s.name = QStringLiteral("CABLE");
    s.cable = true;
    s.sampleCount = 8192;
    s.designLength = s.trueLength = 15.0;
    s.exposedLength = 0.8;
    s.v2 = 4500.0;
    s.pulseUs = 150.0;
    s.leakPerMetre = 0.04;
    s.spreadUsPerMetre = 1.0;
    s.noiseDb = 40.0;
    s.blows = 5;
    return s;
}

// Blows beyond the converter's range: the heads are clipped.
inline samplegen::ReadingPointSpec clippedBolt()
{
    samplegen::ReadingPointSpec s = clearBolt();
    s.name = QStringLiteral("CLIPPED");
    s.amplitude = 45000.0;
    return s;
}

// The data file of a point, read as picking its test point reads it.
inline std::unique_ptr<TestDataFile> load(const samplegen::ReadingPoint& p)
{
    QByteArray bytes = p.data.toBytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto file = std::make_unique<TestDataFile>();
    if (!file->read(buffer))
        qFatal("cannot read the generated point %s", qPrintable(p.truth.name));
    return file;
}

// The bottom within `share` of the head-to-bottom delay of the wave the proposal refers to.
inline bool bottomWithin(int bottom, int wave, const samplegen::ReadingTruth& t, double share = 0.02)
{
    const double truth = t.bottom.value(wave);
    return std::abs(bottom - truth) <= share * (truth - t.head.value(wave));
}

inline bool ratioWithin(double ratio, const samplegen::ReadingTruth& t)
{
    return std::abs(ratio - t.ratio) <= std::max(0.25 * t.ratio, 0.03);
}

} // namespace readingpoints
