// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/WaveBlock.h"
#include "signal/SignalParams.h"

#include <memory>

// Reflection extraction (analysis modes 103 and 106). For a lag L, the ratio of two 2 x 2
// determinants built from the wave and its copy shifted by L is constant for one steady
// oscillation; what departs from its mean marks a reflection. The search takes the smallest lag
// that gives a usable trace and keeps it and the next two.
//
// The module buffers below are shared by every call and by the view that reads the traces: these
// routines are for the GUI thread only. Each plain step is O(count) and the lag search is bounded
// by m, so the plain search's worst case (no lag gives a peak) is m steps, O(m^2). The search
// gives the same lag and traces with far less work: on flat stretches it skips what is exactly 0,
// and elsewhere only the kept first 900 values and a bound on the rest decide a lag, so that it is
// linear in m (see the .cpp).

constexpr int kReflectTraces = 3;
constexpr int kReflectKeep = 900; // samples of a trace that survive

extern double g_dRawCopy[kMaxSamples]; // the input, where the onset is sought
extern int g_nRawCount; // values of g_dRawCopy in use
extern double g_dWork[kMaxSamples]; // the trace being computed
extern double g_dReflectTrace[kReflectTraces][kMaxSamples]; // the three traces the view draws

// out[0 .. count-1] = the determinant ratio for this lag minus the mean of its first count - lag
// values, the mean subtracted from index lag on (the first lag values keep it, the last lag
// ones, which were 0, become -mean). x values at index count or beyond count as 0. Lag 0 gives all
// 0; a lag at or past count gives all 0 (no values to average).
void reflectionRatio(int lag, int count, const double* x, double* out);

// The onset in g_dRawCopy: the last upward zero crossing or gentle rise before the first sample of
// at least 10 % of the largest absolute value; 0 when the walk reaches the start, -1 when the first
// sample is already that large (or there are no values).
int findOnset();

// One lag: copies x to g_dRawCopy, computes the ratio into g_dWork, keeps [onset, 900), clamps it to
// a quarter of its largest magnitude, scales that to 100 (or blanks it when the cap is 1 or less),
// marks the onset with a spike and returns the cap as an integer (0: nothing usable at this lag).
int extractReflectionStep(int lag, int count, const double* x);

// The search over lags from startLag (103: 0, 106: 3) on m values, m clamped to 0 .. 8192; fills
// g_dReflectTrace with the first lag that gives a peak and the next two (all blank when none does:
// the search then ends at lag m). Returns that first lag.
int extractReflection(const double* x, int m, int startLag);

// The same search in slices, so that a caller that must not wait (a repaint) can spread the
// worst case over several turns of the event loop: run() goes on where the last call stopped
// and returns true once the search is done, with g_dReflectTrace (and the other buffers) as
// extractReflection(x, m, startLag) leaves them and foundLag() its result. It keeps a copy of x
// and its own state; between slices the module buffers may be used by others.
class ReflectionSearch {
public:
    ReflectionSearch(const double* x, int m, int startLag);
    ~ReflectionSearch();
    ReflectionSearch(const ReflectionSearch&) = delete;
    ReflectionSearch& operator=(const ReflectionSearch&) = delete;

    // Searches for about budgetMs milliseconds at most (at least a few lags).
    bool run(double budgetMs);
    bool done() const;
    int foundLag() const; // the lag reached so far; the first usable one once done

private:
    struct State;
    std::unique_ptr<State> d;
};
// As the view calls it: m from the settings store (SignalParams::visibleCount()).
int extractReflection(const double* x, int startLag);
