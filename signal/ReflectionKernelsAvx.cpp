// SPDX-License-Identifier: GPL-3.0-or-later
// The AVX forms of ReflectionKernels: this file alone is compiled for AVX (signal/CMakeLists.txt),
// and ReflectionKernels.cpp calls into it only where the processor and the system support AVX.
#if defined(__AVX__)
#include "signal/ReflectionKernelBodies.h"

#include <immintrin.h>

namespace reflectkernels {
namespace {

// Wraps the four-lane AVX double operations that the shared kernel bodies are instantiated with,
// one exported entry point per kernel. Comparisons return masks whose lanes are all ones or all
// zeros, and orV, andV, andNot, select and allSet work on those masks, so a decision is made per
// lane without branching. Because the struct sits in an unnamed namespace, the instantiations made
// with it stay local to this translation unit and cannot be merged at link time with code built
// for another instruction set.
struct Avx {
    static constexpr int kWidth = 4;
    using V = __m256d;
    // Unaligned on purpose: a is x + lag - 1, so a and x cannot both sit on a 32-byte boundary at
    // every lag.
    HALVIX_KERNEL_INLINE static V load(const double* p) { return _mm256_loadu_pd(p); }
    HALVIX_KERNEL_INLINE static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
    HALVIX_KERNEL_INLINE static V splat(double d) { return _mm256_set1_pd(d); }
    HALVIX_KERNEL_INLINE static V allOnes() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
    HALVIX_KERNEL_INLINE static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    HALVIX_KERNEL_INLINE static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    HALVIX_KERNEL_INLINE static V add(V a, V b) { return _mm256_add_pd(a, b); }
    // When either operand is NaN the instruction returns the second one, so swapping the arguments
    // changes the result. max behaves the same way.
    HALVIX_KERNEL_INLINE static V min(V a, V b) { return _mm256_min_pd(a, b); }
    HALVIX_KERNEL_INLINE static V max(V a, V b) { return _mm256_max_pd(a, b); }
    HALVIX_KERNEL_INLINE static V div(V a, V b) { return _mm256_div_pd(a, b); }
    // -0.0 has only the sign bit set, so andnot clears just that bit: -3.5 becomes 3.5.
    HALVIX_KERNEL_INLINE static V abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    HALVIX_KERNEL_INLINE static V isZero(V a) { return _mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_EQ_OQ); }
    HALVIX_KERNEL_INLINE static V less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    HALVIX_KERNEL_INLINE static V orV(V a, V b) { return _mm256_or_pd(a, b); }
    HALVIX_KERNEL_INLINE static V andV(V a, V b) { return _mm256_and_pd(a, b); }
    HALVIX_KERNEL_INLINE static V andNot(V mask, V a) { return _mm256_andnot_pd(mask, a); }
    // blendv takes the value for clear lanes first, hence the swapped order, and looks only at
    // each lane's sign bit.
    HALVIX_KERNEL_INLINE static V select(V mask, V yes, V no) { return _mm256_blendv_pd(no, yes, mask); }
    HALVIX_KERNEL_INLINE static bool allSet(V mask) { return _mm256_movemask_pd(mask) == 0xf; }
};

} // namespace

RatioStats ratiosWithStatsAvx(const double* a, const double* x, int begin, int end, double* out)
{
    return ratiosWithStatsBody<Avx>(a, x, begin, end, out);
}

void ratiosAndSumsAvx(const double* a, const double* x, int n4, double* out, double s4[4])
{
    ratiosAndSumsBody<Avx>(a, x, n4, out, s4);
}

int firstOutsideAvx(const double* a, const double* x, int begin, int end, Band band)
{
    return firstOutsideBody<Avx>(a, x, begin, end, band);
}

void insideUntilAvx(
    const double* x, int lag0, int begin, int end, const Band band[kLagGroup], int until[kLagGroup])
{
    insideUntilBody<Avx>(x, lag0, begin, end, band, until);
}

} // namespace reflectkernels
#endif
