// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class SettingsStore;

// The settings the analysis routines read, as one value: the routines take it from the settings
// store on every call (so the panels' changes apply at the next repaint), tests and halvix-cli
// build it themselves.
struct SignalParams {
    double dSampleFreq = 500000.0; // fs, Hz; dt = 1 / fs
    int nSampleCount = 8192; // samples per wave
    double dStretch = 1.0; // horizontal stretch
    int nFreqLow = 2500; // Hz, -1 for none
    int nFreqHigh = 6000; // Hz, -1 for none
    int nFilterMode = 1; // 1 pass band, 2 stop band
    int nAnalysisMode = 100; // 100 .. 106
    int nAmpType = 0; // 0 none, 1 constant, 2 exponential, 3 logarithmic
    double dAmpFactor = 2.5;

    static SignalParams fromStore(const SettingsStore& store);
    static SignalParams fromStore(); // the process's store

    // m = floor(nSampleCount / dStretch), the values on screen, kept within 0 .. min(nSampleCount,
    // 8192): a stretch below 1 (never set by the edit commands) must not make a routine read past
    // the wave, and no buffer holds more than 8192 values. 0 (no samples, or a stretch that is not
    // a number) means there is nothing to compute and the routines leave their output alone.
    int visibleCount() const;
    // nSampleCount kept within 0 .. 8192, the length of the amplification curve.
    int sampleCount() const;
    double dt() const { return 1.0 / dSampleFreq; }
};
