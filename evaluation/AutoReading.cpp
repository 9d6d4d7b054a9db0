// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/AutoReading.h"

#include "datafiles/EvaluationState.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestDataFile.h"
#include "evaluation/Compactness.h"
#include "evaluation/ResultParams.h"
#include "evaluation/SegmentLengths.h"
#include "signal/EchoPicking.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

// How the reading goes, in the order of readTestPoint():
//
// 1. Each blow on its own: the baseline (a running median over eight pulse widths, which follows a
//    drift and a DC offset but not the pulses) comes off, the incident's first large swing gives
//    the sign, a clipped top is filled in from a Gaussian through its flanks, the head is where the
//    leading edge through 20 % and 60 % of the peak meets zero, and the noise is the spread of the
//    sample-to-sample steps.
// 2. The blows are shifted onto the cleanest one's head, scaled to its incident peak and averaged
//    with weights from their noise; a blow whose incident does not match the others is left out.
// 3. The exposed segment rings: every arrival at the head comes back once more at the grout-entry
//    reflection r after the exposed length's two-way time d, and again at r^2 after 2d, and so on.
//    r and d are found as the delay and factor that best predict the wave after the incident from
//    itself, and the two-tap filter x[i] - r x[i - d] takes every such train back to one arrival.
//    The free end is the head plus d. What the sensor rings after the incident pulse (a damped
//    oscillation) is fitted and taken off too.
// 4. The incident pulse left by that filter is the template. Echoes that travelled far are wider:
//    a small bank of templates spread by a one-sided exponential of growing width stands in for the
//    losses on the way. The matched filter's peaks from past the incident to well past the design
//    length are the candidates, in order of time. A candidate followed closely by an opposite echo of
//    much its size is a void (the grout stops and starts again), not the bottom; of the others, the
//    first that is not much weaker than the strongest is the bottom (a short bolt's echo comes early,
//    its multiple later and weaker; nothing physical after the bottom is stronger than it).
// 5. The bottom is taken only where its peak stands clearly above one blow's noise.

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("AutoReading", text);
}

// Amplitudes are relative to the incident pulse's peak; noise deviations are those of one blow.
constexpr double kAcceptSnr = 4.0; // a bottom echo must stand this many noise deviations high
constexpr double kDetectSigmas = 5.0; // matched filter output over its own noise, for a candidate
constexpr double kVoidPairShare = 0.35; // an opposite echo this large right after a candidate: a void
constexpr double kMaxVoidMetres = 0.8; // the longest void whose two echoes are taken as a pair
constexpr double kBottomShare = 0.5; // the bottom is at least this share of the strongest candidate
constexpr double kSearchPastDesign = 1.4; // the search runs to this share of the design delay
constexpr double kMaxExposedMetres = 2.0;
constexpr double kEarliestShare = 0.8; // of the grout-entry delays nearly as good as the best, the first
constexpr double kSpreadPerMetre = 4e-6; // widest spreading allowed for, s per metre travelled
// (a lag of one sample is v2 / fs metres of travel there and back, so that is v2 * 4e-6 samples)
constexpr int kSpreadSteps = 8;
constexpr double kClipLevel = 1990.0; // converted samples: 32767 reads as 2000, -32768 as -1999
constexpr double kBlowMatch = 0.8; // a blow's incident correlates at least this well with the others

struct Blow {
    int pos = 0; // position in the input
    int index = 0; // wave index
    bool flat = true;
    std::vector<double> x; // baseline removed, incident made positive, clipped top filled in
    int peak = 0; // sample of the incident's peak
    int lobeStart = 0; // last sample before the peak at or below zero
    int lobeEnd = 0; // first sample after the peak at or below zero
    double amp = 0.0; // the incident's peak
    double onset = 0.0; // fractional sample of the head
    bool clipped = false;
    int clipFrom = 0, clipTo = -1; // the clipped run, filled in
    double noise = 0.0; // step noise deviation, sample units
    bool used = false;
};

