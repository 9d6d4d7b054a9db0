// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/WaveBlock.h"
#include "signal/SignalParams.h"

#include <array>
#include <memory>
#include <vector>

class ReflectionSearch;

// The last three reflection traces (analysis modes 103 and 106) of one view, with what they were
// computed from: the mode, the routines' parameters and the input values. A repaint with the same
// wave and parameters draws them again instead of searching again. A search runs in slices of a
// few milliseconds, one per paint, so that no paint waits for all of it: the search's worst case
// (no lag gives a peak) takes a few milliseconds at 8192 samples, more on a slow machine.
class ReflectionTraceCache {
public:
    using Traces = std::array<std::vector<double>, 3>;

    ReflectionTraceCache();
    ~ReflectionTraceCache();

    // The traces for input x (kMaxSamples values, as the view hands them to the routines) in mode
    // 103 or 106 under p; null while their search is still running, which this call took on for
    // about budgetMs (call again, from the next paint).
    const Traces* traces(int mode, const SignalParams& p, const double* x, double budgetMs);
    bool pending() const { return bool(m_pSearch); }

    // How many searches traces() had to start (for the tests).
    int computeCount() const { return m_nComputed; }

    // The slice a paint spends on a search; tests make it 0 (a few lags per paint).
    static double sliceBudgetMs();
    static void setSliceBudgetMs(double ms);

private:
    bool matches(int mode, const SignalParams& p, const double* x) const;

    int m_nMode = 0;
    SignalParams m_params;
    std::vector<double> m_input;
    std::unique_ptr<ReflectionSearch> m_pSearch; // the search under way, for the input above
    bool m_bReady = false;
    Traces m_traces;
    int m_nComputed = 0;
};
