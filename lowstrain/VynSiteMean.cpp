// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynSiteMean.h"

#include <cmath>

// Averages the usable velocities, dropping the farthest ones round by round until the rest agree:
// from 4000, 4040 and 3400 the mean is 3813, 3400 goes at 10.8 %, and 4020 remains.
VynSiteMean VynSiteMean::of(const QVector<QPair<QString, double>>& velocities)
{
    QVector<QPair<QString, double>> left;
    for (const auto& v : velocities)
        if (std::isfinite(v.second) && v.second > 0.0)
            left << v;
    VynSiteMean out;
    while (!left.isEmpty()) {
        double sum = 0.0;
        for (const auto& v : left)
            sum += v.second;
        const double mean = sum / left.size();
        double worst = 0.0;
        for (const auto& v : left)
            worst = std::max(worst, std::abs(v.second - mean) / mean);
        if (worst <= kOutlier) {
            out.dMean = mean;
            for (const auto& v : left)
                out.used << v.first;
            return out;
        }
        // Ties go together: of two equally far, neither has the better claim.
        QVector<QPair<QString, double>> kept;
        for (const auto& v : left) {
            // The small tolerance catches ties split by rounding. The farthest value always meets
            // it, so the list shrinks each round and the loop ends.
            if (std::abs(v.second - mean) / mean >= worst * (1.0 - 1e-12))
                out.outliers << v.first;
            else
                kept << v;
        }
        left = kept;
    }
    return out;
}