// Solves the 3 x 3 system m p = r; false when it is singular.
bool solve3(const double m[3][3], const double r[3], double p[3])
{
    auto det = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
            - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
            + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (!(std::abs(d) > 0.0))
        return false;
    for (int col = 0; col < 3; ++col) {
        double a[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                a[i][j] = j == col ? r[i] : m[i][j];
        p[col] = det(a) / d;
    }
    return true;
}

// A clipped top filled in: a parabola fitted to the samples between half the clip level and just
// below it on both flanks (any smooth peak is a parabola near its top; for a half-sine clipped at
// 55 % of its peak this comes within 10 %), evaluated over the clipped run. Returns the fitted peak,
// or the clip level where the flanks give no sensible fit.
double fillClippedTop(std::vector<double>& x, int runFrom, int runTo, int lobeStart, int lobeEnd, double top)
{
    double s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
    int count = 0;
    const double centre = 0.5 * (runFrom + runTo);
    for (int i = std::max(0, lobeStart); i <= std::min(int(x.size()) - 1, lobeEnd); ++i) {
        const double v = x[size_t(i)];
        if (v < 0.5 * top || v > 0.97 * top || (i >= runFrom && i <= runTo))
            continue;
        const double t = double(i) - centre;
        double p = 1.0;
        for (int k = 0; k < 5; ++k, p *= t)
            s[k] += p;
        r[0] += v;
        r[1] += v * t;
        r[2] += v * t * t;
        ++count;
    }
    const double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    double p[3];
    if (count < 4 || !solve3(m, r, p) || !(p[2] < 0.0))
        return top;
    const double peak = p[0] - p[1] * p[1] / (4.0 * p[2]);
    // A fit that would put the peak far above the clip is not trusted (nor one below it).
    if (!std::isfinite(peak) || peak < top || peak > 2.5 * top)
        return top;
    for (int i = runFrom; i <= runTo; ++i) {
        const double t = double(i) - centre;
        x[size_t(i)] = std::max(top, p[0] + p[1] * t + p[2] * t * t);
    }
    return peak;
}

// The head: where the leading edge through 20 % and 60 % of the peak meets zero.
double leadingEdgeOnset(const std::vector<double>& x, int peak, int lobeStart, double amp)
{
    const double t20 = analysis::crossingBefore(x.data(), peak, lobeStart - 1, 0.2 * amp);
    const double t60 = analysis::crossingBefore(x.data(), peak, lobeStart - 1, 0.6 * amp);
    if (t20 >= 0.0 && t60 > t20)
        return std::max(0.0, t20 - 0.5 * (t60 - t20));
    return std::max(0, lobeStart);
}

// The zero crossings around a positive peak.
void lobeAround(const std::vector<double>& x, int peak, int& start, int& end)
{
    const int n = int(x.size());
    end = peak;
    while (end + 1 < n && x[size_t(end)] > 0.0)
        ++end;
    start = peak;
    while (start > 0 && x[size_t(start)] > 0.0)
        --start;
}

Blow prepareBlow(const std::int32_t* samples, int n, int pos, int index)
{
    Blow b;
    b.pos = pos;
    b.index = index;
    b.x.resize(size_t(n));
    int rawMin = samples[0], rawMax = samples[0];
    for (int i = 0; i < n; ++i) {
        b.x[size_t(i)] = samples[i];
        rawMin = std::min(rawMin, samples[i]);
        rawMax = std::max(rawMax, samples[i]);
    }
    if (rawMax == rawMin || n < 16)
        return b;

    // The level of the record: the median of about a thousand samples spread over it.
    std::vector<double> work;
    for (int i = 0; i < n; i += std::max(1, n / 1024))
        work.push_back(b.x[size_t(i)]);
    const double level = analysis::medianInPlace(work.data(), int(work.size()));
    double largest = 0.0;
    for (double& v : b.x) {
        v -= level;
        largest = std::max(largest, std::abs(v));
    }
    // The blow's first large swing gives its sign and its peak (a sensor may show a full swing
    // whose second half is as large as the first).
    int peak = 0;
    while (peak + 1 < n && std::abs(b.x[size_t(peak)]) < 0.5 * largest)
        ++peak;
    const double sign = b.x[size_t(peak)] < 0 ? -1.0 : 1.0;
    while (peak + 1 < n && sign * b.x[size_t(peak + 1)] >= sign * b.x[size_t(peak)])
        ++peak;
    for (double& v : b.x)
        v *= sign;

    // The baseline: its median over eight widths of the incident's main lobe.
    int lobeStart = 0, lobeEnd = 0;
    lobeAround(b.x, peak, lobeStart, lobeEnd);
    const int width = std::max(4, lobeEnd - lobeStart);
    {
        std::vector<double> base(static_cast<size_t>(n));
        analysis::movingMedianBaseline(b.x.data(), n, std::max(64, 8 * width), base.data());
        for (int i = 0; i < n; ++i)
            b.x[size_t(i)] -= base[size_t(i)];
    }
    const int lo = std::max(0, peak - width), hi = std::min(n - 1, peak + width);
    for (int i = lo; i <= hi; ++i)
        if (b.x[size_t(i)] > b.x[size_t(peak)])
            peak = i;
    b.peak = peak;
    if (!(b.x[size_t(peak)] > 0.0))
        return b;
    lobeAround(b.x, peak, b.lobeStart, b.lobeEnd);

    // Clipped: the converter's limit held for two samples or more.
    const int rawPeak = samples[peak];
    int runFrom = peak, runTo = peak;
    while (runTo + 1 < n && samples[runTo + 1] == rawPeak)
        ++runTo;
    while (runFrom > 0 && samples[runFrom - 1] == rawPeak)
        --runFrom;
    const int run = runTo - runFrom + 1;
    b.clipped = run >= 3 || (run >= 2 && std::abs(double(rawPeak)) >= kClipLevel);
    b.amp = b.x[size_t(peak)];
    if (b.clipped) {
        double top = b.x[size_t(runFrom)];
        for (int i = runFrom; i <= runTo; ++i)
            top = std::min(top, b.x[size_t(i)]);
        b.amp = fillClippedTop(b.x, runFrom, runTo, b.lobeStart, b.lobeEnd, top);
        b.clipFrom = runFrom;
        b.clipTo = runTo;
        b.peak = runFrom + (runTo - runFrom) / 2;
        for (int i = runFrom; i <= runTo; ++i)
            if (b.x[size_t(i)] > b.x[size_t(b.peak)])
                b.peak = i;
    }
    b.onset = leadingEdgeOnset(b.x, b.peak, b.lobeStart, b.amp);
    b.noise = analysis::stepNoiseDeviation(b.x.data(), n);
    b.flat = false;
    return b;
}

// x at a fractional index, 0 outside.
double sampleAt(const std::vector<double>& x, double t)
{
    const int i = int(std::floor(t));
    if (i < 0 || i + 1 >= int(x.size()))
        return 0.0;
    const double f = t - i;
    return x[size_t(i)] * (1.0 - f) + x[size_t(i + 1)] * f;
}

// The exposed segment's ringing: each arrival comes back r times as large after d samples.
struct Reverb {
    bool found = false;
    double delay = 0.0; // samples
    double r = 0.0;
};

// The delay and factor that best predict the wave after the incident from itself: for each delay
// the least-squares factor over a window that starts past the incident pulse and holds two more
// copies, and the share of the window's energy it explains. The grout entry is the first change of
// impedance down the rod, so of the delays that explain nearly as much as the best one the earliest
// wins: a void's closing echo is of the same sign as the grout entry's and comes later.
Reverb findReverb(const std::vector<double>& y, double head, int peak, int maxDelay, double noise)
{
    const int n = int(y.size());
    const double pulse = std::max(4.0, 2.0 * (double(peak) - head));
    const int from = int(std::ceil(head + 1.3 * pulse));
    std::vector<double> gains(size_t(std::max(0, maxDelay + 2)), 0.0);
    std::vector<double> factors(gains.size(), 0.0);
    double bestGain = 0.0;
    // A copy closer than half the pulse cannot be told from the pulse's own shape; it stays part of
    // every arrival's shape then.
    const int minDelay = std::max(3, int(std::ceil(0.5 * pulse)));
    for (int d = minDelay; d <= maxDelay; ++d) {
        const int lo = std::max(from, d), to = std::min(n, from + int(pulse) + 2 * d);
        const int count = to - lo;
        double sxx = 0.0, sxy = 0.0, syy = 0.0;
        for (int i = lo; i < to; ++i) {
            const double a = y[size_t(i)], b = y[size_t(i - d)];
            sxx += a * a;
            sxy += a * b;
            syy += b * b;
        }
        // The window must hold more than noise, and the factor be of the grout entry's sign.
        if (!(syy > 0.0) || count < 4 || sxx < double(count) * 9.0 * noise * noise)
            continue;
        const double r = sxy / syy;
        if (!(r < -0.03 && r > -0.7))
            continue;
        gains[size_t(d)] = sxy * sxy / syy / sxx;
        factors[size_t(d)] = r;
        bestGain = std::max(bestGain, gains[size_t(d)]);
    }
    if (bestGain < 0.35)
        return Reverb();
    Reverb best;
    for (int d = minDelay; d <= maxDelay; ++d) {
        const double g = gains[size_t(d)];
        if (g >= kEarliestShare * bestGain && g >= gains[size_t(d - 1)] && g >= gains[size_t(d + 1)]) {
            best.delay = d;
            best.r = factors[size_t(d)];
            if (d > minDelay && d < maxDelay)
                best.delay += analysis::parabolicPeakOffset(gains[size_t(d - 1)], g, gains[size_t(d + 1)]);
            break;
        }
    }
    best.found = true;
    return best;
}

// x[i] - r x[i - d] after the head: every ringing train of the exposed segment back to one arrival.
std::vector<double> removeReverb(const std::vector<double>& y, const Reverb& rv)
{
    if (!rv.found)
        return y;
    std::vector<double> out(y.size());
    for (size_t i = 0; i < y.size(); ++i)
        out[i] = y[i] - rv.r * sampleAt(y, double(i) - rv.delay);
    return out;
}

// The arrival train again (for the peaks the engineer sees on the wave): x[i] + r out[i - d].
std::vector<double> addReverb(const std::vector<double>& x, const Reverb& rv)
{
    std::vector<double> out = x;
    if (!rv.found)
        return out;
    const int extra = int(std::ceil(3.0 * rv.delay)) + 2;
    out.resize(x.size() + size_t(extra), 0.0);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += rv.r * sampleAt(out, double(i) - rv.delay);
    return out;
}

double peakOf(const std::vector<double>& x)
{
    double p = 0.0;
    for (double v : x)
        p = std::max(p, v);
    return p;
}

// The sensor's ringing after the incident pulse: a damped oscillation fitted to what follows the
// pulse (a second-order linear prediction gives its frequency and decay, least squares its size and
// phase) and taken off the wave from there on. Nothing is taken off where the stretch after the
// pulse is not such an oscillation.
void removeRinging(std::vector<double>& y, int from, int length, double noise)
{
    const int n = int(y.size());
    const int to = std::min(n, from + length);
    if (to - from < 16)
        return;
    double r11 = 0, r12 = 0, r22 = 0, b1 = 0, b2 = 0, energy = 0;
    for (int i = from + 2; i < to; ++i) {
        const double y0 = y[size_t(i)], y1 = y[size_t(i - 1)], y2 = y[size_t(i - 2)];
        r11 += y1 * y1;
        r12 += y1 * y2;
        r22 += y2 * y2;
        b1 += y0 * y1;
        b2 += y0 * y2;
        energy += y0 * y0;
    }
    const double det = r11 * r22 - r12 * r12;
    if (!(det > 0.0) || energy < double(to - from) * 25.0 * noise * noise)
        return;
    const double a1 = (b1 * r22 - b2 * r12) / det, a2 = (b2 * r11 - b1 * r12) / det;
    if (!(a1 * a1 + 4.0 * a2 < 0.0))
        return; // real poles: no oscillation
    const double radius = std::sqrt(-a2);
    const double angle = std::acos(std::clamp(a1 / (2.0 * radius), -1.0, 1.0));
    if (!(radius > 0.7 && radius < 0.9995) || angle * double(to - from) < 3.0 * 3.14159265358979)
        return;
    double residual = 0.0;
    for (int i = from + 2; i < to; ++i) {
        const double e = y[size_t(i)] - a1 * y[size_t(i - 1)] - a2 * y[size_t(i - 2)];
        residual += e * e;
    }
    if (residual > 0.4 * energy)
        return;
    // Size and phase: y[from + k] ~ radius^k (c cos(angle k) + s sin(angle k)).
    double uu = 0, uv = 0, vv = 0, yu = 0, yv = 0;
    for (int i = from; i < to; ++i) {
        const double k = i - from, g = std::pow(radius, k);
        const double u = g * std::cos(angle * k), v = g * std::sin(angle * k);
        uu += u * u;
        uv += u * v;
        vv += v * v;
        yu += y[size_t(i)] * u;
        yv += y[size_t(i)] * v;
    }
    const double d2 = uu * vv - uv * uv;
    if (!(d2 > 0.0))
        return;
    const double c = (yu * vv - yv * uv) / d2, sn = (yv * uu - yu * uv) / d2;
    double g = 1.0;
    for (int i = from; i < n && g > 1e-4; ++i, g *= radius) {
        const double k = i - from;
        y[size_t(i)] -= g * (c * std::cos(angle * k) + sn * std::sin(angle * k));
    }
}

// The template spread by a one-sided exponential of theta samples, with its tail.
std::vector<double> spreadTemplate(const std::vector<double>& tpl, double theta)
{
    if (theta <= 0.0)
        return tpl;
    std::vector<double> out(tpl.size() + size_t(std::ceil(5.0 * theta)), 0.0);
    const double a = std::exp(-1.0 / theta);
    double acc = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        acc = a * acc + (1.0 - a) * (i < tpl.size() ? tpl[i] : 0.0);
        out[i] = acc;
    }
    return out;
}

