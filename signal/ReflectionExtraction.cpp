// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/ReflectionExtraction.h"

#include "signal/ReflectionKernels.h"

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

// Whether a value of the kept window gives a usable trace: shapeTrace's cap is a quarter of the
// largest magnitude there (NaN takes no part in it), and it gives a peak from 1 up.
inline bool givesPeak(double v)
{
    return std::fabs(v) * 0.25 >= 1.0;
}

// The lag test on waves with long flat stretches (a zero-filled, clipped or flat record), where
// the plain search costs m steps of O(m) for nothing. The ratio's denominator
// x[i + L] x[i + 1] - x[i + L + 1] x[i] is exactly 0 (so the ratio is 0) wherever x[i] = x[i + 1] = 0,
// and wherever x[i] = x[i + 1] and x[i + L] = x[i + L + 1]: the two products are then the same
// product of the same two numbers. So at lag L only the indexes i with x[i] != x[i + 1], the i
// with x[i + L] != x[i + L + 1] and a non-zero flat pair at i, and the last one can be non-zero;
// whether a step is usable follows from those alone, added up in the order the plain step adds
// them (adding +0.0 changes no sum that is not -0.0, and these sums never are), so the search
// stops at the same lag. From lag keepEnd on, as for DenseLagTest below, only the window's own
// values decide. The products must stay finite for this (inf - inf is not 0), hence the bound on
// the values; beyond it, or when the wave has few flat pairs, DenseLagTest or the plain step runs.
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
        // With more live pairs than this, DenseLagTest's vector loops over every index are
        // quicker than this walk over the live ones (about 30 times the cost per index).
        if (m_nNonFlat > m / 32)
            m_bUsable = false;
    }

    bool usable() const { return m_bUsable; }

    // Whether the plain step at this lag (1 <= lag < m) gives a usable trace.
    bool hasPeak(int lag) const { return lag >= m_nKeepEnd ? windowPeak(lag) : meanPeak(lag); }

private:
    // From keepEnd on the mean takes no part: the window's live pairs, its flat pairs whose
    // partner at i + lag is live, and the edge index decide.
    bool windowPeak(int lag) const
    {
        const int len = m_m - lag;
        const double* x = m_x;
        const double* a = x + lag - 1;
        const int end = std::min(m_nKeepEnd, len - 1);
        const int* live = m_nonFlat.data();
        const int* liveEnd = live + m_nNonFlat;
        for (const int* p = std::lower_bound(live, liveEnd, m_nFrom); p < liveEnd && *p < end; ++p)
            if (givesPeak(innerRatio(a, x, *p)))
                return true;
        for (const int* q = std::lower_bound(live, liveEnd, m_nFrom + lag); q < liveEnd && *q - lag < end;
             ++q) {
            const int i = *q - lag;
            if (m_flatKind[size_t(i)] == kFlatPair && givesPeak(innerRatio(a, x, i)))
                return true;
        }
        const int last = len - 1;
        return last >= m_nFrom && last < m_nKeepEnd && givesPeak(edgeRatio(lag, m_m, x, last));
    }

    bool meanPeak(int lag) const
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
        return givesPeak(winMax);
    }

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

