// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WaveAxisLabels.h"

#include <algorithm>
#include <cmath>

namespace WaveViewMath {

namespace {

// Turns plot geometry and scaling into edge values, label rows, label text and frequency ticks.
// The edge functions invert the formulas the traces are drawn with, and share this guard, which
// swaps a zero or non-finite zoom for 1. A range of 0 counts as 1 and a plot without height gives
// 0, so they do not divide by zero. Nothing is stored between calls.
double saneScale(double yScale)
{
    return std::isfinite(yScale) && yScale != 0.0 ? yScale : 1.0;
}

} // namespace

EdgeValues centredEdgeValues(int top, int h, double yScale, int range)
{
    EdgeValues e;
    if (h <= 0)
        return e;
    const int yMid = int(std::floor(h * 0.5 + top));
    const double perPixel = double(range ? range : 1) / (h * saneScale(yScale));
    // Rounding yMid down makes the halves differ for an odd height: top 10, h 101, range 202 and
    // zoom 1 give yMid 60, 2 per pixel, and edge values 100 and -102.
    e.top = (yMid - top) * perPixel;
    e.bottom = -(top + h - yMid) * perPixel;
    return e;
}

double baseLineTopValue(int top, int y0, int h, double yScale, int span)
{
    if (h <= 0)
        return 0.0;
    return (y0 - top) * double(span ? span : 1) / ((2.0 * h / 3.0) * saneScale(yScale));
}

double bandTopValue(int bandTop, int yc, int h, double yScale, int rawRange)
{
    if (h <= 0)
        return 0.0;
    return (yc - bandTop) * double(rawRange ? rawRange : 1) / (3.0 * h * saneScale(yScale));
}

QVector<int> valueLabelRows(const QVector<int>& centres, int lineH, int minTop, int bottom)
{
    QVector<int> rows;
    for (int c : centres) {
        const int row = std::max(minTop, std::min(c - lineH / 2, bottom - lineH));
        bool free = true;
        // Rejected labels (-1) block nothing. With lineH 12 and ample room, centres 10, 15 and 40
        // give rows 4, -1 and 34.
        for (int placed : qAsConst(rows))
            free = free && (placed < 0 || row >= placed + lineH || row + lineH <= placed);
        rows.append(free ? row : -1);
    }
    return rows;
}

int titleRow(int lineY, int lineH, int minTop, int bottom)
{
    constexpr int gap = 2;
    const int above = lineY - gap - lineH;
    if (above >= minTop)
        return above;
    return std::max(minTop, std::min(lineY + gap + 1, bottom - lineH));
}

QString axisValueText(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    const double a = std::fabs(v);
    if (a >= 1e6)
        return QString::asprintf("%.2e", v);
    if (a >= 100.0 || a == 0.0)
        return QString::asprintf("%.0f", v);
    if (a >= 10.0)
        return QString::asprintf("%.1f", v);
    if (a >= 1.0)
        return QString::asprintf("%.2f", v);
    return QString::asprintf("%.3g", v);
}

FrequencyAxis frequencyAxis(double fs, int m, double pxPerBin, int left, int w, int minGap)
{
    FrequencyAxis a;
    if (!(fs > 0.0) || m <= 0 || !(pxPerBin > 0.0) || w <= 0)
        return a;
    const double pxPerHz = pxPerBin * m / fs;
    // The plot's right edge, but never past the last bin (half the sampling rate).
    const double endHz = std::min(w / pxPerHz, fs / 2.0);
    a.kHz = endHz >= 1000.0;
    // The smallest 1-2-5 step whose ticks are at least minGap apart.
    const double wanted = minGap / pxPerHz;
    // The lower bound keeps log10 away from 0 when minGap is 0.
    double decade = std::pow(10.0, std::floor(std::log10(std::max(wanted, 1e-9))));
    double step = decade;
    // The factor 10 covers a wanted step above five decades. With fs 10000, m 1000, half a pixel
    // per bin and w 200, the axis ends at 4000 Hz; a gap of 70 pixels wants 1400 Hz, so the step
    // is 2000 and the ticks read 0, 2 and 4 kHz.
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (decade * f >= wanted) {
            step = decade * f;
            break;
        }
    }
    a.step = step;
    // The small addition keeps the last tick when the division lands just under a whole number.
    const int count = int(std::floor(endHz / step + 1e-9));
    for (int k = 0; k <= count && k <= 1000; ++k) {
        FrequencyAxis::Tick t;
        t.hz = k * step;
        t.x = int(std::floor(left + t.hz * pxPerHz));
        const double shown = a.kHz ? t.hz / 1000.0 : t.hz;
        t.label = QString::number(shown, 'g', 6);
        a.ticks.append(t);
    }
    a.unit = a.kHz ? QStringLiteral("f(kHz)") : QStringLiteral("f(Hz)");
    return a;
}

} // namespace WaveViewMath
