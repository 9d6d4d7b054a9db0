// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/ReflectionExtraction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

double g_dRawCopy[kMaxSamples];
int g_nRawCount = 0;
double g_dWork[kMaxSamples];
double g_dReflectTrace[kReflectTraces][kMaxSamples];

void reflectionRatio(int lag, int count, const double* x, double* out)
{
    count = std::clamp(count, 0, kMaxSamples);
    std::fill(out, out + count, 0.0);
    const int len = count - lag;
    if (lag < 0 || len <= 0)
        return;

    // The shifted copies P[i] = x[i + lag - 1] and Q[i] = x[i + lag] for i < len, P[len] = Q[len] = 0,
    // read straight from x instead of being copied: no local arrays, nothing allocated.
    auto xs = [&](int j) { return j >= 0 && j < count ? x[j] : 0.0; };
    auto P = [&](int i) { return i < len ? xs(i + lag - 1) : 0.0; };
    auto Q = [&](int i) { return i < len ? xs(i + lag) : 0.0; };

    double sum = 0.0;
    for (int i = 0; i < len; ++i) {
        const double xi = x[i];
        const double xn = xs(i + 1);
        const double num = P(i) * xn - P(i + 1) * xi;
        const double den = Q(i) * xn - Q(i + 1) * xi;
        const double r = den != 0.0 ? num / den : 0.0;
        out[i] = r;
        sum += r;
    }
    const double mean = sum / double(len);
    for (int i = lag; i < count; ++i)
        out[i] -= mean;
}

int findOnset()
{
    const int count = std::clamp(g_nRawCount, 0, kMaxSamples);
    const double* v = g_dRawCopy;
    if (count < 1)
        return -1;
    double peak = 0.0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(v[i]));
    const double thr = 0.1 * peak;
    int i0 = 0;
    while (i0 < count && !(std::fabs(v[i0]) >= thr))
        ++i0;
    int k = i0 - 1;
    while (k > 0) {
        const double p = v[k], q = v[k + 1], r = v[k - 1];
        if (p <= 0.0 && q < 0.0)
            --k;
        else if (p <= 0.0)
            break;
        else if (p < q && p - r < 5.0)
            break;
        else
            --k;
    }
    return k;
}

namespace {

// Steps 2 to 7 of a step, on the ratio already in g_dWork and the onset k.
int shapeTrace(int count, int k)
{
    const int keepEnd = std::min(count, kReflectKeep);
    const int from = std::max(k, 0);
    if (k > 0)
        std::fill(g_dWork, g_dWork + std::min(k, count), 0.0);
    if (count > kReflectKeep)
        std::fill(g_dWork + kReflectKeep, g_dWork + count, 0.0);

    // Only [from, keepEnd) can be non-zero now, but 0 takes part in the extremes anyway.
    double lo = 0.0, hi = 0.0;
    for (int i = from; i < keepEnd; ++i) {
        lo = std::min(lo, g_dWork[i]);
        hi = std::max(hi, g_dWork[i]);
    }
    double cap = std::max(std::fabs(lo), std::fabs(hi)) * 0.25;
    for (int i = from; i < keepEnd; ++i)
        g_dWork[i] = std::clamp(g_dWork[i], -cap, cap);
    double scale = 0.0;
    if (cap > 1.0) {
        scale = 100.0 / cap;
        cap = 100.0;
    }
    for (int i = from; i < keepEnd; ++i)
        g_dWork[i] *= scale;
    if (k >= 0)
        g_dWork[k] = cap;
    return int(std::floor(cap));
}

void copyRaw(int count, const double* x)
{
    std::memcpy(g_dRawCopy, x, sizeof(double) * size_t(count));
    g_nRawCount = count;
}

} // namespace

int extractReflectionStep(int lag, int count, const double* x)
{
    count = std::clamp(count, 0, kMaxSamples);
    copyRaw(count, x);
    reflectionRatio(lag, count, x, g_dWork);
    return shapeTrace(count, findOnset());
}

int extractReflection(const double* x, int m, int startLag)
{
    m = std::clamp(m, 0, kMaxSamples);
    // The raw copy and so the onset are the same at every lag: take them once. What each step
    // leaves in the buffers is the same as with extractReflectionStep.
    copyRaw(m, x);
    const int k = findOnset();
    auto step = [&](int lag) {
        reflectionRatio(lag, m, x, g_dWork);
        return shapeTrace(m, k);
    };

    int lag = startLag;
    while (step(lag) == 0 && lag < m)
        ++lag;
    const int found = lag;
    for (auto& trace : g_dReflectTrace) {
        std::memcpy(trace, g_dWork, sizeof(double) * size_t(m));
        ++lag;
        step(lag);
    }
    return found;
}

int extractReflection(const double* x, int startLag)
{
    return extractReflection(x, SignalParams::fromStore().visibleCount(), startLag);
}