// The lag test for waves without long flat stretches: the first lag at which the plain step gives
// a usable trace, found with less work than the steps, to the same lag.
//
// Only the kept window [from, keepEnd) of the trace decides, and the mean of the whole ratio
// enters it only from index lag on. So from lag keepEnd (900 at most) on, the window's own ratios
// decide: at most 900 values per lag however long the wave, and most of them are told to be
// below the threshold by comparing |num| with |den|, without the division; from the first that is
// not, the rest are divided as the plain step divides them.
//
// Below keepEnd the mean counts, but only through whether it lies within 4 of every value of the
// window that takes it. The window is computed exactly; if every other ratio lies in a band
// around the value that would put the mean in the middle of that range (again told by comparing
// |num - center den| with |den|), or is one of a few outliers added up one by one, the mean lies
// in an interval that rounding cannot leave, and where that interval decides, no sum is needed.
// Where it does not (many outliers, values that are not finite, a mean too close to call), the
// whole ratio is computed and added up in the plain step's order.
//
// So the search is at most keepEnd lags of O(m) and m lags of O(keepEnd): linear in m, where the
// plain search grows as m^2. The comparisons run in the vector kernels of ReflectionKernels, for
// kLagGroup lags in one pass where the indexes allow.
class DenseLagTest {
public:
    DenseLagTest(const double* x, int m, int onset)
        : m_x(x)
        , m_m(m)
        , m_nFrom(std::max(onset, 0))
        , m_nKeepEnd(std::min(m, kReflectKeep))
        , m_row(size_t(std::max(m, 0)), 0.0)
    {
        // |num| and |den| are compared as computed: the products must be finite (inf - inf is
        // not a number), and beyond that bound the plain step runs.
        constexpr double kFiniteProducts = 1e150;
        m_bUsable = m >= 2;
        for (int i = 0; m_bUsable && i < m; ++i)
            m_bUsable = std::fabs(x[i]) <= kFiniteProducts; // NaN too
    }

    bool usable() const { return m_bUsable; }

    // The first lag in [lagBegin, lagEnd) whose step gives a peak, or lagEnd (1 <= lagBegin,
    // lagEnd <= m).
    int firstPeak(int lagBegin, int lagEnd)
    {
        if (m_nFrom >= m_nKeepEnd)
            return lagEnd; // nothing is kept: no lag gives a peak
        int lag = lagBegin;
        while (lag < lagEnd) {
            // A group stays on one side of keepEnd; it tells how far it got.
            const Outcome o = lag < m_nKeepEnd ? meanGroup(lag, std::min(lagEnd, m_nKeepEnd) - lag)
                                               : windowGroup(lag, std::min(lagEnd - lag, kGroup));
            if (o.found)
                return o.lag;
            lag = o.lag;
        }
        return lagEnd;
    }

private:
    static constexpr int kGroup = reflectkernels::kLagGroup;
    // |num| below 3.99 |den|: the quotient stays below 4 whatever its rounding (a den of 0 gives 0).
    static constexpr reflectkernels::Band kSurelyBelow{0.0, 3.99};
    // Ratios outside a mean case's band that are added up one by one before the whole ratio is
    // computed instead.
    static constexpr int kMaxOutliers = 256;

    // Of a group of lags: the first with a peak, or the lag after the last one looked at.
    struct Outcome {
        bool found;
        int lag;
    };

    // insideUntil for the lags lag0 .. lag0 + n - 1: in one pass where every index is inside the
    // wave for a whole group of lags, one lag at a time where not.
    void insideUntil(int lag0, int n, int begin, int end, const reflectkernels::Band* band, int* until) const
    {
        using reflectkernels::Band;
        const double* x = m_x;
        if (n >= kGroup / 2 && end <= m_m - lag0 - kGroup) {
            Band b[kGroup];
            int u[kGroup];
            for (int k = 0; k < kGroup; ++k)
                b[k] = k < n ? band[k] : Band{0.0, std::numeric_limits<double>::infinity()};
            reflectkernels::insideUntil(x, lag0, begin, end, b, u);
            std::copy(u, u + n, until);
            return;
        }
        for (int k = 0; k < n; ++k)
            until[k] = std::isinf(band[k].halfWidth)
                ? end
                : reflectkernels::firstOutside(x + lag0 + k - 1, x, begin, end, band[k]);
    }

