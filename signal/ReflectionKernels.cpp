// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/ReflectionKernels.h"

#include "signal/ReflectionKernelBodies.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace reflectkernels {

#ifdef HALVIX_AVX_KERNELS
// In ReflectionKernelsAvx.cpp.
RatioStats ratiosWithStatsAvx(const double* a, const double* x, int begin, int end, double* out);
void ratiosAndSumsAvx(const double* a, const double* x, int n4, double* out, double s4[4]);
int firstOutsideAvx(const double* a, const double* x, int begin, int end, Band band);
void insideUntilAvx(
    const double* x, int lag0, int begin, int end, const Band band[kLagGroup], int until[kLagGroup]);
#endif

namespace {

#if defined(__SSE2__)
// The two-lane S for the shared loop bodies. Comparisons give lanes of all ones or all zeros,
// which orV, andV, andNot and select rely on.
struct Sse2 {
    static constexpr int kWidth = 2;
    using V = __m128d;
    // Unaligned on purpose: the bodies load at i, i + 1 and i + 2, and these cannot all be 16-byte
    // aligned.
    HALVIX_KERNEL_INLINE static V load(const double* p) { return _mm_loadu_pd(p); }
    HALVIX_KERNEL_INLINE static void store(double* p, V v) { _mm_storeu_pd(p, v); }
    HALVIX_KERNEL_INLINE static V splat(double d) { return _mm_set1_pd(d); }
    HALVIX_KERNEL_INLINE static V allOnes() { return _mm_castsi128_pd(_mm_set1_epi64x(-1)); }
    HALVIX_KERNEL_INLINE static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    HALVIX_KERNEL_INLINE static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    HALVIX_KERNEL_INLINE static V add(V a, V b) { return _mm_add_pd(a, b); }
    // With a NaN in either operand the second one is returned, as Plain's a < b ? a : b does;
    // swapping the arguments would change that.
    HALVIX_KERNEL_INLINE static V min(V a, V b) { return _mm_min_pd(a, b); }
    HALVIX_KERNEL_INLINE static V max(V a, V b) { return _mm_max_pd(a, b); }
    HALVIX_KERNEL_INLINE static V div(V a, V b) { return _mm_div_pd(a, b); }
    // -0.0 has only the sign bit set, so the and-not clears the sign and keeps the rest.
    HALVIX_KERNEL_INLINE static V abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
    HALVIX_KERNEL_INLINE static V isZero(V a) { return _mm_cmpeq_pd(a, _mm_setzero_pd()); }
    HALVIX_KERNEL_INLINE static V less(V a, V b) { return _mm_cmplt_pd(a, b); }
    HALVIX_KERNEL_INLINE static V orV(V a, V b) { return _mm_or_pd(a, b); }
    HALVIX_KERNEL_INLINE static V andV(V a, V b) { return _mm_and_pd(a, b); }
    HALVIX_KERNEL_INLINE static V andNot(V mask, V a) { return _mm_andnot_pd(mask, a); }
    HALVIX_KERNEL_INLINE static V select(V mask, V yes, V no)
    {
        // Bitwise blend: a mask lane that is only partly set would mix the bits of yes and no.
        return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
    }
    // movemask gathers the sign bit of each of the two lanes, so 0x3 means both are set.
    HALVIX_KERNEL_INLINE static bool allSet(V mask) { return _mm_movemask_pd(mask) == 0x3; }
};
#endif

// An upper bound, not a choice: the processor and the build can still lower the width.
Width g_limit = Width::Avx;

Width widthInUse()
{
#ifdef HALVIX_AVX_KERNELS
    // The processor is asked once, on the first call; g_limit is read again each time, so a new
    // limit applies from the next kernel call.
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx && g_limit == Width::Avx)
        return Width::Avx;
#endif
#if defined(__SSE2__)
    if (g_limit != Width::Plain)
        return Width::Sse2;
#endif
    return Width::Plain;
}

} // namespace

void limitWidth(Width widest)
{
    g_limit = widest;
}

// The lanes are summed separately and joined at the end, so the rounding of sum and absSum can
// depend on the width.
RatioStats ratiosWithStats(const double* a, const double* x, int begin, int end, double* out)
{
    switch (widthInUse()) {
#ifdef HALVIX_AVX_KERNELS
    case Width::Avx:
        return ratiosWithStatsAvx(a, x, begin, end, out);
#endif
#if defined(__SSE2__)
    case Width::Sse2:
        return ratiosWithStatsBody<Sse2>(a, x, begin, end, out);
#endif
    default:
        return ratiosWithStatsBody<Plain>(a, x, begin, end, out);
    }
}

// s4 is read and updated, so calls can be chained. s4[k] adds indexes k, k + 4, k + 8 and so on at
// every width, which keeps the order of additions. n4 must be a multiple of 4, or the last group
// runs past it.
void ratiosAndSums(const double* a, const double* x, int n4, double* out, double s4[4])
{
    switch (widthInUse()) {
#ifdef HALVIX_AVX_KERNELS
    case Width::Avx:
        return ratiosAndSumsAvx(a, x, n4, out, s4);
#endif
#if defined(__SSE2__)
    case Width::Sse2:
        return ratiosAndSumsBody<Sse2>(a, x, n4, out, s4);
#endif
    default:
        ratiosAndSumsBody<Plain>(a, x, n4, out, s4);
    }
}

// Returns end when no value is outside. Reads a up to index end and x up to end, and a one further
// for the second determinant.
int firstOutside(const double* a, const double* x, int begin, int end, Band band)
{
    switch (widthInUse()) {
#ifdef HALVIX_AVX_KERNELS
    case Width::Avx:
        return firstOutsideAvx(a, x, begin, end, band);
#endif
#if defined(__SSE2__)
    case Width::Sse2:
        return firstOutsideBody<Sse2>(a, x, begin, end, band);
#endif
    default:
        return firstOutsideBody<Plain>(a, x, begin, end, band);
    }
}

// until[k] is a lower bound, not always the exact index: a failure in the vector loop gives the
// start of its group of 64. From 0 to 101 with the only failure at 100, SSE2 reaches it in the
// tail and gives 100, Plain gives 64.
void insideUntil(
    const double* x, int lag0, int begin, int end, const Band band[kLagGroup], int until[kLagGroup])
{
    switch (widthInUse()) {
#ifdef HALVIX_AVX_KERNELS
    case Width::Avx:
        return insideUntilAvx(x, lag0, begin, end, band, until);
#endif
#if defined(__SSE2__)
    case Width::Sse2:
        return insideUntilBody<Sse2>(x, lag0, begin, end, band, until);
#endif
    default:
        return insideUntilBody<Plain>(x, lag0, begin, end, band, until);
    }
}

} // namespace reflectkernels
