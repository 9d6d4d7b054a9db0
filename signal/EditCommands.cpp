// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/EditCommands.h"

#include "base/SettingsStore.h"
#include "signal/Amplification.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace edit {

// Steps the view scales and rewrites wave samples in place for the edit commands. Scale steps use
// a fixed factor and stop at a limit; the wave functions bound the sample count, skip null blocks
// and keep results within 32 bits. The two predicates are not called here, so the caller must ask
// them first.
void compress(ModelRecord& record, SettingsStore& store)
{
    record.dStretch = std::max(kMinStretch, double(record.dStretch) * 0.5);
    store.dStretch = record.dStretch;
}

void expand(ModelRecord& record, SettingsStore& store)
{
    record.dStretch = std::min(kMaxStretch, double(record.dStretch) * 2.0);
    store.dStretch = record.dStretch;
}

void yCompress(ModelRecord& record)
{
    // The division runs in double and narrows to float last. A step held at the limit is not
    // undone by yExpand: 0.004 goes to 0.003, then up to 0.0045.
    record.fYScale = float(std::max(kMinYScale, double(float(record.fYScale)) / 1.5));
}

void yExpand(ModelRecord& record)
{
    record.fYScale = float(std::min(kMaxYScale, double(float(record.fYScale)) * 1.5));
}

bool canReverse(const QString& projectFile, int viewState)
{
    return !projectFile.isEmpty() && viewState == 1;
}

void reverseWave(const SharedWaveBlock& block, int n)
{
    if (!block)
        return;
    n = std::clamp(n, 0, kMaxSamples);
    std::int32_t* v = block->data();
    // Negating INT32_MIN would overflow, which is undefined. Reversing twice restores every other
    // value, but INT32_MIN comes back as -INT32_MAX.
    for (int i = 0; i < n; ++i)
        v[i] = v[i] == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                                : -v[i];
}

void reverseWaves(const QVector<SharedWaveBlock>& waves, int n)
{
    for (int w = 0; w < std::min(int(waves.size()), kMaxWaves); ++w)
        reverseWave(waves[w], n);
}

bool canAmplify(int viewState)
{
    return viewState == 1;
}

namespace {
std::int32_t toSample(double v)
{
    constexpr double lo = double(std::numeric_limits<std::int32_t>::min());
    constexpr double hi = double(std::numeric_limits<std::int32_t>::max());
    // NaN would pass through the clamp, and casting it is undefined.
    if (std::isnan(v))
        return 0;
    // Clamping must precede the cast, since converting an out-of-range double is undefined: 3e9
    // becomes 2147483647, and -2.7 becomes -2.
    return std::int32_t(std::clamp(std::trunc(v), lo, hi));
}
} // namespace

int amplifyWave(const SharedWaveBlock& block, int waveSamples, const SignalParams& p)
{
    if (!block)
        return 0;
    const int avail = std::clamp(waveSamples, 0, kMaxSamples);
    const int n = std::min(p.sampleCount(), avail);
    double buf[kMaxSamples];
    std::int32_t* v = block->data();
    for (int i = 0; i < n; ++i)
        buf[i] = double(v[i]);
    const int written = applyAmpCurve(p, buf, buf, n);
    for (int i = 0; i < written; ++i)
        v[i] = toSample(buf[i]);
    return written;
}

void amplifyWaves(const QVector<SharedWaveBlock>& waves, int waveSamples, const SignalParams& p)
{
    for (int w = 0; w < std::min(int(waves.size()), kMaxWaves); ++w)
        amplifyWave(waves[w], waveSamples, p);
}

} // namespace edit