    // From keepEnd on: the window's ratios alone, for n lags from lag0.
    Outcome windowGroup(int lag0, int n)
    {
        const double* x = m_x;
        // The window's inner part [from, groupEnd) is inside the wave for every lag of the group;
        // past it each lag has a few indexes of its own.
        const int groupEnd = std::max(m_nFrom, std::min(m_nKeepEnd, m_m - (lag0 + n - 1) - 1));
        reflectkernels::Band band[kGroup];
        std::fill(band, band + kGroup, kSurelyBelow);
        int until[kGroup];
        insideUntil(lag0, n, m_nFrom, groupEnd, band, until);
        for (int k = 0; k < n; ++k) {
            const int lag = lag0 + k;
            const double* a = x + lag - 1;
            const int last = m_m - lag - 1; // the edge form's index
            const int end = std::min(m_nKeepEnd, last); // the inner form's part of the window
            const int near = until[k] < groupEnd
                ? until[k]
                : reflectkernels::firstOutside(a, x, groupEnd, end, kSurelyBelow);
            if (near < end) {
                const reflectkernels::RatioStats st
                    = reflectkernels::ratiosWithStats(a, x, near, end, m_row.data());
                if (givesPeak(st.lo) || givesPeak(st.hi))
                    return {true, lag};
            }
            if (last >= m_nFrom && last < m_nKeepEnd && givesPeak(edgeRatio(lag, m_m, x, last)))
                return {true, lag};
        }
        return {false, lag0 + n};
    }

    // What the window tells of one lag below keepEnd.
    struct MeanCase {
        enum { Peak, NoPeak, Bounded, Exact } kind;
        reflectkernels::Band band; // Bounded: where the other ratios are taken to lie
        double known, knownAbs, vmin, vmax; // for the mean's interval
        int nOther;
    };

    // The other ratios of a bounded case found outside its band, added up one by one.
    struct Outliers {
        double sum = 0.0;
        double absSum = 0.0;
        int count = 0;
    };

    MeanCase meanCase(int lag)
    {
        using reflectkernels::RatioStats;
        const int len = m_m - lag;
        const double* x = m_x;
        const double* a = x + lag - 1;
        double* row = m_row.data();
        const int last = len - 1; // the edge form's index; the inner form covers [0, last)
        // The window's indexes that have a ratio: [from, winEnd), empty when the ratio ends first.
        const int winEnd = std::max(m_nFrom, std::min(m_nKeepEnd, len));
        const int split = std::clamp(lag, m_nFrom, winEnd); // below it, no mean is subtracted
        const auto stats = [&](int begin, int end) {
            RatioStats st = reflectkernels::ratiosWithStats(a, x, begin, std::min(end, last), row);
            if (begin <= last && last < end) {
                const double e = row[last] = edgeRatio(lag, m_m, x, last);
                st.sum += e;
                st.absSum += std::fabs(e);
                st.lo = std::min(st.lo, e);
                st.hi = std::max(st.hi, e);
            }
            return st;
        };
        MeanCase c{MeanCase::Exact, {0.0, 0.0}, 0.0, 0.0, 0.0, 0.0, 0};
        // The values below the lag keep theirs: one of 4 or more is a peak whatever the mean.
        const RatioStats kept = stats(m_nFrom, split);
        if (split > m_nFrom && (givesPeak(kept.lo) || givesPeak(kept.hi))) {
            c.kind = MeanCase::Peak;
            return c;
        }
        // The values that take the mean (0 past the ratio's end).
        if (std::max(m_nFrom, lag) >= m_nKeepEnd) {
            c.kind = MeanCase::NoPeak;
            return c;
        }
        RatioStats taking = stats(split, winEnd);
        if (winEnd < m_nKeepEnd) {
            taking.lo = std::min(taking.lo, 0.0);
            taking.hi = std::max(taking.hi, 0.0);
        }
        // What is known of the sum: the window and the edge index.
        c.known = kept.sum + taking.sum;
        c.knownAbs = kept.absSum + taking.absSum;
        int nKnown = winEnd - m_nFrom;
        if (last < m_nFrom || last >= winEnd) {
            const double e = edgeRatio(lag, m_m, x, last);
            c.known += e;
            c.knownAbs += std::fabs(e);
            ++nKnown;
        }
        c.nOther = len - nKnown;
        c.vmin = taking.lo;
        c.vmax = taking.hi;
        if (!std::isfinite(c.vmin) || !std::isfinite(c.vmax) || !std::isfinite(c.knownAbs)
            || !std::isfinite(c.known) || c.nOther <= 0)
            return c;
        // The mean must lie within half of mid. If every other ratio lies within band of center,
        // the mean lies within 0.9 half of mid; the rest of half is room for outliers and rounding.
        const double mid = 0.5 * (c.vmin + c.vmax);
        const double half = 4.0 - 0.5 * (c.vmax - c.vmin);
        c.band.center = (len * mid - c.known) / c.nOther;
        c.band.halfWidth = 0.9 * len * half / c.nOther;
        // The band must hold the 0 of a den of 0.
        if (half > 0.0 && std::isfinite(c.band.center) && std::isfinite(c.band.halfWidth)
            && std::fabs(c.band.center) < c.band.halfWidth)
            c.kind = MeanCase::Bounded;
        return c;
    }

