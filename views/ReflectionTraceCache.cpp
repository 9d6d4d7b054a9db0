// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ReflectionTraceCache.h"

#include "signal/ReflectionExtraction.h"
#include "signal/SignalRoutines.h"

#include <algorithm>
#include <cstring>

bool ReflectionTraceCache::matches(int mode, const SignalParams& p, const double* x) const
{
    // Everything the two routines read; mode 106's filter is fixed, so the panel's cut-offs
    // take no part.
    if (m_input.empty() || mode != m_nMode)
        return false;
    const SignalParams& q = m_params;
    if (p.dSampleFreq != q.dSampleFreq || p.nSampleCount != q.nSampleCount || p.dStretch != q.dStretch)
        return false;
    return std::memcmp(x, m_input.data(), sizeof(double) * size_t(kMaxSamples)) == 0;
}

const ReflectionTraceCache::Traces& ReflectionTraceCache::traces(
    int mode, const SignalParams& p, const double* x)
{
    if (matches(mode, p, x))
        return m_traces;
    ++m_nComputed;
    m_nMode = mode;
    m_params = p;
    m_input.assign(x, x + kMaxSamples);
    if (mode == 106) {
        SignalParams filter = p;
        filter.nAnalysisMode = 106; // a 500 .. 10000 Hz band pass in this mode
        std::vector<double> filtered(size_t(kMaxSamples), 0.0);
        runDigitalFilter(filter, x, filtered.data());
        extractReflection(filtered.data(), p.visibleCount(), 3);
    } else {
        extractReflection(x, p.visibleCount(), 0);
    }
    for (int t = 0; t < kReflectTraces; ++t)
        m_traces[size_t(t)].assign(g_dReflectTrace[t], g_dReflectTrace[t] + kMaxSamples);
    return m_traces;
}
