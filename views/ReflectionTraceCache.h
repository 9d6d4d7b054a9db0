// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/WaveBlock.h"
#include "signal/SignalParams.h"

#include <array>
#include <vector>

// The last three reflection traces (analysis modes 103 and 106) of one view, with what they were
// computed from: the mode, the routines' parameters and the input values. A repaint with the same
// wave and parameters draws them again instead of searching again: the search is fast on the
// waves records give (flat stretches are skipped), but a wave without flat pairs on which no lag
// gives a peak still costs m full steps, and a view repaints whenever it is uncovered.
class ReflectionTraceCache {
public:
    using Traces = std::array<std::vector<double>, 3>;

    // The traces for input x (kMaxSamples values, as the view hands them to the routines) in mode
    // 103 or 106 under p; computed on a miss.
    const Traces& traces(int mode, const SignalParams& p, const double* x);

    // How many times traces() had to compute (for the tests).
    int computeCount() const { return m_nComputed; }

private:
    bool matches(int mode, const SignalParams& p, const double* x) const;

    int m_nMode = 0;
    SignalParams m_params;
    std::vector<double> m_input;
    Traces m_traces;
    int m_nComputed = 0;
};
