// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ReflectionTraceCache.h"

#include "signal/ReflectionExtraction.h"
#include "signal/SignalRoutines.h"

#include <algorithm>
#include <cstring>

namespace {
// Half a 60 Hz frame: the rest of the paint (the axes, three bands) takes 2 to 3 ms.
double g_dSliceBudgetMs = 8.0;
} // namespace

ReflectionTraceCache::ReflectionTraceCache() = default;
ReflectionTraceCache::~ReflectionTraceCache() = default;

double ReflectionTraceCache::sliceBudgetMs()
{
    return g_dSliceBudgetMs;
}

void ReflectionTraceCache::setSliceBudgetMs(double ms)
{
    g_dSliceBudgetMs = ms;
}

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

const ReflectionTraceCache::Traces* ReflectionTraceCache::traces(
    int mode, const SignalParams& p, const double* x, double budgetMs)
{
    if (!matches(mode, p, x)) {
        ++m_nComputed;
        m_nMode = mode;
        m_params = p;
        m_input.assign(x, x + kMaxSamples);
        m_bReady = false;
        if (mode == 106) {
            SignalParams filter = p;
            filter.nAnalysisMode = 106; // a 500 .. 10000 Hz band pass in this mode
            std::vector<double> filtered(size_t(kMaxSamples), 0.0);
            runDigitalFilter(filter, x, filtered.data());
            m_pSearch = std::make_unique<ReflectionSearch>(filtered.data(), p.visibleCount(), 3);
        } else {
            m_pSearch = std::make_unique<ReflectionSearch>(x, p.visibleCount(), 0);
        }
    }
    if (m_bReady)
        return &m_traces;
    if (!m_pSearch->run(budgetMs))
        return nullptr;
    // Whole buffers, as the view read them before: values past m are what the buffers held.
    for (int t = 0; t < kReflectTraces; ++t)
        m_traces[size_t(t)].assign(g_dReflectTrace[t], g_dReflectTrace[t] + kMaxSamples);
    m_pSearch.reset();
    m_bReady = true;
    return &m_traces;
}
