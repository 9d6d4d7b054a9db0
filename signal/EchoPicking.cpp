// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/EchoPicking.h"

#include "signal/AnalysisStatus.h"
#include "signal/ButterworthFilter.h"

#include <algorithm>
#include <cmath>

namespace analysis {

// Offers numeric helpers for locating echoes in a wave: noise estimate, zero-phase filters,
// correlation, sub-sample peak and level crossings, baseline and smoothing. The noise estimate and
// the baseline both rest on this median, which reorders its input, so they hand it scratch copies.
// nth_element leaves nothing larger before the middle, so for an even count the lower middle value
// is the maximum of that part: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double medianInPlace(double* v, int n)
{
    if (n < 1)
        return 0.0;
    const int mid = n / 2;
    std::nth_element(v, v + mid, v + n);
    const double hi = v[mid];
    if (n % 2)
        return hi;
    const double lo = *std::max_element(v, v + mid);
    return 0.5 * (lo + hi);
}

// Takes the median absolute deviation of the sample-to-sample steps, so a few steep echoes hardly
// affect it. The factor 1.4826 turns it into a standard deviation for Gaussian noise, and sqrt(2)
// is removed because a step holds the noise of two samples.
double stepNoiseDeviation(const double* x, int n)
{
    if (n < 3)
        return 0.0;
    // About a thousand steps, spread over the whole wave, are plenty for the median.
    const int stride = std::max(1, (n - 1) / 1024);
    std::vector<double> d;
    d.reserve(size_t((n - 1) / stride + 1));
    for (int i = 0; i + 1 < n; i += stride)
        d.push_back(x[i + 1] - x[i]);
    std::vector<double> work = d;
    const double m = medianInPlace(work.data(), int(work.size()));
    for (double& v : d)
        v = std::abs(v - m);
    return 1.4826 * medianInPlace(d.data(), int(d.size())) / std::sqrt(2.0);
}

namespace {

// Filters forwards, then backwards over the reversed array, so the phase shifts of the two runs
// cancel. The magnitude response applies twice: -3 dB at the cut-off becomes -6 dB. A failed
// design leaves x as it was.
int zeroPhase(FilterKind kind, double* x, int n, double fs, double cutoff)
{
    if (n < 1)
        return kAnalysisBadCount;
    std::vector<Biquad> sections;
    const int status = designButterworth(kind, 2, fs, cutoff, 0.0, sections);
    if (status != kAnalysisOk)
        return status;
    runSections(sections, x, n, x);
    std::reverse(x, x + n);
    runSections(sections, x, n, x);
    std::reverse(x, x + n);
    return kAnalysisOk;
}

} // namespace

int zeroPhaseHighPass(double* x, int n, double fs, double cutoff)
{
    return zeroPhase(FilterKind::HighPass, x, n, fs, cutoff);
}

int zeroPhaseLowPass(double* x, int n, double fs, double cutoff)
{
    return zeroPhase(FilterKind::LowPass, x, n, fs, cutoff);
}

void slidingCorrelation(const double* x, int n, const double* h, int m, int from, int to, double* out)
{
    for (int k = from; k < to; ++k) {
        // Samples of x outside 0 to n - 1 count as zero, so k may be negative. With n = 10 and m =
        // 4, k = -1 uses j = 1 to 3 and k = 8 uses j = 0 to 1.
        const int j0 = std::max(0, -k);
        const int j1 = std::min(m, n - k);
        double s = 0.0;
        for (int j = j0; j < j1; ++j)
            s += x[k + j] * h[j];
        out[k - from] = s;
    }
}

// Fits a parabola through three neighbouring values and returns its vertex relative to the middle
// one: 1, 3, 2 gives 0.5 * (-1) / (-3), about 0.17 towards the later sample. The clamp holds the
// result within half a sample.
double parabolicPeakOffset(double ym, double y0, double yp)
{
    const double den = ym - 2.0 * y0 + yp;
    // Three values on a straight line have no vertex; the negated test also catches NaN.
    if (!(std::abs(den) > 0.0))
        return 0.0;
    return std::clamp(0.5 * (ym - yp) / den, -0.5, 0.5);
}

double risingCrossing(const double* x, int from, int to, double level)
{
    // Starts at 1 because each step reads x[i - 1]; to is included and must be a valid index.
    for (int i = std::max(from, 1); i <= to; ++i) {
        // The strict comparison on one side keeps the divisor above zero. Values 1 and 3 with
        // level 2.5 give i - 1 + 0.75.
        if (x[i] >= level && x[i - 1] < level)
            return double(i - 1) + (level - x[i - 1]) / (x[i] - x[i - 1]);
    }
    return -1.0;
}

// Searches backwards, so it returns the rising crossing nearest to from. The last pair looked at
// is to and to + 1.
double crossingBefore(const double* x, int from, int to, double level)
{
    for (int i = from; i > to && i > 0; --i) {
        if (x[i - 1] < level && x[i] >= level)
            return double(i - 1) + (level - x[i - 1]) / (x[i] - x[i - 1]);
    }
    return -1.0;
}

void movingMedianBaseline(const double* x, int n, int window, double* out)
{
    if (n < 1)
        return;
    window = std::clamp(window, 1, n);
    const int step = std::max(1, window / 2);
    // Each window's median from about 64 of its samples.
    const int stride = std::max(1, window / 64);
    std::vector<double> work(size_t(window / stride) + 2);
    std::vector<int> at;
    std::vector<double> level;
    for (int g = 0;; g += step) {
        // The last centre is pulled onto the final sample: n = 10 and window = 4 give centres 0,
        // 2, 4, 6, 8, 9.
        const int c = std::min(g, n - 1);
        const int lo = std::max(0, c - window / 2), hi = std::min(n, lo + window);
        // Near the end the window is moved back rather than shortened, so it still covers the full
        // window length.
        const int from = std::max(0, hi - window);
        int count = 0;
        for (int i = from; i < hi; i += stride)
            work[size_t(count++)] = x[i];
        at.push_back(c);
        level.push_back(medianInPlace(work.data(), count));
        if (c == n - 1)
            break;
    }
    size_t k = 0;
    for (int i = 0; i < n; ++i) {
        while (k + 1 < at.size() && at[k + 1] <= i)
            ++k;
        // At the last centre there is nothing to interpolate towards, so its level is used as it
        // is.
        if (k + 1 >= at.size() || at[k + 1] == at[k]) {
            out[i] = level[k];
            continue;
        }
        const double t = double(i - at[k]) / double(at[k + 1] - at[k]);
        out[i] = level[k] + t * (level[k + 1] - level[k]);
    }
}

void movingAverage(const double* x, int n, int w, double* out)
{
    // The window is 2 h + 1 samples, so w = 4 averages five. It shrinks at both ends, and the sum
    // is divided by the actual count.
    const int h = std::max(0, w / 2);
    double s = 0.0;
    int lo = 0, hi = 0; // the window is [lo, hi)
    for (int i = 0; i < n; ++i) {
        const int wantLo = std::max(0, i - h), wantHi = std::min(n, i + h + 1);
        while (hi < wantHi)
            s += x[hi++];
        // Samples are read again here when they leave the window, so out must not be x.
        while (lo < wantLo)
            s -= x[lo++];
        out[i] = s / double(hi - lo);
    }
}

} // namespace analysis
