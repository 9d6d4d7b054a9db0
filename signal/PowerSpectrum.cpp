// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/PowerSpectrum.h"

#include "signal/AnalysisStatus.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace analysis {

namespace {

// One FFTW plan for one length, with the buffers it was made for. Copying the input into the
// plan's own aligned buffer costs far less than the transform and lets us keep one plan per length.
struct SpectrumPlan {
    int n = 0;
    double* in = nullptr;
    fftw_complex* bins = nullptr;
    fftw_plan plan = nullptr;
    unsigned long lastUse = 0;

    void release()
    {
        if (plan)
            fftw_destroy_plan(plan);
        fftw_free(in);
        fftw_free(bins);
        *this = SpectrumPlan();
    }
};

// The analysis page shows floor(N / stretch) values, so in practice a handful of lengths come and
// go; 16 slots keep them all while a pathological caller cannot grow the cache without bound.
constexpr int kPlanSlots = 16;

struct PlanCache {
    std::mutex mutex;
    SpectrumPlan slots[kPlanSlots];
    unsigned long clock = 0;

    ~PlanCache()
    {
        for (SpectrumPlan& p : slots)
            p.release();
    }

    // The plan for n, made on first use; the least recently used slot goes when all are taken.
    SpectrumPlan* planFor(int n)
    {
        SpectrumPlan* victim = &slots[0];
        for (SpectrumPlan& p : slots) {
            if (p.n == n) {
                p.lastUse = ++clock;
                return &p;
            }
            if (p.n == 0 || (victim->n != 0 && p.lastUse < victim->lastUse))
                victim = &p;
        }
        victim->release();
        SpectrumPlan fresh;
        fresh.in = static_cast<double*>(fftw_malloc(sizeof(double) * size_t(n)));
        fresh.bins = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * size_t(n / 2 + 1)));
        if (fresh.in && fresh.bins)
            fresh.plan = fftw_plan_dft_r2c_1d(n, fresh.in, fresh.bins, FFTW_ESTIMATE);
        if (!fresh.plan) {
            fresh.release();
            return nullptr;
        }
        fresh.n = n;
        fresh.lastUse = ++clock;
        *victim = fresh;
        return victim;
    }

    int count()
    {
        int c = 0;
        for (const SpectrumPlan& p : slots)
            c += p.n != 0;
        return c;
    }
};

PlanCache& cache()
{
    static PlanCache c;
    return c;
}

} // namespace

int powerSpectrum(const double* x, int n, double dt, double* out, double* df)
{
    if (n < 1)
        return kAnalysisBadCount;
    if (!(dt > 0.0) || !std::isfinite(dt))
        return kAnalysisBadSampling;

    PlanCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    SpectrumPlan* p = c.planFor(n);
    if (!p)
        return kAnalysisNoMemory;
    std::memcpy(p->in, x, sizeof(double) * size_t(n));
    fftw_execute(p->plan);

    const double scale = 1.0 / (double(n) * double(n));
    const fftw_complex* s = p->bins;
    out[0] = (s[0][0] * s[0][0] + s[0][1] * s[0][1]) * scale;
    const int half = n / 2;
    const double scale2 = 2.0 * scale;
    for (int k = 1; k < half; ++k)
        out[k] = (s[k][0] * s[k][0] + s[k][1] * s[k][1]) * scale2;
    if (df)
        *df = 1.0 / (double(n) * dt);
    return kAnalysisOk;
}

void clearSpectrumPlans()
{
    PlanCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    for (SpectrumPlan& p : c.slots)
        p.release();
}

int spectrumPlanCount()
{
    PlanCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.count();
}

} // namespace analysis
