// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/ReflectionExtraction.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

double g_dRawCopy[kMaxSamples];
int g_nRawCount = 0;
double g_dWork[kMaxSamples];
double g_dReflectTrace[kReflectTraces][kMaxSamples];

namespace {

// The ratio at index i when every index is inside x (lag >= 1, i < count - lag - 1), with
// a = x + lag - 1: a[i] = P[i], a[i + 1] = P[i + 1] = Q[i], a[i + 2] = Q[i + 1]. The sparse search
// below evaluates the very same expression, so that both give the same bits.
inline double innerRatio(const double* a, const double* x, int i)
{
    const double num = a[i] * x[i + 1] - a[i + 1] * x[i];
    const double den = a[i + 1] * x[i + 1] - a[i + 2] * x[i];
    return den != 0.0 ? num / den : 0.0;
}

// The general form, for lag 0 and the last index: the shifted copies P[i] = x[i + lag - 1] and
// Q[i] = x[i + lag] for i < len, P[len] = Q[len] = 0, read straight from x instead of being
// copied: no local arrays, nothing allocated.
inline double edgeRatio(int lag, int count, const double* x, int i)
{
    const int len = count - lag;
    auto xs = [&](int j) { return j >= 0 && j < count ? x[j] : 0.0; };
    auto P = [&](int j) { return j < len ? xs(j + lag - 1) : 0.0; };
    auto Q = [&](int j) { return j < len ? xs(j + lag) : 0.0; };
    const double xi = x[i];
    const double xn = xs(i + 1);
    const double num = P(i) * xn - P(i + 1) * xi;
    const double den = Q(i) * xn - Q(i + 1) * xi;
    return den != 0.0 ? num / den : 0.0;
}

} // namespace