    // Adds up the ratios of [begin, end) outside the band of lag; false past kMaxOutliers.
    bool addOutliers(int lag, const reflectkernels::Band& band, int begin, int end, Outliers& o) const
    {
        const double* a = m_x + lag - 1;
        for (int i = reflectkernels::firstOutside(a, m_x, begin, end, band); i < end;
             i = reflectkernels::firstOutside(a, m_x, i + 1, end, band)) {
            if (++o.count > kMaxOutliers)
                return false;
            const double r = innerRatio(a, m_x, i);
            o.sum += r;
            o.absSum += std::fabs(r);
        }
        return true;
    }

    // A bounded case, its other ratios inside its band but for the outliers: whether the mean's
    // interval, with room for every rounding on the way (the band test: a few ulp per ratio; the
    // plain step's sums: len ulp of the absolute sum; the division; the subtraction that makes
    // each value), keeps every value within 4 of it.
    bool certainlyNoPeak(const MeanCase& c, const Outliers& o, int lag) const
    {
        const int len = m_m - lag;
        const double center = c.band.center;
        const double width = c.band.halfWidth * (1.0 + 1e-12) + 1e-12 * std::fabs(center);
        const int nInside = c.nOther - o.count;
        const double base = c.known + o.sum + nInside * center;
        const double spread = nInside * width;
        const double slack = 1e-9 * (c.knownAbs + o.absSum + nInside * (std::fabs(center) + width)) / len;
        const double meanLo = (base - spread) / len - slack;
        const double meanHi = (base + spread) / len + slack;
        const double margin
            = 1e-9 * (1.0 + std::fabs(c.vmin) + std::fabs(c.vmax) + std::fabs(meanLo) + std::fabs(meanHi));
        return c.vmax - meanLo < 4.0 - margin && meanHi - c.vmin < 4.0 - margin;
    }

