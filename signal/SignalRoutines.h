// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signal/SignalParams.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSignal)

// The analyses the lower view of the analysis page draws. Each works on m = p.visibleCount()
// values of x (see SignalParams) and writes into out, which the caller zero-filled and which holds
// at least m values (an 8192-value array always does). A routine that fails leaves out as it was.
// The forms without p read the settings store, as the window's repaint does. All run on the
// calling thread and keep no state of their own (the spectrum's plan cache aside).

// Mode 100: the first floor(m / 2) values of out get the single-sided power spectrum
// (analysis::powerSpectrum; its header gives the scaling). Returns the layer's code, which is also
// logged ("errType:").
int calcPowerSpectrum(const SignalParams& p, const double* x, double* out);
int calcPowerSpectrum(const double* x, double* out);

// Mode 101: the phase (milliradians) of the wave at its dominant spectral line, sample by sample,
// from a 12-sample quadrature window; the last 12 values are 0.
void calcPhase(const SignalParams& p, const double* x, double* out);
void calcPhase(const double* x, double* out);

// Modes 102 and 106: the filter of the filter panel (order 1): nFilterMode 1 band pass, or high pass
// when nFreqHigh is -1, or low pass when nFreqLow is -1; nFilterMode 2 band stop; any other mode
// leaves out alone. Mode 106 always band-passes 500 .. 10000 Hz. A cut-off the layer refuses
// (-1 on a band, at or above fs / 2, lower not below upper) leaves out alone too.
void runDigitalFilter(const SignalParams& p, const double* x, double* out);
void runDigitalFilter(const double* x, double* out);

// Modes 104 and 105: derivative and running integral over time, with x[0] and x[m - 1] as the
// values before the first and after the last sample (formulas in signal/Calculus.h). The view
// draws the integral times 10000.
void calcDifferential(const SignalParams& p, const double* x, double* out);
void calcDifferential(const double* x, double* out);
void calcIntegral(const SignalParams& p, const double* x, double* out);
void calcIntegral(const double* x, double* out);

// The constant of calcPhase's angular step, as the instrument's software had it (not 2 pi).
constexpr double kPhaseTwoPi = 6.2831852;
