// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>

// The power spectrum of one low-strain wave (analysis::powerSpectrum): floor(n / 2) values in
// squared sample units, step df in Hz. Empty for fewer than two samples or an interval that is not
// positive.
struct VynSpectrum {
    QVector<double> power;
    double df = 0.0;

    // The bins up to maxHz (all of them when the spectrum ends below).
    int binsUpTo(double maxHz) const;
};

VynSpectrum vynSpectrum(const QVector<int>& samples, int sampleIntervalMicros);