void reflectionRatio(int lag, int count, const double* x, double* out)
{
    count = std::clamp(count, 0, kMaxSamples);
    std::fill(out, out + count, 0.0);
    const int len = count - lag;
    if (lag < 0 || len <= 0)
        return;

    // All indexes are inside x for i < len - 1 when lag >= 1: that loop runs without the edge
    // checks (this is the whole cost of a step, and the lag search may take m steps). Lag 0 and
    // the last i take the general form.
    int i = 0;
    if (lag >= 1) {
        const double* a = x + lag - 1;
        for (; i < len - 1; ++i)
            out[i] = innerRatio(a, x, i);
    }
    for (; i < len; ++i)
        out[i] = edgeRatio(lag, count, x, i);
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

namespace {

// The lag search on waves with long flat stretches (a zero-filled, clipped or flat record), where
// the plain search costs m steps of O(m) for nothing. The ratio's denominator
// x[i + L] x[i + 1] - x[i + L + 1] x[i] is exactly 0 (so the ratio is 0) wherever x[i] = x[i + 1] = 0,
// and wherever x[i] = x[i + 1] and x[i + L] = x[i + L + 1]: the two products are then the same
// product of the same two numbers. So at lag L only the indexes i with x[i] != x[i + 1], the i
// with x[i + L] != x[i + L + 1] and a non-zero flat pair at i, and the last one can be non-zero;
// whether a step is usable follows from those alone, added up in the order the plain step adds
// them (adding +0.0 changes no sum that is not -0.0, and these sums never are), so the search
// stops at the same lag. The products must stay finite for this (inf - inf is not 0), hence the
// bound on the values; beyond it, or when the wave has few flat pairs, the plain search runs.
class SparseLagSearch {
public:
    SparseLagSearch(const double* x, int m, int onset)
        : m_x(x)
        , m_m(m)
        , m_nFrom(std::max(onset, 0))
        , m_nKeepEnd(std::min(m, kReflectKeep))
    {
        constexpr double kFiniteProducts = 1e150;
        m_bUsable = m >= 2;
        m_nNonFlat = 0;
        m_flatKind.assign(size_t(std::max(m, 0)), kLive);
        m_nonFlat.assign(size_t(std::max(m, 0)), 0);
        for (int i = 0; m_bUsable && i + 1 < m; ++i) {
            const double a = x[i], b = x[i + 1];
            if (!(std::fabs(a) <= kFiniteProducts)) { // NaN too
                m_bUsable = false;
                break;
            }
            const bool flat = a == b;
            m_flatKind[size_t(i)] = flat ? (a == 0.0 ? kZeroPair : kFlatPair) : kLive;
            if (!flat)
                m_nonFlat[size_t(m_nNonFlat++)] = i;
        }
        if (m_bUsable && !(std::fabs(x[m - 1]) <= kFiniteProducts))
            m_bUsable = false;
        // With many live pairs the sparse walk costs more than the plain step.
        if (m_nNonFlat > m / 8)
            m_bUsable = false;
    }

    bool usable() const { return m_bUsable; }

    // Whether the plain step at this lag (1 <= lag < m) gives a usable trace.
    bool hasPeak(int lag) const
    {
        const int len = m_m - lag;
        const double* x = m_x;
        const double* a = x + lag - 1;
        const int len4 = len - len % 4;
        double s4[4] = {0.0, 0.0, 0.0, 0.0};
        // The window [from, keepEnd) of the kept trace: the largest magnitude of its values, and
        // how many of its indexes at or past the lag were computed (the rest are 0 - mean there).
        double winMax = 0.0;
        int winLiveFromLag = 0;
        auto take = [&](int i, double v) {
            s4[i < len4 ? i % 4 : 0] += v;
            if (i >= m_nFrom && i < m_nKeepEnd) {
                s_winValue[s_nWin] = v;
                s_winIndex[s_nWin++] = i;
            }
        };
        s_nWin = 0;
        // Merge, in index order, the live pairs below len - 1 and the flat pairs whose partner at
        // i + lag is live.
        int p = 0; // into s_nonFlat as i
        int q = 0; // into s_nonFlat as i + lag
        while (q < m_nNonFlat && m_nonFlat[q] < lag)
            ++q;
        for (;;) {
            const int ip = p < m_nNonFlat && m_nonFlat[p] < len - 1 ? m_nonFlat[p] : INT32_MAX;
            int iq = INT32_MAX;
            while (q < m_nNonFlat) {
                const int i = m_nonFlat[q] - lag;
                if (i >= len - 1)
                    break;
                if (m_flatKind[i] == kFlatPair) {
                    iq = i;
                    break;
                }
                ++q; // a live pair (taken from the other list) or a zero pair (ratio 0)
            }
            if (ip == INT32_MAX && iq == INT32_MAX)
                break;
            const int i = std::min(ip, iq);
            if (ip == i)
                ++p;
            if (iq == i)
                ++q;
            take(i, innerRatio(a, x, i));
        }
        take(len - 1, edgeRatio(lag, m_m, x, len - 1));

        const double sum = (s4[0] + s4[1]) + (s4[2] + s4[3]);
        const double mean = sum / double(len);
        for (int w = 0; w < s_nWin; ++w) {
            const int i = s_winIndex[w];
            double v = s_winValue[w];
            if (i >= lag) {
                v -= mean;
                ++winLiveFromLag;
            }
            const double mag = std::fabs(v);
            if (mag > winMax)
                winMax = mag;
        }
        const int winFromLag = std::max(0, m_nKeepEnd - std::max(m_nFrom, lag));
        if (winFromLag > winLiveFromLag) {
            const double mag = std::fabs(0.0 - mean);
            if (mag > winMax)
                winMax = mag;
        }
        // shapeTrace's cap is a quarter of that magnitude; it gives a peak from 1 up.
        return winMax * 0.25 >= 1.0;
    }

private:
    enum : unsigned char { kLive, kFlatPair, kZeroPair };
    std::vector<unsigned char> m_flatKind;
    std::vector<int> m_nonFlat;
    // Scratch of one hasPeak call.
    static double s_winValue[2 * kReflectKeep + 2];
    static int s_winIndex[2 * kReflectKeep + 2];
    static int s_nWin;

    const double* m_x;
    int m_m;
    int m_nFrom;
    int m_nKeepEnd;
    int m_nNonFlat = 0;
    bool m_bUsable = false;
};

double SparseLagSearch::s_winValue[2 * kReflectKeep + 2];
int SparseLagSearch::s_winIndex[2 * kReflectKeep + 2];
int SparseLagSearch::s_nWin = 0;

} // namespace

// The search's state between slices: its own copy of the input, the onset, the sparse test and
// the lag reached. The module buffers are only scratch between slices (another search may use
// them meanwhile); the result is computed into them at the end.
struct ReflectionSearch::State {
    std::vector<double> x;
    int m = 0;
    int k = -1;
    int lag = 0;
    bool done = false;
    std::unique_ptr<SparseLagSearch> sparse;

    int step(int at)
    {
        reflectionRatio(at, m, x.data(), g_dWork);
        return shapeTrace(m, k);
    }
};

ReflectionSearch::ReflectionSearch(const double* x, int m, int startLag)
    : d(std::make_unique<State>())
{
    d->m = std::clamp(m, 0, kMaxSamples);
    d->x.assign(x, x + d->m);
    d->x.resize(size_t(kMaxSamples), 0.0); // the ratio never reads past m, but keep the buffer whole
    // The raw copy and so the onset are the same at every lag: take them once.
    copyRaw(d->m, d->x.data());
    d->k = findOnset();
    d->lag = startLag;
    d->sparse = std::make_unique<SparseLagSearch>(d->x.data(), d->m, d->k);
}

ReflectionSearch::~ReflectionSearch() = default;

bool ReflectionSearch::done() const
{
    return d->done;
}

int ReflectionSearch::foundLag() const
{
    return d->lag;
}

bool ReflectionSearch::run(double budgetMs)
{
    if (d->done)
        return true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const int m = d->m;
    const bool sparse = d->sparse->usable();
    // The clock is read every few lags; a slice always gets at least that far.
    for (int n = 1;; ++n) {
        const int lag = d->lag;
        bool found;
        if (sparse) {
            // Lag 0 (and a negative one) takes the plain step; from lag 1 on the sparse test
            // decides.
            found = lag >= m || (lag < 1 ? d->step(lag) != 0 : d->sparse->hasPeak(lag));
        } else {
            found = d->step(lag) != 0 || lag >= m;
        }
        if (found)
            break;
        ++d->lag;
        if (n % 8 == 0 && std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
            return false;
    }
    // The lag found, in full, and the next two, as the plain search leaves them.
    copyRaw(m, d->x.data());
    int lag = d->lag;
    d->step(lag);
    for (auto& trace : g_dReflectTrace) {
        std::memcpy(trace, g_dWork, sizeof(double) * size_t(m));
        ++lag;
        d->step(lag);
    }
    d->done = true;
    return true;
}

int extractReflection(const double* x, int m, int startLag)
{
    ReflectionSearch search(x, m, startLag);
    search.run(std::numeric_limits<double>::infinity());
    return search.foundLag();
}

int extractReflection(const double* x, int startLag)
{
    return extractReflection(x, SignalParams::fromStore().visibleCount(), startLag);
}
