// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/SignalParams.h"

#include "base/SettingsStore.h"
#include "datafiles/WaveBlock.h"

#include <algorithm>
#include <cmath>

// Copies the analysis settings out of the store into a plain value and derives from them how many
// samples a routine may touch.
SignalParams SignalParams::fromStore(const SettingsStore& store)
{
    SignalParams p;
    p.dSampleFreq = store.dSampleFreq;
    p.nSampleCount = store.nSampleCount;
    p.dStretch = store.dStretch;
    p.nFreqLow = store.nFreqLow;
    p.nFreqHigh = store.nFreqHigh;
    p.nFilterMode = store.nFilterMode;
    p.nAnalysisMode = store.nAnalysisMode;
    p.nAmpType = store.nAmpType;
    p.dAmpFactor = store.dAmpFactor;
    return p;
}

SignalParams SignalParams::fromStore()
{
    return fromStore(*SettingsStore::instance());
}

int SignalParams::sampleCount() const
{
    return std::clamp(nSampleCount, 0, kMaxSamples);
}

int SignalParams::visibleCount() const
{
    const int n = sampleCount();
    const double q = std::floor(double(n) / dStretch);
    if (!(q >= 0.0)) // NaN, or a negative stretch
        return 0;
    // Compared as doubles before the cast, so a huge or infinite quotient never reaches int: with
    // n = 8192, a stretch of 3 gives 2730, while 0.5 (16384) and 0 (infinity) give 8192.
    return q >= double(n) ? n : int(q);
}