double dot(const double* a, const double* b, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

// One echo of the template's shape fitted at a candidate.
struct EchoFit {
    int lag = 0; // first sample of the template
    double offset = 0.0; // sub-sample refinement
    double theta = 0.0; // spreading
    double amp = 0.0; // template scale
    double score = 0.0; // matched filter output, template of unit norm
    double peak = 0.0; // the fitted echo's peak relative to the incident's, as seen on the wave
    bool voidPair = false;
    int pairSpacing = 0; // where the pair's opposite echo lies, samples after this one
    double pairShare = 0.0; // its size over this one's
};

struct Search {
    const std::vector<double>* wave = nullptr; // reverberation removed
    const std::vector<double>* incident = nullptr; // incident pulse, from its first sample
    Reverb rv;
    const std::vector<double>& y() const { return *wave; }
    const std::vector<double>& tpl() const { return *incident; }
    double incidentPeak = 0.0; // the incident as seen on the wave
    double mfNoise = 0.0; // matched filter noise for a template of unit norm
    int voidSpan = 0;
    double spreadPerLag = 0.0; // widest spreading allowed for, samples per sample of travel
    int origin = 0; // the template's first sample: lags count from there
};

// Best spreading and lag for a candidate near `lag`: the template of the bank that explains most of
// the wave there.
EchoFit fitEcho(const Search& s, int lag, int reach)
{
    const int n = int(s.y().size());
    EchoFit best;
    best.score = -1e300;
    const double maxTheta = s.spreadPerLag * std::max(0, lag - s.origin);
    std::vector<double> scores;
    for (int k = 0; k <= kSpreadSteps; ++k) {
        const double theta = maxTheta * double(k) / kSpreadSteps;
        const std::vector<double> t = spreadTemplate(s.tpl(), theta);
        const double norm = std::sqrt(dot(t.data(), t.data(), int(t.size())));
        if (!(norm > 0.0))
            continue;
        const int m = int(t.size());
        const int lo = std::max(0, lag - reach), hi = std::min(n - m, lag + reach);
        scores.assign(size_t(std::max(0, hi - lo + 1)), 0.0);
        for (int l = lo; l <= hi; ++l)
            scores[size_t(l - lo)] = dot(s.y().data() + l, t.data(), m) / norm;
        for (int l = lo; l <= hi; ++l) {
            const double v = scores[size_t(l - lo)];
            if (v <= best.score)
                continue;
            best.score = v;
            best.lag = l;
            best.theta = theta;
            best.amp = v / norm;
            const double ym = l > lo ? scores[size_t(l - lo - 1)] : v;
            const double yp = l < hi ? scores[size_t(l - lo + 1)] : v;
            best.offset = analysis::parabolicPeakOffset(ym, v, yp);
        }
    }
    return best;
}

// Whether the candidate is the first of a void's two echoes: a same-sign echo and, right after it, an
// opposite one of much its size. When the void is short the two overlap into one swing, so both
// echoes are placed anew (the first within half a template of the single fit, the second up to
// voidSpan after it) and fitted together; the pair wins when its second echo is of the opposite
// sign, at least kVoidPairShare of the first, clear of the noise, and the pair explains the wave
// there clearly better than one echo does.
struct PairFit {
    bool found = false;
    int spacing = 0; // samples from the first echo to the second
    double share = 0.0; // the second's size over the first's (negative)
};

PairFit voidPairAfter(const Search& s, const EchoFit& f)
{
    const int n = int(s.y().size());
    PairFit best;
    double bestExplained = 0.0;
    for (const double theta : {f.theta, 0.0}) {
        const std::vector<double> t = spreadTemplate(s.tpl(), theta);
        const int m = int(t.size());
        const double energy = dot(t.data(), t.data(), m);
        if (!(energy > 0.0))
            continue;
        const double norm = std::sqrt(energy);
        std::vector<double> rj(size_t(s.voidSpan + 1), 0.0);
        for (int j = 0; j <= s.voidSpan && j < m; ++j)
            rj[size_t(j)] = dot(t.data(), t.data() + j, m - j);
        const int from = std::max(0, f.lag - m / 2), to = std::min(n - m, f.lag + m / 2 + s.voidSpan);
        if (to <= from)
            continue;
        std::vector<double> c(size_t(to - from + 1));
        for (int l = from; l <= to; ++l)
            c[size_t(l - from)] = dot(s.y().data() + l, t.data(), m);
        // What one echo explains at best, over the whole bank.
        double single = f.score > 0.0 ? f.score * f.score : 0.0;
        for (int l = from; l <= std::min(to, f.lag + m / 2); ++l)
            if (c[size_t(l - from)] > 0.0)
                single = std::max(single, c[size_t(l - from)] * c[size_t(l - from)] / energy);
        for (int l1 = from; l1 <= std::min(to, f.lag + m / 2); ++l1) {
            const double c1 = c[size_t(l1 - from)];
            if (!(c1 > 0.0))
                continue;
            for (int j = 1; j <= s.voidSpan && l1 + j <= to; ++j) {
                const double r = rj[size_t(j)];
                if (std::abs(r) > 0.8 * energy)
                    continue; // too close to tell two echoes from one
                const double c2 = c[size_t(l1 + j - from)];
                const double det = energy * energy - r * r;
                const double a = (c1 * energy - c2 * r) / det, b = (c2 * energy - c1 * r) / det;
                if (!(a > 0.0) || b > -kVoidPairShare * a || -b * norm < kDetectSigmas * s.mfNoise)
                    continue;
                const double explained = a * c1 + b * c2;
                if (explained >= 1.2 * single && explained > bestExplained) {
                    bestExplained = explained;
                    best = {true, l1 + j - f.lag, b / a};
                }
            }
        }
    }
    return best;
}

// The fitted echo's peak as the engineer sees it on the wave, relative to the incident's.
double seenPeak(const Search& s, const EchoFit& f)
{
    std::vector<double> t = spreadTemplate(s.tpl(), f.theta);
    for (double& v : t)
        v *= f.amp;
    return peakOf(addReverb(t, s.rv)) / s.incidentPeak;
}

// 0..1 from how far an echo stands above the noise: 0.5 at 6 deviations, 0.9 near 12.
double snrConfidence(double snr)
{
    if (!(snr > 0.0))
        return 0.0;
    return 1.0 / (1.0 + std::pow(6.0 / snr, 3.0));
}

QString blowsText(BlowUse use, const std::vector<int>& used)
{
    QStringList numbers;
    for (int i : used)
        numbers << QString::number(i + 1);
    switch (use) {
    case BlowUse::Combined:
        return tr("%1次锤击对齐叠加（第%2次）").arg(used.size()).arg(numbers.join(QStringLiteral("、")));
    case BlowUse::Cleanest:
        return tr("取最清晰的第%1次锤击").arg(numbers.value(0));
    case BlowUse::Single:
        break;
    }
    return tr("单次锤击（第%1次）").arg(numbers.value(0));
}

ReadingProposal badInput(const QString& why)
{
    ReadingProposal p;
    p.status = ReadingStatus::BadInput;
    p.error = why;
    p.reason = why;
    return p;
}

// The lengths and the evaluation of a bottom at `bottom` with the given marks.
void evaluateLengths(int head, int free, int bottom, double ratio, const ReadingInput& in,
    std::optional<float>& measured, std::optional<bool>& isShort, std::optional<float>& compactness,
    std::optional<int>& grade)
{
    float exposed = 0.0f, len = 0.0f;
    computeSegmentLengths(nullptr, 0, free, bottom, head, in.v1, in.v2, 1.0 / in.sampleRate, exposed, len);
    measured = len;
    isShort = in.designLength > 0.0 ? std::optional<bool>(!lengthAcceptable(len, in.designLength))
                                    : std::optional<bool>();
    const CompactnessResult c = computeCompactness(float(ratio), len, in.designLength);
    compactness = floorCompactness(c.fCompactness);
    grade = c.nGrade;
}

// The blows shifted onto the reference's head, scaled to their incident peaks and averaged with
// weights from their noise. Returns the weight sum (1 / combined noise^2 relative to the incident).
double combine(const std::vector<Blow>& blows, const Blow& ref, std::vector<double>& y)
{
    const int n = int(ref.x.size());
    y.assign(size_t(n), 0.0);
    std::vector<double> weight(size_t(n), 0.0);
    // Where some blow was clipped and another was not, the filled-in top stays out.
    std::vector<int> unclipped(size_t(n), 0);
    for (const Blow& b : blows) {
        if (!b.used)
            continue;
        const int shift = int(std::lround(b.onset - ref.onset));
        for (int i = 0; i < n; ++i)
            if (i + shift < b.clipFrom || i + shift > b.clipTo)
                ++unclipped[size_t(i)];
    }
    double weightSum = 0.0;
    for (const Blow& b : blows) {
        if (!b.used)
            continue;
        const int shift = int(std::lround(b.onset - ref.onset));
        const double rel = b.noise > 0.0 ? b.noise / b.amp : 1e-6;
        const double w = 1.0 / (rel * rel);
        weightSum += w;
        for (int i = 0; i < n; ++i) {
            const int j = i + shift;
            if (j < 0 || j >= n || (j >= b.clipFrom && j <= b.clipTo && unclipped[size_t(i)] > 0))
                continue;
            y[size_t(i)] += w * b.x[size_t(j)] / b.amp;
            weight[size_t(i)] += w;
        }
    }
    for (int i = 0; i < n; ++i)
        if (weight[size_t(i)] > 0.0)
            y[size_t(i)] /= weight[size_t(i)];
    return weightSum;
}

// How well a blow's incident (its first three pulse widths) matches the reference's, both scaled.
double incidentMatch(const Blow& b, const Blow& ref)
{
    const int n = int(ref.x.size());
    const int shift = int(std::lround(b.onset - ref.onset));
    const int from = std::max(0, ref.lobeStart),
              to = std::min(n, ref.lobeEnd + 2 * (ref.lobeEnd - ref.lobeStart));
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (int i = from; i < to; ++i) {
        const int j = i + shift;
        if (j < 0 || j >= n)
            continue;
        const double a = ref.x[size_t(i)], c = b.x[size_t(j)];
        sab += a * c;
        saa += a * a;
        sbb += c * c;
    }
    return saa > 0.0 && sbb > 0.0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

// What the search makes of the combined wave for one view of the exposed segment's ringing.
struct SceneContext {
    int n = 0;
    double fs = 0.0, k1 = 0.0, k2 = 0.0, v1 = 0.0, v2 = 0.0;
    double designDelay = 0.0, designLength = 0.0;
    double noiseCombined = 0.0, noiseBlow = 0.0;
};

struct Scene {
    Reverb rv;
    std::vector<double> yd; // ringing of both kinds taken off
    std::vector<double> tpl;
    double head = 0.0, free = 0.0;
    int i0 = 0;
    Search search;
    std::vector<EchoFit> singles; // in order of time
    std::vector<EchoFit> pairFits; // the candidates taken for voids
    std::optional<EchoFit> best; // the first echo not much weaker than the strongest
    std::optional<EchoFit> pick; // the same when it stands clear of the noise: the bottom
};

Scene searchScene(const std::vector<double>& y, const Blow& r, const Reverb& reverb, const SceneContext& c)
{
    const int n = c.n;
    Scene sc;
    sc.rv = reverb;
    sc.yd = removeReverb(y, reverb);
    std::vector<double>& yd = sc.yd;

    // The head again on the incident alone, and the template from it.
    int lobeStart = 0, lobeEnd = 0;
    lobeAround(yd, r.peak, lobeStart, lobeEnd);
    const int pulse = std::max(4, lobeEnd - lobeStart);
    removeRinging(yd, lobeEnd + 1,
        std::min(8 * pulse, c.designDelay > 0.0 ? int(0.4 * c.designDelay) : 8 * pulse), c.noiseCombined);
    sc.head = leadingEdgeOnset(yd, r.peak, lobeStart, yd[size_t(r.peak)]);
    sc.free = reverb.found ? sc.head + reverb.delay : sc.head;
    const int i0 = sc.i0 = std::clamp(int(std::floor(sc.head)), 0, n - 2);
    const int tplEnd = std::clamp(lobeEnd + 1, i0 + 2, n);
    sc.tpl.assign(yd.begin() + i0, yd.begin() + tplEnd);
    const std::vector<double>& tpl = sc.tpl;
    const int tplLen = tplEnd - i0;
    const double tplNorm = std::sqrt(dot(tpl.data(), tpl.data(), tplLen));

    // Candidates: the unspread template's matched filter peaks from past the incident to well past
    // the design length.
    const double noiseGain = std::sqrt(1.0 + reverb.r * reverb.r);
    sc.search = Search{&yd, &tpl, reverb, peakOf(addReverb(tpl, reverb)), c.noiseCombined * noiseGain,
        tplLen + int(2.0 * kMaxVoidMetres / c.v1 * c.fs), kSpreadPerMetre * c.v2, i0};
    const Search& search = sc.search;
    const int searchFrom = std::max(tplEnd, i0 + tplLen + tplLen / 4);
    const double exposedLags = sc.free - sc.head;
    const double designSpan = c.designDelay > 0.0
        ? exposedLags + std::max(0.0, c.designLength - exposedLags * c.k1) / c.k2
        : 0.6 * double(n - i0);
    const int searchTo = std::min(n - tplLen - 1, i0 + int(kSearchPastDesign * designSpan));
    if (searchTo > searchFrom && tplNorm > 0.0) {
        std::vector<double> cc(size_t(searchTo - searchFrom + 3));
        analysis::slidingCorrelation(
            yd.data(), n, tpl.data(), tplLen, searchFrom - 1, searchTo + 2, cc.data());
        auto at = [&](int k) { return cc[size_t(k - searchFrom + 1)] / tplNorm; };
        for (int k = searchFrom; k <= searchTo; ++k) {
            const double v = at(k);
            if (!(v > kDetectSigmas * search.mfNoise) || v < at(k - 1) || v < at(k + 1))
                continue;
            if (v / tplNorm < 0.5 * kAcceptSnr * c.noiseBlow)
                continue; // far too weak to become the bottom, even spread
            EchoFit f = fitEcho(search, k, tplLen / 2);
            f.peak = seenPeak(search, f);
            const PairFit pair = voidPairAfter(search, f);
            if (pair.found) {
                f.voidPair = true;
                f.pairSpacing = pair.spacing;
                f.pairShare = pair.share;
                sc.pairFits.push_back(f);
                continue;
            }
            if (!sc.singles.empty() && f.lag <= sc.singles.back().lag)
                continue; // the same echo found again from a neighbouring peak
            sc.singles.push_back(f);
        }
    }
    double strongest = 0.0;
    for (const EchoFit& f : sc.singles)
        strongest = std::max(strongest, f.peak);
    for (const EchoFit& f : sc.singles)
        if (f.peak >= kBottomShare * strongest) {
            sc.best = f;
            if (c.noiseBlow <= 0.0 || f.peak / c.noiseBlow >= kAcceptSnr)
                sc.pick = f;
            break;
        }
    return sc;
}

// The exposed segment's ringing read off the echoes: the two strongest "voids" with their opposite
// companion at the same delay and of the same share.
Reverb reverbFromPairs(std::vector<EchoFit> pairs)
{
    std::sort(pairs.begin(), pairs.end(), [](const EchoFit& a, const EchoFit& b) { return a.peak > b.peak; });
    if (pairs.size() < 2)
        return Reverb();
    const EchoFit& a = pairs[0];
    for (size_t i = 1; i < pairs.size(); ++i) {
        const EchoFit& b = pairs[i];
        if (std::abs(a.pairSpacing - b.pairSpacing) <= std::max(2, a.pairSpacing / 10)
            && std::abs(a.pairShare - b.pairShare) <= 0.2) {
            Reverb rv;
            rv.found = true;
            rv.delay = 0.5 * (a.pairSpacing + b.pairSpacing);
            rv.r = std::clamp(0.5 * (a.pairShare + b.pairShare), -0.7, -0.03);
            return rv;
        }
    }
    return Reverb();
}

} // namespace

const char* blowUseKey(BlowUse use)
{
    switch (use) {
    case BlowUse::Combined:
        return "combined";
    case BlowUse::Cleanest:
        return "cleanest";
    case BlowUse::Single:
        break;
    }
    return "single";
}

QString unclearEchoText()
{
    return tr("底端反射不清晰");
}

ReadingProposal readTestPoint(const ReadingInput& in)
{
    const int n = in.sampleCount;
    const int count = int(in.waves.size());
    if (count < 1 || n < 1)
        return badInput(tr("没有波形数据，无法判读"));
    for (const std::int32_t* w : in.waves)
        if (!w)
            return badInput(tr("没有波形数据，无法判读"));
    if (!(in.sampleRate > 0.0) || !std::isfinite(in.sampleRate))
        return badInput(tr("采样频率为0，无法判读"));
    if (!(in.v1 > 0.0) || !(in.v2 > 0.0) || !std::isfinite(in.v1) || !std::isfinite(in.v2))
        return badInput(tr("波速为0，无法判读"));
    if (!std::isfinite(in.designLength) || in.designLength < 0.0)
        return badInput(tr("设计长度无效，无法判读"));
    const double fs = in.sampleRate;

    ReadingProposal out;
    out.designLength = in.designLength;
    out.v1 = in.v1;
    out.v2 = in.v2;

    std::vector<Blow> blows;
    blows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int index = i < int(in.indexes.size()) ? in.indexes[size_t(i)] : i;
        blows.push_back(prepareBlow(in.waves[size_t(i)], n, i, index));
    }
    for (const Blow& b : blows) {
        WaveReading w;
        w.index = b.index;
        w.head = int(std::lround(b.onset));
        w.free = w.head;
        w.clipped = b.clipped;
        w.noise = b.noise;
        out.waves.push_back(w);
    }

    // The reference: the one asked for, else the cleanest blow, unclipped if there is one.
    int ref = -1;
    if (in.referenceWave >= 0 && in.referenceWave < count && !blows[size_t(in.referenceWave)].flat)
        ref = in.referenceWave;
    auto clean = [](const Blow& b) { return b.noise > 0.0 ? b.amp / b.noise : b.amp * 1e6; };
    for (int pass = 0; pass < 2 && ref < 0; ++pass)
        for (int i = 0; i < count; ++i) {
            const Blow& b = blows[size_t(i)];
            if (!b.flat && (pass == 1 || !b.clipped) && (ref < 0 || clean(b) > clean(blows[size_t(ref)])))
                ref = i;
        }
    if (ref < 0) {
        out.status = ReadingStatus::NoSignal;
        out.wave = blows[size_t(std::clamp(in.referenceWave, 0, count - 1))].index;
        out.reason = tr("波形平直，没有可判读的入射波");
        for (WaveReading& w : out.waves)
            w.reason = out.reason;
        return out;
    }
    const Blow& r = blows[size_t(ref)];
    out.wave = r.index;

    // A clipped blow's peak from an unclipped reference, where there is one: the scale that fits
    // its unclipped samples of the incident onto the reference's.
    if (!r.clipped)
        for (Blow& b : blows)
            if (b.clipped && !b.flat) {
                const int shift = int(std::lround(b.onset - r.onset));
                double sab = 0.0, saa = 0.0;
                for (int i = std::max(0, r.lobeStart); i <= r.lobeEnd && i < n; ++i) {
                    const int j = i + shift;
                    if (j < 0 || j >= n || (j >= b.clipFrom && j <= b.clipTo))
                        continue;
                    sab += r.x[size_t(i)] * b.x[size_t(j)];
                    saa += r.x[size_t(i)] * r.x[size_t(i)];
                }
                if (saa > 0.0 && sab > 0.0)
                    b.amp = r.amp * sab / saa;
            }

    // The blows whose incident looks like the reference's go in.
    for (Blow& b : blows)
        b.used = !b.flat && (&b == &r || incidentMatch(b, r) >= kBlowMatch);
    std::vector<double> y;
    const double weightSum = combine(blows, r, y);
    for (const Blow& b : blows)
        if (b.used) {
            out.usedWaves.push_back(b.index);
            out.waves[size_t(b.pos)].used = true;
        }
    out.blowUse = out.usedWaves.size() > 1 ? BlowUse::Combined
        : count > 1                        ? BlowUse::Cleanest
                                           : BlowUse::Single;
    out.blowsText = blowsText(out.blowUse, out.usedWaves);
    // Noise of the combined wave, and of one blow as the record shows it (relative to the incident).
    const double noiseCombined = weightSum > 0.0 ? 1.0 / std::sqrt(weightSum) : 0.0;
    std::vector<double> rel;
    for (const Blow& b : blows)
        if (b.used)
            rel.push_back(b.noise / b.amp);
    const double noiseBlow = analysis::medianInPlace(rel.data(), int(rel.size()));

    // The exposed segment's ringing, and the free end it gives.
    const double k1 = in.v1 / (2.0 * fs);
    const double k2 = in.v2 / (2.0 * fs);
    const double designDelay = in.designLength > 0.0 ? in.designLength / k2 : 0.0;
    int maxDelay = int(kMaxExposedMetres / k1);
    if (designDelay > 0.0)
        maxDelay = std::min(maxDelay, int(0.4 * designDelay));
    const SceneContext ctx{
        n, fs, k1, k2, in.v1, in.v2, designDelay, in.designLength, noiseCombined, noiseBlow};
    // Everything from here on depends on the exposed segment's ringing; when none is found and
    // every echo then looks like a void (an echo and an opposite one after it), the echoes all
    // carrying the same opposite companion at the same delay is that ringing after all, and the
    // search runs once more with it.
    Scene sc = searchScene(y, r, findReverb(y, r.onset, r.peak, maxDelay, noiseCombined), ctx);
    if (!sc.rv.found && !sc.pick) {
        const Reverb again = reverbFromPairs(sc.pairFits);
        if (again.found) {
            Scene second = searchScene(y, r, again, ctx);
            if (second.pick)
                sc = std::move(second);
        }
    }
    sc.search.wave = &sc.yd;
    sc.search.incident = &sc.tpl;
    const Reverb& rv = sc.rv;
    const std::vector<double>& tpl = sc.tpl;
    const double head = sc.head, free = sc.free;
    const int i0 = sc.i0, tplLen = int(tpl.size());
    const Search& search = sc.search;
    const std::vector<EchoFit>& singles = sc.singles;
    const int pairs = int(sc.pairFits.size());
    const EchoFit* pick = sc.best ? &*sc.best : nullptr;
    out.head = int(std::lround(head));
    out.free = int(std::lround(free));
    const double incidentPeak = search.incidentPeak;

    const double snr = pick ? (noiseBlow > 0.0 ? pick->peak / noiseBlow : 1e6) : 0.0;
    const bool clear = pick && snr >= kAcceptSnr;
    QStringList notes;
    double bottom = 0.0;
    if (clear) {
        bottom = double(pick->lag) + pick->offset + (head - double(i0));
        out.status = ReadingStatus::Read;
        out.bottom = int(std::lround(bottom));
        out.ratio = pick->peak;
        out.echoSnr = snr;
        evaluateLengths(out.head, out.free, *out.bottom, *out.ratio, in, out.measuredLength, out.isShort,
            out.compactness, out.grade);
        double conf = snrConfidence(snr);
        int before = 0;
        for (const EchoFit& f : singles)
            if (&f < pick)
                ++before;
        if (pairs || before)
            conf *= 0.85;
        if (r.clipped)
            conf *= 0.9;
        out.confidence = std::clamp(conf, 0.0, 1.0);
        notes << (snr >= 12.0 ? tr("底端反射清晰（高出噪声%1倍）") : tr("底端反射较弱（高出噪声%1倍）"))
                     .arg(snr, 0, 'f', 1);
        if (out.isShort.value_or(false))
            notes << tr("实测长度%1 m，短于设计长度%2 m")
                         .arg(double(*out.measuredLength), 0, 'f', 2)
                         .arg(in.designLength, 0, 'f', 2);
        if (pairs)
            notes << tr("其前%1处成对反射判为缺陷").arg(pairs);
        if (r.clipped)
            notes << tr("顶端削顶，入射波幅值由两侧估计");
    } else {
        out.status = ReadingStatus::NoClearEcho;
        // How sure the refusal is: less so where something nearly passed.
        out.confidence = std::clamp(1.0 - snrConfidence(snr), 0.0, 1.0);
        notes << unclearEchoText();
    }
    out.reason = notes.join(tr("；"));

    // Each wave's own view of the proposal: its head and free end, and the bottom echo found again in
    // it near where the proposal puts it.
    for (Blow& b : blows) {
        WaveReading& w = out.waves[size_t(b.pos)];
        if (b.flat) {
            w.reason = tr("波形平直，没有可判读的入射波");
            continue;
        }
        const double shift = b.onset - r.onset;
        w.head = int(std::lround(head + shift));
        w.free = int(std::lround(free + shift));
        if (!clear) {
            w.reason = unclearEchoText();
            continue;
        }
        std::vector<double> xb(b.x.size());
        for (size_t i = 0; i < xb.size(); ++i)
            xb[i] = b.x[i] / b.amp;
        const std::vector<double> xd = removeReverb(xb, rv);
        const Search own{
            &xd, &tpl, rv, incidentPeak, b.noise / b.amp, search.voidSpan, search.spreadPerLag, i0};
        EchoFit f = fitEcho(own, int(std::lround(pick->lag + shift)), std::max(2, tplLen / 4));
        f.peak = seenPeak(own, f);
        const double at = double(f.lag) + f.offset + (head - double(i0));
        w.bottom = int(std::lround(at));
        w.ratio = f.peak;
        w.echoSnr = b.noise > 0.0 ? f.peak * b.amp / b.noise : 0.0;
        evaluateLengths(
            w.head, w.free, *w.bottom, *w.ratio, in, w.measuredLength, w.isShort, w.compactness, w.grade);
        w.confidence = snrConfidence(w.echoSnr);
        w.reason = w.echoSnr >= kAcceptSnr ? tr("本次锤击可见底端反射") : tr("本次锤击中底端反射弱于噪声");
    }
    return out;
}

