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

    // All indexes are inside x for i < len - 1 when lag >= 1: that loop runs without the edge
    // checks (this is the whole cost of a step, and the lag search may take m steps). Lag 0 and
    // the last i take the general form.
    int i = 0;
    if (lag >= 1) {
        const double* a = x + lag - 1; // a[i] = P[i], a[i + 1] = P[i + 1] = Q[i], a[i + 2] = Q[i + 1]
        for (; i < len - 1; ++i) {
            const double num = a[i] * x[i + 1] - a[i + 1] * x[i];
            const double den = a[i + 1] * x[i + 1] - a[i + 2] * x[i];
            out[i] = den != 0.0 ? num / den : 0.0;
        }
    }
    for (; i < len; ++i) {
        const double xi = x[i];
        const double xn = xs(i + 1);
        const double num = P(i) * xn - P(i + 1) * xi;
        const double den = Q(i) * xn - Q(i + 1) * xi;
        out[i] = den != 0.0 ? num / den : 0.0;
    }
    // Four running sums side by side: one chain of additions would be the slowest part of a step.
    double s4[4] = {0.0, 0.0, 0.0, 0.0};
    int j = 0;
    for (; j + 4 <= len; j += 4)
        for (int t = 0; t < 4; ++t)
            s4[t] += out[j + t];
    for (; j < len; ++j)
        s4[0] += out[j];
    const double sum = (s4[0] + s4[1]) + (s4[2] + s4[3]);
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