    // Below keepEnd, up to kGroup of the n lags from lag0: each lag's window first (up to the
    // first that decides alone), then the other ratios of the bounded ones tested together, then
    // each lag in order.
    Outcome meanGroup(int lag0, int n)
    {
        using reflectkernels::Band;
        MeanCase cases[kGroup];
        int count = 0;
        while (count < std::min(n, kGroup)) {
            cases[count] = meanCase(lag0 + count);
            const bool alone = cases[count].kind == MeanCase::Peak || cases[count].kind == MeanCase::Exact;
            ++count;
            if (alone)
                break;
        }
        Band band[kGroup];
        for (int k = 0; k < count; ++k)
            band[k] = cases[k].kind == MeanCase::Bounded ? cases[k].band
                                                         : Band{0.0, std::numeric_limits<double>::infinity()};
        // The other ratios: below the window, and past it up to the edge index of the group's
        // last lag; the few past that are each lag's own.
        const int lastOfGroup = m_m - (lag0 + count - 1) - 1;
        const int lowEnd = std::min(m_nFrom, lastOfGroup);
        const int highBegin = std::max(m_nKeepEnd, m_nFrom);
        const int highEnd = std::max(lastOfGroup, highBegin);
        int untilLow[kGroup], untilHigh[kGroup];
        insideUntil(lag0, count, 0, lowEnd, band, untilLow);
        insideUntil(lag0, count, highBegin, highEnd, band, untilHigh);
        for (int k = 0; k < count; ++k) {
            const int lag = lag0 + k;
            const MeanCase& c = cases[k];
            switch (c.kind) {
            case MeanCase::Peak:
                return {true, lag};
            case MeanCase::NoPeak:
                continue;
            case MeanCase::Bounded: {
                // Past what the group's pass found inside, this lag's ratios one outlier at a time.
                const int last = m_m - lag - 1;
                Outliers o;
                if (addOutliers(lag, c.band, untilLow[k], std::min(m_nFrom, last), o)
                    && addOutliers(lag, c.band, untilHigh[k], last, o) && certainlyNoPeak(c, o, lag))
                    continue;
                break;
            }
            case MeanCase::Exact:
                break;
            }
            if (exactMeanPeak(lag))
                return {true, lag};
        }
        return {false, lag0 + count};
    }

    // The plain step's ratio and mean, in one pass; then the window.
    bool exactMeanPeak(int lag)
    {
        const int len = m_m - lag;
        const double* x = m_x;
        const double* a = x + lag - 1;
        double* row = m_row.data();
        const int len4 = len - len % 4;
        // The kernel takes whole blocks of four inside the inner form (i < len - 1).
        const int blockEnd = std::min(len4, (len - 1) / 4 * 4);
        double s4[4] = {0.0, 0.0, 0.0, 0.0};
        reflectkernels::ratiosAndSums(a, x, blockEnd, row, s4);
        for (int i = blockEnd; i < len; ++i) {
            const double r = i < len - 1 ? innerRatio(a, x, i) : edgeRatio(lag, m_m, x, i);
            row[i] = r;
            s4[i < len4 ? i % 4 : 0] += r;
        }
        const double sum = (s4[0] + s4[1]) + (s4[2] + s4[3]);
        const double mean = sum / double(len);
        for (int i = m_nFrom; i < m_nKeepEnd; ++i) {
            double v = i < len ? row[i] : 0.0;
            if (i >= lag)
                v -= mean;
            if (givesPeak(v))
                return true;
        }
        return false;
    }

    const double* m_x;
    int m_m;
    int m_nFrom;
    int m_nKeepEnd;
    bool m_bUsable = false;
    std::vector<double> m_row; // scratch: the ratio of the lag under test
};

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
    std::unique_ptr<DenseLagTest> dense;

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
    if (!d->sparse->usable()) {
        d->dense = std::make_unique<DenseLagTest>(d->x.data(), d->m, d->k);
        if (!d->dense->usable())
            d->dense.reset();
    }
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
    SparseLagSearch* sparse = d->sparse->usable() ? d->sparse.get() : nullptr;
    DenseLagTest* dense = d->dense.get();
    // The clock is read every few lags; a slice always gets at least that far.
    constexpr int kLagsBetweenClocks = 8;
    int checked = d->lag;
    while (d->lag < m) {
        const int lag = d->lag;
        if (lag < 1 || (!sparse && !dense)) {
            // Lag 0 (and a negative one), and waves neither test takes: the plain step.
            if (d->step(lag) != 0)
                break;
            ++d->lag;
        } else if (sparse) {
            if (sparse->hasPeak(lag))
                break;
            ++d->lag;
        } else {
            const int end = std::min(m, lag + kLagsBetweenClocks);
            d->lag = dense->firstPeak(lag, end);
            if (d->lag < end)
                break;
        }
        if (d->lag - checked >= kLagsBetweenClocks) {
            checked = d->lag;
            if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
                return false;
        }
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
