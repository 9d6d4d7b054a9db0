// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/ButterworthFilter.h"

#include "signal/AnalysisStatus.h"

#include <cmath>
#include <complex>

namespace analysis {

namespace {

using cplx = std::complex<double>;
// Designs Butterworth filters as cascades of second-order sections and runs them over sample
// arrays. designButterworth places analog poles and zeros, maps them to the digital plane, groups
// them into real factors and puts the gain into the first section. runSections then passes the
// samples through the sections one after another. The four named filters go through designAndRun,
// which starts filtering only after the design has succeeded. No state is kept between calls.
constexpr double kPi = 3.14159265358979323846;

// Both ends are excluded: 0 would put the analog cut-off at zero, and at fs / 2 the pre-warping
// tangent has its pole.
bool isValidCutoff(double f, double fs)
{
    return std::isfinite(f) && f > 0.0 && f < fs / 2.0;
}

// Second-order polynomial 1 + c1 z^-1 + c2 z^-2 from a conjugate pair or two real roots
// (r2 may be absent: a first-order factor).
struct Factor {
    double c1 = 0.0, c2 = 0.0;
};

// Multiplies out (1 - r z^-1)(1 - conj(r) z^-1); std::norm is the squared magnitude. r = 0.6 +
// 0.3i gives c1 = -1.2 and c2 = 0.45.
Factor pairFactor(const cplx& r)
{
    return {-2.0 * r.real(), std::norm(r)};
}
Factor realFactor(double r1, double r2)
{
    return {-(r1 + r2), r1 * r2};
}
Factor singleFactor(double r)
{
    return {-r, 0.0};
}

// Groups conjugate-symmetric roots into factors: every root with a clearly positive imaginary
// part stands for itself and its conjugate, the real ones go two at a time in the order given.
std::vector<Factor> factorsOf(const std::vector<cplx>& roots)
{
    std::vector<Factor> factors;
    std::vector<double> reals;
    for (const cplx& r : roots) {
        // Rounding can leave a real root with a tiny imaginary part, so the limit scales with the
        // root's size. Roots below -tol are skipped, as their conjugate already stands for them.
        const double tol = 1e-9 * std::max(1.0, std::abs(r));
        if (r.imag() > tol)
            factors.push_back(pairFactor(r));
        else if (r.imag() >= -tol)
            reals.push_back(r.real());
    }
    size_t i = 0;
    for (; i + 1 < reals.size(); i += 2)
        factors.push_back(realFactor(reals[i], reals[i + 1]));
    // An odd count leaves one real root, which becomes a first-order factor at the end of the
    // list.
    if (i < reals.size())
        factors.push_back(singleFactor(reals[i]));
    return factors;
}

} // namespace

int designButterworth(
    FilterKind kind, int order, double fs, double low, double high, std::vector<Biquad>& sections)
{
    sections.clear();
    if (order < 1 || order > kMaxFilterOrder)
        return kAnalysisBadOrder;
    if (!(fs > 0.0) || !std::isfinite(fs))
        return kAnalysisBadSampling;
    const bool band = kind == FilterKind::BandPass || kind == FilterKind::BandStop;
    // high is checked for the band kinds only; the low-pass and high-pass callers pass 0.0 there.
    if (!isValidCutoff(low, fs) || (band && (!isValidCutoff(high, fs) || !(low < high))))
        return kAnalysisBadCutoff;

    // Analog prototype: poles on the left unit half circle, no zeros, gain 1.
    std::vector<cplx> proto(static_cast<size_t>(order));
    for (int i = 0; i < order; ++i)
        proto[size_t(i)] = -std::exp(cplx(0.0, kPi * double(2 * i - order + 1) / (2.0 * order)));

    // tan undoes the frequency bending of the bilinear transform below, so both must use the same
    // 2 fs. A cut-off of fs / 4 gives tan(pi / 4) = 1, hence w1 = 2 fs.
    const double fs2 = 2.0 * fs;
    const double w1 = fs2 * std::tan(kPi * low / fs);
    const double w2 = band ? fs2 * std::tan(kPi * high / fs) : 0.0;

    std::vector<cplx> z, p;
    cplx k = 1.0;
    switch (kind) {
    case FilterKind::LowPass:
        for (const cplx& q : proto)
            p.push_back(q * w1);
        // The product of the negated poles is w1^order, so this gain makes the response 1 at zero
        // frequency.
        k = std::pow(w1, order);
        break;
    case FilterKind::HighPass: {
        cplx prodNegP = 1.0;
        for (const cplx& q : proto) {
            // Substituting w1 / s for s inverts each pole and brings the prototype's zeros at
            // infinity to s = 0, hence the order zeros below.
            p.push_back(w1 / q);
            prodNegP *= -q;
        }
        z.assign(size_t(order), 0.0);
        k = 1.0 / prodNegP.real();
        break;
    }
    case FilterKind::BandPass: {
        const double bw = w2 - w1, w0sq = w1 * w2;
        for (const cplx& q : proto) {
            const cplx lp = q * (bw / 2.0);
            // Each prototype pole q becomes the two roots of s^2 - q bw s + w0sq, which doubles
            // the pole count. Half of the zeros go to s = 0, the other half stay at infinity.
            const cplx d = std::sqrt(lp * lp - w0sq);
            p.push_back(lp + d);
            p.push_back(lp - d);
        }
        z.assign(size_t(order), 0.0);
        k = std::pow(bw, order);
        break;
    }
    case FilterKind::BandStop: {
        const double bw = w2 - w1, w0 = std::sqrt(w1 * w2);
        cplx prodNegP = 1.0;
        for (const cplx& q : proto) {
            // As for the band pass, but with bw / q in place of q bw. The zeros at +-i w0 put the
            // full rejection at the geometric centre of the warped cut-offs.
            const cplx hp = (bw / 2.0) / q;
            const cplx d = std::sqrt(hp * hp - w0 * w0);
            p.push_back(hp + d);
            p.push_back(hp - d);
            z.push_back(cplx(0.0, w0));
            z.push_back(cplx(0.0, -w0));
            prodNegP *= -q;
        }
        k = 1.0 / prodNegP.real();
        break;
    }
    }

    // Bilinear transform: s -> 2 fs (z - 1) / (z + 1); zeros at infinity land on z = -1.
    cplx num = 1.0, den = 1.0;
    std::vector<cplx> zd, pd;
    for (const cplx& q : z) {
        zd.push_back((fs2 + q) / (fs2 - q));
        // These products collect the constant factors the transform takes out of each root;
        // without them the gain would be wrong.
        num *= fs2 - q;
    }
    for (const cplx& q : p) {
        pd.push_back((fs2 + q) / (fs2 - q));
        den *= fs2 - q;
    }
    // Real zeros alternate +1 / -1 for the band pass so that each section gets one of each.
    std::vector<cplx> zeros;
    // The low pass has all its zeros at infinity, the high pass and band stop have none.
    const size_t atInfinity = pd.size() - zd.size();
    if (kind == FilterKind::BandPass) {
        for (size_t i = 0; i < zd.size(); ++i) {
            zeros.push_back(zd[i]);
            zeros.push_back(-1.0);
        }
    } else {
        zeros = zd;
        zeros.insert(zeros.end(), atInfinity, cplx(-1.0));
    }
    // Complex roots come in conjugate pairs, so the product is real and only rounding residue is
    // dropped.
    const double gain = (k * num / den).real();

    // Sections pair factors by position. For a low pass of order 3 both lists hold two factors,
    // with the first-order one last, so the leftover pole meets the leftover zero.
    const std::vector<Factor> a = factorsOf(pd);
    const std::vector<Factor> b = factorsOf(zeros);
    if (a.size() != b.size())
        return kAnalysisBadCutoff; // a degenerate design (cannot happen for valid cut-offs)
    for (size_t i = 0; i < a.size(); ++i) {
        sections.push_back(Biquad{1.0, b[i].c1, b[i].c2, a[i].c1, a[i].c2});
    }
    sections[0].b0 *= gain;
    sections[0].b1 *= gain;
    sections[0].b2 *= gain;
    return kAnalysisOk;
}

// Each section filters the whole array before the next one starts. With an empty cascade nothing
// is written to out, not even a copy of x.
void runSections(const std::vector<Biquad>& sections, const double* x, int n, double* out)
{
    const double* in = x;
    for (const Biquad& s : sections) {
        double z1 = 0.0, z2 = 0.0;
        for (int i = 0; i < n; ++i) {
            // The input is read before out[i] is written, which is what lets both be the same
            // array.
            const double v = in[i];
            const double y = s.b0 * v + z1;
            // z1 needs the z2 of the previous sample, so it must be updated before z2.
            z1 = s.b1 * v - s.a1 * y + z2;
            z2 = s.b2 * v - s.a2 * y;
            out[i] = y;
        }
        in = out; // later sections work in place
    }
}

namespace {
int designAndRun(
    FilterKind kind, const double* x, int n, double fs, double low, double high, int order, double* out)
{
    if (n < 1)
        return kAnalysisBadCount;
    std::vector<Biquad> sections;
    if (const int rc = designButterworth(kind, order, fs, low, high, sections))
        return rc;
    runSections(sections, x, n, out);
    return kAnalysisOk;
}
} // namespace

int butterworthHighPass(const double* x, int n, double fs, double cutoff, int order, double* out)
{
    return designAndRun(FilterKind::HighPass, x, n, fs, cutoff, 0.0, order, out);
}

int butterworthLowPass(const double* x, int n, double fs, double cutoff, int order, double* out)
{
    return designAndRun(FilterKind::LowPass, x, n, fs, cutoff, 0.0, order, out);
}

int butterworthBandPass(const double* x, int n, double fs, double low, double high, int order, double* out)
{
    return designAndRun(FilterKind::BandPass, x, n, fs, low, high, order, out);
}

int butterworthBandStop(const double* x, int n, double fs, double low, double high, int order, double* out)
{
    return designAndRun(FilterKind::BandStop, x, n, fs, low, high, order, out);
}

} // namespace analysis
