// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace analysis {

constexpr int kMaxFilterOrder = 32;

// One second-order section, a0 = 1: y[i] = b0 x[i] + b1 x[i-1] + b2 x[i-2] - a1 y[i-1] - a2 y[i-2].
// A first-order section has b2 = a2 = 0.
struct Biquad {
    double b0, b1, b2, a1, a2;
};

enum class FilterKind { LowPass, HighPass, BandPass, BandStop };

// Digital Butterworth filter of the given order for sampling frequency fs (Hz): the analog
// prototype's poles, moved to the cut-off(s) (low-pass to band-pass / band-stop for the band
// kinds), then the bilinear transform with the cut-offs pre-warped (w = 2 fs tan(pi f / fs)), so the
// digital response is exactly -3 dB at each cut-off. The result is a cascade of second-order
// sections (order sections for the band kinds, ceil(order / 2) for the others), the overall gain
// in the first. low is the cut-off of LowPass and HighPass; high is used by the band kinds only.
// Returns an AnalysisStatus; on failure sections is left empty.
int designButterworth(
    FilterKind kind, int order, double fs, double low, double high, std::vector<Biquad>& sections);

// Runs the cascade over n values from rest (zero initial state), transposed direct form II in each
// section. out may be x itself.
void runSections(const std::vector<Biquad>& sections, const double* x, int n, double* out);

// Design and run in one call, in the argument order the analysis routines use. Each returns an
// AnalysisStatus; on failure out is untouched.
int butterworthHighPass(const double* x, int n, double fs, double cutoff, int order, double* out);
int butterworthLowPass(const double* x, int n, double fs, double cutoff, int order, double* out);
int butterworthBandPass(const double* x, int n, double fs, double low, double high, int order, double* out);
int butterworthBandStop(const double* x, int n, double fs, double low, double high, int order, double* out);

} // namespace analysis
