// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/Calculus.h"

#include "signal/AnalysisStatus.h"

#include <cmath>

namespace analysis {

namespace {
// Differentiates and integrates a sampled signal in a single pass. Both routines check their
// arguments here before writing, then slide over the previous, current and next sample. The
// negated comparison also turns away a NaN dt.
int checkArguments(int n, double dt)
{
    if (n < 1)
        return kAnalysisBadCount;
    if (!(dt > 0.0) || !std::isfinite(dt))
        return kAnalysisBadSampling;
    return kAnalysisOk;
}
} // namespace

int derivative(const double* x, int n, double dt, double first, double last, double* out)
{
    if (const int rc = checkArguments(n, dt))
        return rc;
    const double k = 1.0 / (2.0 * dt);
    // Walk with the previous input kept aside so that out may be x.
    double prev = first;
    for (int i = 0; i < n; ++i) {
        const double cur = x[i];
        // For n = 1 both neighbours are the boundary values, so the result is (last - first) / (2
        // dt).
        const double next = i + 1 < n ? x[i + 1] : last;
        out[i] = (next - prev) * k;
        prev = cur;
    }
    return kAnalysisOk;
}

int runningIntegral(const double* x, int n, double dt, double first, double last, double* out)
{
    if (const int rc = checkArguments(n, dt))
        return rc;
    const double k = dt / 6.0;
    double prev = first;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double cur = x[i];
        const double next = i + 1 < n ? x[i + 1] : last;
        // The weights add up to 6, so a constant 1 adds exactly dt per sample: dt, 2 dt, 3 dt.
        sum += (prev + 4.0 * cur + next) * k;
        out[i] = sum;
        prev = cur;
    }
    return kAnalysisOk;
}

} // namespace analysis
