// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynSpectrum.h"

#include "signal/PowerSpectrum.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Turns one wave into power values with their frequency step, and counts the bins up to a given
// frequency; a failed transform leaves the step at 0, so the count is 0 too.
int VynSpectrum::binsUpTo(double maxHz) const
{
    if (df <= 0.0 || !(maxHz >= 0.0))
        return 0;
    // With df 0.5 and maxHz 2 this gives floor(4) + 1 = 5 bins; the 1e-9 keeps a quotient rounded
    // just below 4 from losing one.
    const double bins = std::floor(maxHz / df + 1e-9) + 1.0; // a bin on maxHz itself counts
    return int(std::min<double>(power.size(), bins));
}

VynSpectrum vynSpectrum(const QVector<int>& samples, int sampleIntervalMicros)
{
    VynSpectrum out;
    const int n = samples.size();
    if (n < 2 || sampleIntervalMicros <= 0)
        return out;
    std::vector<double> x(samples.begin(), samples.end());
    QVector<double> power(n / 2);
    double df = 0.0;
    if (analysis::powerSpectrum(x.data(), n, sampleIntervalMicros * 1e-6, power.data(), &df) != 0)
        return out;
    out.power = power;
    out.df = df;
    return out;
}
