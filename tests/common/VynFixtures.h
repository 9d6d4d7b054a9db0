// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Low-strain piles for the tests: a generated pile read as the program reads it, its blows, and
// where its echoes are known to be.

#include "lowstrain/VynFile.h"
#include "samplegen/SampleVynFile.h"

#include <QBuffer>
#include <QVector>

namespace vynfixtures {

// The generated file's bytes through the reader.
inline VynFile readGenerated(const samplegen::SampleVynFile& gen)
{
    QByteArray bytes = gen.toBytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    VynFile file;
    if (!file.read(buffer))
        qFatal("unreadable low-strain fixture");
    return file;
}

// The samples of each record, as the views take them.
inline QVector<QVector<int>> blowsOf(const samplegen::SampleVynFile& gen)
{
    QVector<QVector<int>> out;
    const VynFile file = readGenerated(gen);
    for (const QByteArray& r : file.records())
        out << VynFile::recordSamples(r, file.header().sampleNum());
    return out;
}

// The sample where the hammer pulse rises, and where the toe echo rises (fractional).
inline double pulseSample(const samplegen::SampleVynFile& gen)
{
    return samplegen::SampleVynFile::kPulseStart / (gen.sampleInterval * 1e-6);
}
inline double toeEchoSample(const samplegen::SampleVynFile& gen)
{
    return (samplegen::SampleVynFile::kPulseStart + gen.toeTime()) / (gen.sampleInterval * 1e-6);
}

} // namespace vynfixtures
