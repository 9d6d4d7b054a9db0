// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The inner loops of the reflection lag search, on whole vectors where the processor has them
// (SSE2 always on x86-64, AVX where the processor and the system support it; plain loops
// elsewhere). Every form computes the determinant ratio exactly as the plain step does, so the
// results are the same to the bit whichever form runs.
//
// With a = x + lag - 1, the ratio at index i (1 <= lag, i < count - lag - 1, every index inside x) is
//   num = a[i] x[i + 1] - a[i + 1] x[i],  den = a[i + 1] x[i + 1] - a[i + 2] x[i],
//   ratio = num / den, or 0 when den is 0.
namespace reflectkernels {

// out[i] = ratio(i) for i in [begin, end), and their sum, the sum of their magnitudes, the smallest
// and the largest (in no set order: for bounds, not for the plain step's sums; with a NaN among
// them, the sum is NaN).
struct RatioStats {
    double sum;
    double absSum;
    double lo;
    double hi;
};
RatioStats ratiosWithStats(const double* a, const double* x, int begin, int end, double* out);

// out[i] = ratio(i) for i in [0, n4) (n4 a multiple of 4), and s4[t] += out[i] for i % 4 == t, in
// index order: the four running sums of the plain step.
void ratiosAndSums(const double* a, const double* x, int n4, double* out, double s4[4]);

// Where a ratio may lie, told without dividing: inside when |num - center den| < halfWidth |den|,
// and where den is 0 (ratio 0). A ratio inside is within halfWidth (1 + 2^-50) + 2^-50 |center|
// of center. The band must hold 0 (|center| < halfWidth). Needs finite products (|x| <= 1e150).
// A center of 0 takes the quicker form.
struct Band {
    double center;
    double halfWidth;
};

// The first i in [begin, end) whose ratio is not inside the band, or end.
int firstOutside(const double* a, const double* x, int begin, int end, Band band);

// The lags one pass of insideUntil tests.
constexpr int kLagGroup = 8;

// firstOutside for the lags lag0 + k, k < kLagGroup, at once over the same i in [begin, end),
// each in its band (a half width of +inf takes everything): until[k] is an index such that every
// i in [begin, until[k]) is inside, and end when all are. Every index must be inside x for each
// lag: end <= count - lag0 - kLagGroup. About twice as quick per value as one lag at a time (each
// determinant serves two lags, and the loads are shared).
void insideUntil(
    const double* x, int lag0, int begin, int end, const Band band[kLagGroup], int until[kLagGroup]);

// The widest vectors the kernels may use (AVX unless limited; for the tests, which compare the
// forms). The kernels take the widest form the processor supports up to this one.
enum class Width { Plain, Sse2, Avx };
void limitWidth(Width widest);

} // namespace reflectkernels
