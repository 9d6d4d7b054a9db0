// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/SignalRoutines.h"

#include "signal/AnalysisMode.h"
#include "signal/AnalysisStatus.h"
#include "signal/ButterworthFilter.h"
#include "signal/Calculus.h"
#include "signal/PowerSpectrum.h"

#include <QDebug>

#include <cmath>
#include <exception>

// Runs the analyses on one wave: each routine takes its length from visibleCount and passes it on
// to the analysis layer, with the sampling rate or step from the same parameters. Only the phase
// is worked out here, on top of the power spectrum. The forms without parameters take a fresh copy
// of the store's settings and forward to the others.
Q_LOGGING_CATEGORY(lcSignal, "halvix.signal")

int calcPowerSpectrum(const SignalParams& p, const double* x, double* out)
{
    const int m = p.visibleCount();
    double df = 0.0; // not used: the view knows its own frequency axis
    // Preset so that an exception thrown before the assignment still returns a failure code.
    int rc = kAnalysisBadCount;
    try {
        rc = analysis::powerSpectrum(x, m, p.dt(), out, &df);
        qCDebug(lcSignal) << "errType:" << rc;
    } catch (const std::exception& e) {
        qCDebug(lcSignal) << "err:" << e.what();
    }
    return rc;
}

int calcPowerSpectrum(const double* x, double* out)
{
    return calcPowerSpectrum(SignalParams::fromStore(), x, out);
}

void calcPhase(const SignalParams& p, const double* x, double* out)
{
    const int m = p.visibleCount();
    if (m < 1)
        return;
    // out serves as scratch here: it holds the spectrum until the peak is found, then the phase
    // overwrites it.
    if (calcPowerSpectrum(p, x, out) != 0)
        return; // no spectrum (bad fs): out is as the caller left it

    int kp = 0;
    double best = 0.0;
    for (int k = 0; k < m / 2; ++k) {
        // The strict comparison keeps the lowest of equal peaks, and leaves kp at 0 when no line
        // is above 0.
        if (out[k] > best) {
            best = out[k];
            kp = k;
        }
    }
    const double fs = p.dSampleFreq;
    // Radians per sample: fs and dt cancel but for rounding, so kp = 64 with m = 8192 gives about
    // 0.0491.
    const double omega = double(kp) * fs / double(m) * kPhaseTwoPi * p.dt();

    double g = 0.0;
    for (int i = 0; i < m; ++i)
        g = std::max(g, x[i]);
    // The scale cancels in atan2; a wave with no positive sample would divide by 0 and draw NaN,
    // so it is taken unscaled.
    const double inv = g > 0.0 ? 1.0 / g : 1.0;

    // At omega = 0 (no spectral line above 0) sin(12 w) / (12 sin w) is 0 / 0; its limit 1 makes
    // c = 0 and the phase 0 instead of NaN.
    const double sinw = std::sin(omega);
    const double s = sinw != 0.0 ? std::sin(12.0 * omega) / (12.0 * sinw) : 1.0;
    // Over a centred window the cosine sum grows by 1 + s and the sine sum by 1 - s; c evens the
    // two out before atan2.
    const double c = (1.0 - s) / (1.0 + s);

    double cw[12], sw[12];
    for (int k = 0; k < 12; ++k) {
        cw[k] = std::cos(double(k - 5) * omega) * inv;
        sw[k] = std::sin(double(k - 5) * omega) * inv;
    }
    // Writes indexes 0 to m - 13, and nothing when m is 12 or less.
    for (int o = 0; o + 12 < m; ++o) {
        double u = 0.0, v = 0.0;
        const double* a = x + o;
        for (int k = 0; k < 12; ++k) {
            u += cw[k] * a[k];
            v += sw[k] * a[k];
        }
        out[o] = 1000.0 * std::atan2(c * u, v);
    }
    // Also clears spectrum values left in a short wave: with m = 20 the spectrum filled 0 to 9 and
    // the loop above replaced only 0 to 7.
    for (int i = std::max(0, m - 12); i < m; ++i)
        out[i] = 0.0;
}

void calcPhase(const double* x, double* out)
{
    calcPhase(SignalParams::fromStore(), x, out);
}

void runDigitalFilter(const SignalParams& p, const double* x, double* out)
{
    const int m = p.visibleCount();
    if (m < 1)
        return;
    double lo = p.nFreqLow, hi = p.nFreqHigh;
    int mode = p.nFilterMode;
    // This mode overrides both cut-offs and the filter mode, so the panel's choice has no effect
    // on it.
    if (p.nAnalysisMode == kFilteredReflection) {
        lo = 500.0;
        hi = 10000.0;
        mode = 1;
    }
    const double fs = p.dSampleFreq;
    if (mode == 2)
        analysis::butterworthBandStop(x, m, fs, lo, hi, 1, out);
    else if (mode == 1) {
        // Comparing with -1.0 is exact, since the cut-offs are converted from int. The high
        // cut-off is tested first and so decides when both are -1.
        if (hi == -1.0)
            analysis::butterworthHighPass(x, m, fs, lo, 1, out);
        else if (lo == -1.0)
            analysis::butterworthLowPass(x, m, fs, hi, 1, out);
        else
            analysis::butterworthBandPass(x, m, fs, lo, hi, 1, out);
    }
}

void runDigitalFilter(const double* x, double* out)
{
    runDigitalFilter(SignalParams::fromStore(), x, out);
}

void calcDifferential(const SignalParams& p, const double* x, double* out)
{
    const int m = p.visibleCount();
    // The test also guards the end values: with m = 0, x[m - 1] would read before the wave.
    if (m >= 1)
        analysis::derivative(x, m, p.dt(), x[0], x[m - 1], out);
}

void calcDifferential(const double* x, double* out)
{
    calcDifferential(SignalParams::fromStore(), x, out);
}

void calcIntegral(const SignalParams& p, const double* x, double* out)
{
    const int m = p.visibleCount();
    if (m >= 1)
        analysis::runningIntegral(x, m, p.dt(), x[0], x[m - 1], out);
}

void calcIntegral(const double* x, double* out)
{
    calcIntegral(SignalParams::fromStore(), x, out);
}
