// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The loop bodies of ReflectionKernels, written once for any vector width S (a struct of static
// load, store and arithmetic functions on S::V, S::kWidth values wide). ReflectionKernels.cpp
// instantiates them for SSE2 and ReflectionKernelsAvx.cpp, compiled for AVX, for AVX.
//
// Everything here has internal linkage on purpose: the AVX file's copies must never stand in for
// the others at link time (a function compiled for AVX would stop a processor without it), so
// nothing here is an inline function the linker could merge, and nothing calls the standard
// library.
#include "signal/ReflectionKernels.h"

namespace reflectkernels {
namespace {

#define HALVIX_KERNEL_INLINE inline __attribute__((always_inline))

// The plain forms: the tails of the vector loops, and everything where there are no vectors.
HALVIX_KERNEL_INLINE double numAt(const double* a, const double* x, int i)
{
    return a[i] * x[i + 1] - a[i + 1] * x[i];
}

HALVIX_KERNEL_INLINE double denAt(const double* a, const double* x, int i)
{
    return a[i + 1] * x[i + 1] - a[i + 2] * x[i];
}

HALVIX_KERNEL_INLINE double ratioAt(const double* a, const double* x, int i)
{
    const double den = denAt(a, x, i);
    return den != 0.0 ? numAt(a, x, i) / den : 0.0;
}

HALVIX_KERNEL_INLINE bool insideAt(const double* a, const double* x, int i, const Band& band)
{
    const double den = denAt(a, x, i);
    return den == 0.0
        || __builtin_fabs(numAt(a, x, i) - band.center * den) < band.halfWidth * __builtin_fabs(den);
}

// One value at a time, where there are no vectors; a mask is a double of all ones or all zeros.
struct Plain {
    static constexpr int kWidth = 1;
    using V = double;
    HALVIX_KERNEL_INLINE static unsigned long long bits(V v)
    {
        unsigned long long b;
        __builtin_memcpy(&b, &v, sizeof b);
        return b;
    }
    HALVIX_KERNEL_INLINE static V fromBits(unsigned long long b)
    {
        V v;
        __builtin_memcpy(&v, &b, sizeof v);
        return v;
    }
    HALVIX_KERNEL_INLINE static V mask(bool on) { return fromBits(on ? ~0ULL : 0ULL); }
    HALVIX_KERNEL_INLINE static V load(const double* p) { return *p; }
    HALVIX_KERNEL_INLINE static void store(double* p, V v) { *p = v; }
    HALVIX_KERNEL_INLINE static V splat(double d) { return d; }
    HALVIX_KERNEL_INLINE static V allOnes() { return mask(true); }
    HALVIX_KERNEL_INLINE static V mul(V a, V b) { return a * b; }
    HALVIX_KERNEL_INLINE static V sub(V a, V b) { return a - b; }
    HALVIX_KERNEL_INLINE static V add(V a, V b) { return a + b; }
    HALVIX_KERNEL_INLINE static V div(V a, V b) { return a / b; }
    HALVIX_KERNEL_INLINE static V min(V a, V b) { return a < b ? a : b; }
    HALVIX_KERNEL_INLINE static V max(V a, V b) { return a > b ? a : b; }
    HALVIX_KERNEL_INLINE static V abs(V a) { return __builtin_fabs(a); }
    HALVIX_KERNEL_INLINE static V isZero(V a) { return mask(a == 0.0); }
    HALVIX_KERNEL_INLINE static V less(V a, V b) { return mask(a < b); }
    HALVIX_KERNEL_INLINE static V orV(V a, V b) { return fromBits(bits(a) | bits(b)); }
    HALVIX_KERNEL_INLINE static V andV(V a, V b) { return fromBits(bits(a) & bits(b)); }
    HALVIX_KERNEL_INLINE static V andNot(V m, V a) { return fromBits(~bits(m) & bits(a)); }
    HALVIX_KERNEL_INLINE static V select(V m, V yes, V no) { return bits(m) ? yes : no; }
    HALVIX_KERNEL_INLINE static bool allSet(V m) { return bits(m) == ~0ULL; }
};

template <class S> HALVIX_KERNEL_INLINE typename S::V ratioV(const double* a, const double* x, int i)
{
    using V = typename S::V;
    const V a0 = S::load(a + i), a1 = S::load(a + i + 1), a2 = S::load(a + i + 2);
    const V x0 = S::load(x + i), x1 = S::load(x + i + 1);
    const V num = S::sub(S::mul(a0, x1), S::mul(a1, x0));
    const V den = S::sub(S::mul(a1, x1), S::mul(a2, x0));
    // Where den is 0 the lane divides by 1 and is then cleared to +0, as the plain form gives.
    const V zero = S::isZero(den);
    return S::andNot(zero, S::div(num, S::select(zero, S::splat(1.0), den)));
}

template <class S>
HALVIX_KERNEL_INLINE RatioStats ratiosWithStatsBody(
    const double* a, const double* x, int begin, int end, double* out)
{
    using V = typename S::V;
    V sum = S::splat(0.0), absSum = sum;
    V lo = S::splat(__builtin_inf()), hi = S::splat(-__builtin_inf());
    int i = begin;
    for (; i + S::kWidth <= end; i += S::kWidth) {
        const V r = ratioV<S>(a, x, i);
        S::store(out + i, r);
        sum = S::add(sum, r);
        absSum = S::add(absSum, S::abs(r));
        lo = S::min(lo, r);
        hi = S::max(hi, r);
    }
    RatioStats st;
    double lanes[4][S::kWidth];
    S::store(lanes[0], sum);
    S::store(lanes[1], absSum);
    S::store(lanes[2], lo);
    S::store(lanes[3], hi);
    st.sum = 0.0;
    st.absSum = 0.0;
    st.lo = __builtin_inf();
    st.hi = -__builtin_inf();
    const auto take = [&st](double s, double as, double l, double h) {
        st.sum += s;
        st.absSum += as;
        st.lo = l < st.lo ? l : st.lo;
        st.hi = h > st.hi ? h : st.hi;
    };
    for (int t = 0; t < S::kWidth; ++t)
        take(lanes[0][t], lanes[1][t], lanes[2][t], lanes[3][t]);
    for (; i < end; ++i) {
        out[i] = ratioAt(a, x, i);
        take(out[i], __builtin_fabs(out[i]), out[i], out[i]);
    }
    return st;
}

template <class S>
HALVIX_KERNEL_INLINE void ratiosAndSumsBody(
    const double* a, const double* x, int n4, double* out, double s4[4])
{
    // The lanes of 4 / width vectors are the four running sums, each adding its indexes in order.
    constexpr int kParts = 4 / S::kWidth;
    typename S::V sums[kParts];
    for (int p = 0; p < kParts; ++p)
        sums[p] = S::load(s4 + p * S::kWidth);
    for (int i = 0; i < n4; i += 4) {
        for (int p = 0; p < kParts; ++p) {
            const typename S::V r = ratioV<S>(a, x, i + p * S::kWidth);
            S::store(out + i + p * S::kWidth, r);
            sums[p] = S::add(sums[p], r);
        }
    }
    for (int p = 0; p < kParts; ++p)
        S::store(s4 + p * S::kWidth, sums[p]);
}

// The lanes of the band test: den == 0, or |num - c den| < h |den| (|num| < h |den| without a
// center).
template <class S, bool kCentered>
HALVIX_KERNEL_INLINE typename S::V insideV(
    typename S::V num, typename S::V den, typename S::V c, typename S::V h)
{
    const typename S::V off = kCentered ? S::sub(num, S::mul(c, den)) : num;
    return S::orV(S::isZero(den), S::less(S::abs(off), S::mul(h, S::abs(den))));
}

template <class S, bool kCentered>
HALVIX_KERNEL_INLINE int firstOutsideForm(
    const double* a, const double* x, int begin, int end, const Band& band)
{
    using V = typename S::V;
    const V c = S::splat(band.center), h = S::splat(band.halfWidth);
    // Whole groups of 64 values between checks; the group that holds one outside is then looked
    // through one value at a time.
    constexpr int kGroup = 64;
    int i = begin;
    while (i + S::kWidth <= end) {
        const int groupStart = i;
        const int stop = i + kGroup < end ? i + kGroup : end;
        V ok = S::allOnes();
        for (; i + S::kWidth <= stop; i += S::kWidth) {
            const V a0 = S::load(a + i), a1 = S::load(a + i + 1), a2 = S::load(a + i + 2);
            const V x0 = S::load(x + i), x1 = S::load(x + i + 1);
            const V num = S::sub(S::mul(a0, x1), S::mul(a1, x0));
            const V den = S::sub(S::mul(a1, x1), S::mul(a2, x0));
            ok = S::andV(ok, insideV<S, kCentered>(num, den, c, h));
        }
        if (!S::allSet(ok)) {
            for (int j = groupStart; j < i; ++j)
                if (!insideAt(a, x, j, band))
                    return j;
        }
    }
    for (; i < end; ++i)
        if (!insideAt(a, x, i, band))
            return i;
    return end;
}

template <class S>
HALVIX_KERNEL_INLINE int firstOutsideBody(
    const double* a, const double* x, int begin, int end, const Band& band)
{
    return band.center == 0.0 ? firstOutsideForm<S, false>(a, x, begin, end, band)
                              : firstOutsideForm<S, true>(a, x, begin, end, band);
}

template <class S, bool kCentered>
HALVIX_KERNEL_INLINE void insideUntilForm(
    const double* x, int lag0, int begin, int end, const Band band[kLagGroup], int until[kLagGroup])
{
    using V = typename S::V;
    // With b = x + lag0 - 1, det(j) = b[i + j] x[i + 1] - b[i + j + 1] x[i] is num for lag lag0 + j
    // and den for lag lag0 + j - 1: the same products in the same order as numAt and denAt, so
    // each determinant is computed once for two lags.
    const double* b = x + lag0 - 1;
    bool open[kLagGroup]; // the lags still looked at
    int nOpen = 0;
    for (int k = 0; k < kLagGroup; ++k) {
        open[k] = band[k].halfWidth != __builtin_inf();
        nOpen += open[k];
        until[k] = end;
    }
    constexpr int kGroup = 64;
    int i = begin;
    while (nOpen > 0 && i + S::kWidth <= end) {
        const int groupStart = i;
        const int stop = i + kGroup < end ? i + kGroup : end;
        V ok[kLagGroup];
        for (int k = 0; k < kLagGroup; ++k)
            ok[k] = S::allOnes();
        for (; i + S::kWidth <= stop; i += S::kWidth) {
            const V x0 = S::load(x + i), x1 = S::load(x + i + 1);
            V num = S::sub(S::mul(S::load(b + i), x1), S::mul(S::load(b + i + 1), x0));
            for (int k = 0; k < kLagGroup; ++k) {
                const V den = S::sub(S::mul(S::load(b + i + k + 1), x1), S::mul(S::load(b + i + k + 2), x0));
                ok[k] = S::andV(ok[k],
                    insideV<S, kCentered>(num, den, S::splat(band[k].center), S::splat(band[k].halfWidth)));
                num = den;
            }
        }
        for (int k = 0; k < kLagGroup; ++k) {
            if (open[k] && !S::allSet(ok[k])) {
                until[k] = groupStart;
                open[k] = false;
                --nOpen;
            }
        }
    }
    // The tail, one value at a time.
    for (int k = 0; k < kLagGroup; ++k) {
        if (!open[k])
            continue;
        for (int j = i; j < end; ++j) {
            if (!insideAt(b + k, x, j, band[k])) {
                until[k] = j;
                break;
            }
        }
    }
}

template <class S>
HALVIX_KERNEL_INLINE void insideUntilBody(
    const double* x, int lag0, int begin, int end, const Band band[kLagGroup], int until[kLagGroup])
{
    bool centered = false;
    for (int k = 0; k < kLagGroup; ++k)
        centered = centered || band[k].center != 0.0;
    if (centered)
        insideUntilForm<S, true>(x, lag0, begin, end, band, until);
    else
        insideUntilForm<S, false>(x, lag0, begin, end, band, until);
}

} // namespace
} // namespace reflectkernels
