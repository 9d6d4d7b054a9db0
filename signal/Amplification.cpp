// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/Amplification.h"

#include <algorithm>
#include <cmath>

// Scales a wave by a curve of one factor per sample. The shorter buildAmpCurve overloads end in
// the one that takes a buffer, and they fill this shared array. applyAmpCurve rebuilds it on each
// call before multiplying, so nobody has to build the curve first.
double g_dAmpCurve[kMaxSamples];

void buildAmpCurve(int type, double factor, int sampleCount)
{
    buildAmpCurve(type, factor, sampleCount, g_dAmpCurve);
}

void buildAmpCurve(int type, double factor, int sampleCount, double* curve)
{
    const int n = std::clamp(sampleCount, 0, kMaxSamples);
    switch (type) {
    case 0:
        std::fill(curve, curve + n, 1.0);
        break;
    case 1:
        std::fill(curve, curve + n, factor);
        break;
    case 2: {
        const int half = n / 2;
        for (int i = 0; i < half; ++i)
            curve[i] = std::exp(double(i) / double(n) * factor);
        // With n = 8 the loop fills 0 to 3, and exp(3 / 8 * factor) is held for 4 to 7.
        const double hold = half > 0 ? curve[half - 1] : 1.0;
        std::fill(curve + half, curve + n, hold);
        break;
    }
    case 3: {
        const double div = std::log(0.2 * double(n));
        // n = 5 gives ln 1 = 0 and n = 0 gives minus infinity; n = 6 is the first count with a
        // usable divisor.
        if (!(div > 0.0)) {
            std::fill(curve, curve + n, 1.0);
            break;
        }
        for (int i = 0; i < n; ++i)
            curve[i] = std::log(0.2 * double(i) + 1.0) * factor / div + 1.0;
        break;
    }
    default:
        break;
    }
}

void buildAmpCurve(int type, double factor)
{
    buildAmpCurve(type, factor, SignalParams::fromStore().nSampleCount);
}

int applyAmpCurve(const SignalParams& p, const double* src, double* dst, int available)
{
    buildAmpCurve(p.nAmpType, p.dAmpFactor, p.nSampleCount);
    // A negative available counts as zero, so nothing is written and 0 is returned.
    const int n = std::min(p.sampleCount(), std::max(available, 0));
    for (int i = 0; i < n; ++i)
        dst[i] = g_dAmpCurve[i] * src[i];
    return n;
}

int applyAmpCurve(const double* src, double* dst, int available)
{
    return applyAmpCurve(SignalParams::fromStore(), src, dst, available);
}
