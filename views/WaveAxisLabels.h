// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

// What the edges of a wave view stand for: the values at the plot's top and bottom edge for the
// trace as it is scaled (by its range and the Y zoom), and the frequency axis of the spectrum.
// Pure arithmetic beside WaveViewMath, so that the labels can be checked without painting.
namespace WaveViewMath {

// A centred trace draws value s at yMid - s * h * yScale / range, yMid = floor(h / 2 + top): the
// values at the top and the bottom edge of the plot (0 sits on the centre line).
struct EdgeValues {
    double top = 0;
    double bottom = 0;
};
EdgeValues centredEdgeValues(int top, int h, double yScale, int range);

// The spectrum draws value s at y0 - s * (2h / 3) * yScale / span above its base line y0: the
// value at the top edge (the base line stands for 0).
double baseLineTopValue(int top, int y0, int h, double yScale, int span);

// A reflection band draws value s at yc - 3 s h * yScale / rawRange, clamped to the band: the
// value at the band's top edge (its centre stands for 0).
double bandTopValue(int bandTop, int yc, int h, double yScale, int rawRange);

// Top rows of value labels lineH pixels tall, each centred on its wanted row and kept within
// [minTop, bottom - lineH], taken in the given order: a label that would overlap one placed
// before it gets -1 and is not drawn (in a short row the edge values win over the 0 between them).
QVector<int> valueLabelRows(const QVector<int>& centres, int lineH, int minTop, int bottom);

// Top row of a title lineH pixels tall that names the trace drawn along row lineY: just above
// the line, or just below it where the plot leaves no room above (never across it).
int titleRow(int lineY, int lineH, int minTop, int bottom);

// A label of a value: whole numbers from 100 on, then one, two or three decimals, and powers of
// ten beyond a million, so that it stays a few characters wide.
QString axisValueText(double v);

// The frequency axis of the spectrum: bin i (of a spectrum of m values at fs Hz, i * fs / m Hz)
// sits at left + i * pxPerBin. Ticks at a 1-2-5 step giving labels at least minGap pixels
// apart, in Hz below 1 kHz and in kHz from there; `unit` ("f(Hz)" or "f(kHz)") goes at the axis's
// right end, as the time axis's "t(ms)" does.
struct FrequencyAxis {
    double step = 0; // Hz between ticks
    bool kHz = false;
    QString unit;
    struct Tick {
        int x = 0;
        double hz = 0;
        QString label;
    };
    QVector<Tick> ticks;
};
FrequencyAxis frequencyAxis(double fs, int m, double pxPerBin, int left, int w, int minGap = 70);

} // namespace WaveViewMath
