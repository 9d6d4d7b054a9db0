// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The site's mean wave velocity from the piles calibrated on their toe echo, for the piles that
// are not: the mean of all, then, as long as the velocity farthest from the mean is more than 5 %
// off it, that one (and any as far) is left out and the mean taken again. When every velocity
// goes, there is no site mean.
struct VynSiteMean {
    static constexpr double kOutlier = 0.05;

    double dMean = 0.0;
    QStringList used; // the piles in the mean
    QStringList outliers; // the piles left out, in the order they went

    bool isValid() const { return !used.isEmpty() && dMean > 0.0; }
    int count() const { return used.size(); }

    // velocities: (pile, m/s) pairs; velocities that are not positive numbers are ignored.
    static VynSiteMean of(const QVector<QPair<QString, double>>& velocities);
};
