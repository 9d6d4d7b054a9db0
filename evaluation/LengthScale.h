// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

// The length axis under a wave, shared by the views and the printed report. Metre k sits at the
// pixel of the sample that lies k metres past the head mark at the anchored segment's velocity,
// the scale the read-out's dL and the defect list use. (Spreading the rounded shown length over
// the pixels after the head mark, as a plain ruler would, puts every label up to a tenth off.)
namespace LengthScale {

constexpr int kMaxTicks = 10000; // a damaged record cannot ask for more labels than this

struct Tick {
    int metres = 0;
    double x = 0.0; // pixel, not rounded
    bool last = false; // the last label drawn: it carries "(m)"
};

// Metres per sample at velocity v (m/s) and sampling rate fs (Hz): v / fs / 2; 0 when fs or v is 0.
double metresPerSample(std::uint32_t v, std::uint32_t fs);

// Pixel of sample s on a plot of n samples over width pixels from left.
inline double samplePixel(double s, int n, double left, double width)
{
    return n > 0 ? left + s * width / n : left;
}

// Ticks every `step` metres (widened tenfold while more than kMaxTicks would fit), from the head
// mark to the right edge; only those inside [left, left + width] are listed. A scale of 0 (no
// sampling rate) or a head mark outside the plot gives none.
QVector<Tick> ticks(int headPos, int n, double left, double width, double metresPerSample, int step);

// 1, or 2 when the shown length (n samples at the scale), rounded, is above twoMetresAbove metres.
int stepFor(int n, double metresPerSample, double twoMetresAbove);

// "k", or "k(m)" for the last tick.
QString label(const Tick& tick);

} // namespace LengthScale
