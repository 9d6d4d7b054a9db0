// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace analysis {

// Derivative and running integral over time of n values x sampled every dt seconds. The two
// boundary values stand for the sample before the first (x[-1] = first) and the one after the
// last (x[n] = last); the analysis page passes x[0] and x[n - 1].
//
//   derivative:       out[i] = (x[i + 1] - x[i - 1]) / (2 dt)               (central difference)
//   running integral: out[i] = sum_{j=0..i} (x[j - 1] + 4 x[j] + x[j + 1]) dt / 6
//                     (Simpson's rule on each sample's neighbourhood, summed from the start)
//
// out may be x itself. Both return an AnalysisStatus (0 for success; on failure out is untouched).
int derivative(const double* x, int n, double dt, double first, double last, double* out);
int runningIntegral(const double* x, int n, double dt, double first, double last, double* out);

} // namespace analysis
