// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace analysis {

// Single-sided power spectrum of n real values x sampled every dt seconds (FFTW, real-to-complex).
// With X[k] = sum_j x[j] exp(-2 pi i j k / n), the output is, in squared input units:
//   out[0] = |X[0]|^2 / n^2                       (DC)
//   out[k] = 2 |X[k]|^2 / n^2    for 0 < k < n/2  (positive and negative frequency folded)
// and floor(n / 2) values are written (for n = 1 the single DC value). A sine of amplitude A on a
// bin thus reads A^2 / 2, its mean square. The Nyquist bin of an even n is not written: nobody
// looks past n/2 - 1. *df, when not null, receives the frequency step 1 / (n dt).
// out may be x (the input is copied first). Returns an AnalysisStatus (0 for success; on failure out is
// untouched).
//
// Plans are made once per length (FFTW_ESTIMATE, no timing runs that would stall a repaint) and kept
// with their own aligned buffers; a small cache holds the lengths used last. The cache and the FFTW
// planner are guarded by one mutex, so calls from several threads are safe (they run one at a time).
// Nothing else in the program may call the FFTW planner without that lock (nothing does).
int powerSpectrum(const double* x, int n, double dt, double* out, double* df);

// Drops every cached plan (tests; the process exit needs no call).
void clearSpectrumPlans();
// Number of cached plans (tests check that a repeated length makes no new plan).
int spectrumPlanCount();

} // namespace analysis
