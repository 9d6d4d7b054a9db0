// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small numeric kernels for finding echoes in a wave: robust statistics, a zero-phase filter,
// a sliding correlation and sub-sample peak refinement. Plain functions on arrays; none keeps state.

#include <vector>

namespace analysis {

// Median of n values (the array is reordered). 0 for n < 1.
double medianInPlace(double* v, int n);

// The deviation of white noise in x, from the spread of its sample-to-sample steps:
// 1.4826 · median |x[i+1] - x[i] - m| / √2, m the median step. Pulses and echoes are smooth at the
// sampling rates of this instrument and take a small share of the wave, so they hardly move the
// median; a slow drift does not move it at all. 0 for n < 3.
double stepNoiseDeviation(const double* x, int n);

// Butterworth high pass (order 2) run forward and then backward over x in place: no delay, so
// onsets stay where they are. Returns an AnalysisStatus; x is untouched on failure.
int zeroPhaseHighPass(double* x, int n, double fs, double cutoff);
// The same as a low pass.
int zeroPhaseLowPass(double* x, int n, double fs, double cutoff);

// out[k - from] = sum_j x[k + j] h[j] for k in [from, to); terms past either end of x count 0.
void slidingCorrelation(const double* x, int n, const double* h, int m, int from, int to, double* out);

// Where the parabola through (−1, ym), (0, y0), (1, yp) peaks, as an offset in [−0.5, 0.5].
double parabolicPeakOffset(double ym, double y0, double yp);

// The fractional index where x first rises through level, searching from `from` up to `to`
// (linear interpolation between the two samples around it); −1 when it does not.
double risingCrossing(const double* x, int from, int to, double level);
// The fractional index where x, walked back from `from` down to `to`, last was below level; −1
// when it never drops below it.
double crossingBefore(const double* x, int from, int to, double level);

// A slowly wandering baseline under sparse pulses: the median of the `window` samples around every
// half window, joined by straight lines. Pulses that take less than half a window do not move it.
void movingMedianBaseline(const double* x, int n, int window, double* out);

// Moving average of width w (odd, at least 1) of x into out, the ends averaged over what exists.
void movingAverage(const double* x, int n, int w, double* out); // out must not be x

} // namespace analysis
