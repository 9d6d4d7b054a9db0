// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/WaveBlock.h"
#include "signal/SignalParams.h"

// Reflection extraction (analysis modes 103 and 106). For a lag L, the ratio of two 2 x 2
// determinants built from the wave and its copy shifted by L is constant for one steady
// oscillation; what departs from its mean marks a reflection. The search takes the smallest lag
// that gives a usable trace and keeps it and the next two.
//
// The module buffers below are shared by every call and by the view that reads the traces: these
// routines are for the GUI thread only. They allocate nothing; each step is O(count) and the lag
// search is bounded by m, so the worst case (no lag gives a peak, e.g. a flat wave) is m steps.

constexpr int kReflectTraces = 3;
constexpr int kReflectKeep = 900; // samples of a trace that survive

extern double g_dRawCopy[kMaxSamples]; // the input, where the onset is sought
extern int g_nRawCount; // values of g_dRawCopy in use
extern double g_dWork[kMaxSamples]; // the trace being computed
extern double g_dReflectTrace[kReflectTraces][kMaxSamples]; // the three traces the view draws

// out[0 .. count-1] = the determinant ratio for this lag minus the mean of its first count - lag
// values, the mean subtracted from index lag on (the first lag values keep it, the last lag
// ones, which were 0, become -mean). x values at index count or beyond count as 0. Lag 0 gives all
// 0; a lag at or past count gives all 0 (no values to average).
void reflectionRatio(int lag, int count, const double* x, double* out);

// The onset in g_dRawCopy: the last upward zero crossing or gentle rise before the first sample of
// at least 10 % of the largest absolute value; 0 when the walk reaches the start, -1 when the first
// sample is already that large (or there are no values).
int findOnset();

// One lag: copies x to g_dRawCopy, computes the ratio into g_dWork, keeps [onset, 900), clamps it to
// a quarter of its largest magnitude, scales that to 100 (or blanks it when the cap is 1 or less),
// marks the onset with a spike and returns the cap as an integer (0: nothing usable at this lag).
int extractReflectionStep(int lag, int count, const double* x);

// The search over lags from startLag (103: 0, 106: 3) on m values, m clamped to 0 .. 8192; fills
// g_dReflectTrace with the first lag that gives a peak and the next two (all blank when none does:
// the search then ends at lag m). Returns that first lag.
int extractReflection(const double* x, int m, int startLag);
// As the view calls it: m from the settings store (SignalParams::visibleCount()).
int extractReflection(const double* x, int startLag);