std::uint32_t readingV1(const TestDataFile& data, const ReadingOptions& options)
{
    if (options.v1)
        return *options.v1;
    return data.acq().nFreeSegVFile ? data.acq().nFreeSegVFile : std::uint32_t(data.record().nFreeSegV);
}

std::uint32_t readingV2(const TestDataFile& data, const ReadingOptions& options)
{
    if (options.v2)
        return *options.v2;
    return data.acq().nWaveVelocity ? data.acq().nWaveVelocity : std::uint32_t(data.record().nConcreteSegV);
}

ReadingProposal readTestPoint(const TestDataFile& data, const ReadingOptions& options)
{
    ReadingInput in;
    const int waves = data.waveCount();
    if (options.wave >= 0) {
        if (options.wave >= waves)
            return badInput(tr("第%1个波形不存在：该测点只有%2个波形").arg(options.wave).arg(waves));
        in.waves.push_back(data.wave(options.wave));
        in.indexes.push_back(options.wave);
    } else {
        for (int i = 0; i < waves; ++i) {
            in.waves.push_back(data.wave(i));
            in.indexes.push_back(i);
        }
    }
    in.sampleCount = data.sampleCount();
    in.sampleRate = double(std::uint32_t(data.record().nSampleRate));
    in.v1 = readingV1(data, options);
    in.v2 = readingV2(data, options);
    in.designLength = double(std::uint32_t(data.record().nDesignLen)) * 0.001;
    return readTestPoint(in);
}

ReadingProposal readTestPointFile(const QString& path, const ReadingOptions& options)
{
    TestDataFile data;
    const FileResult r = data.read(path);
    if (!r)
        return badInput(r.message());
    return readTestPoint(data, options);
}

bool applyProposal(const ReadingProposal& proposal, ModelRecord& rec, ProjectInfoBlock& block)
{
    if (!proposal.bottom || !proposal.ratio)
        return false;
    ModelRecord r = rec;
    r.nHeadPos = proposal.head;
    r.nFreePos = proposal.free;
    r.nTailPos = *proposal.bottom;
    r.nFreeSegV = std::uint32_t(std::lround(proposal.v1));
    r.nConcreteSegV = std::uint32_t(std::lround(proposal.v2));
    r.dAmpRatio = *proposal.ratio;
    ProjectInfoBlock b = block;
    evaluateRecord(r, b);
    setEvaluationState(r, EvaluationState::Automatic, float(proposal.confidence));
    rec = r;
    block = b;
    return true;
}
