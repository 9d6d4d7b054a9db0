// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/WaveBlock.h"
#include "signal/SignalParams.h"

// The amplification curve of the edit command (nAmpType / dAmpFactor), one factor per sample over
// n = nSampleCount samples (kept within 0 .. 8192):
//   0 none         1.0
//   1 constant     factor
//   2 exponential  exp(i / n * factor) for i < floor(n / 2); from the middle on the curve holds the
//                  value it reached at i = floor(n / 2) - 1, so the late part of the wave (mostly
//                  noise) is not lifted further and the curve never runs away (1.0 when n < 2)
//   3 logarithmic  ln(0.2 i + 1) * factor / ln(0.2 n) + 1; for n <= 5 the divisor ln(0.2 n) is 0 or
//                  negative (a division by zero or an inverted curve), so the curve is 1.0 there
// Any other type leaves the curve as the last call made it. GUI thread only (module buffer).
extern double g_dAmpCurve[kMaxSamples];

void buildAmpCurve(int type, double factor, int sampleCount);
// The same curve into the caller's buffer of at least min(sampleCount, 8192) values, for a caller
// that is not on the GUI thread or must not disturb the edit command's curve.
void buildAmpCurve(int type, double factor, int sampleCount, double* curve);
void buildAmpCurve(int type, double factor); // nSampleCount from the settings store

// Builds the curve from p (nAmpType, dAmpFactor, nSampleCount), then dst[i] = curve[i] * src[i] for
// i < min(nSampleCount, available, 8192): available is how many values src and dst hold, so a
// stale nSampleCount (it is only updated when an analysis command runs) never reaches past the
// wave. Returns the number of values written. dst may be src.
int applyAmpCurve(const SignalParams& p, const double* src, double* dst, int available);
int applyAmpCurve(const double* src, double* dst, int available); // p from the settings store
