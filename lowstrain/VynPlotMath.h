// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

// The arithmetic of the low-strain plots, apart from the widgets: where a value or a sample
// goes, and the labelled ticks along the bottom. Nothing here divides by zero: an empty wave,
// a flat one or a zero interval gives no ticks and the middle line.
namespace VynPlotMath {

struct Tick {
    double x = 0.0; // pixel
    QString label;
};

// A step of 1, 2 or 5 times a power of ten such that span / step is at most maxTicks
// (0 for a span that is not positive or a maxTicks below 1).
double niceStep(double span, int maxTicks);

// Ticks from 0 to end (in the axis unit) along [left, left + width], every niceStep(end, maxTicks),
// labelled with the value (decimals as the step needs) and the unit after the last one.
QVector<Tick> ticks(double end, double left, double width, int maxTicks, const QString& unit);

// Pixel column of sample i of n across [left, left + width] (the last sample on the right edge).
double sampleX(int i, int n, double left, double width);
// Pixel row of value v for a trace filling [top, top + height] with its largest magnitude maxAbs
// (centred; maxAbs 0 draws on the middle line).
double valueY(double v, double maxAbs, double top, double height);

// Top of a plot whose caption, captionHeight pixels tall, sits at top: a gap of kCaptionGap
// below the caption (top itself without a caption, captionHeight 0).
constexpr int kCaptionGap = 3;
double plotTopBelowCaption(double top, int captionHeight);

// End of an axis that runs at least to end and stops on a tick of niceStep(end, maxTicks), so
// that the last label stands at the end of the axis (end itself when it has no step).
double axisEnd(double end, int maxTicks);

// Time at the end of a wave of n samples every intervalMicros, in milliseconds.
double timeEndMillis(int n, int intervalMicros);

// Ticks over an axis whose value runs from `from` at pixel p0 to `to` at pixel p1 (p1 may be
// below p0, as on an upward value axis), one at each multiple of niceStep(to - from, maxTicks)
// inside [max(from, lowest), to], labelled as ticks() labels them (unit after the last one).
QVector<Tick> rangeTicks(
    double from, double to, double p0, double p1, int maxTicks, const QString& unit, double lowest = -1e300);

// Depth below the head of a wave arriving t milliseconds after the head's onset, for a wave
// velocity c in m/s: x = c t / 2 (the wave goes down and comes back).
double depthMetres(double millisAfterOnset, double velocity);
// The two-way time of depth x at velocity c, in ms: 2 x / c.
double twoWayMillis(double metres, double velocity);

// Pixel column -> fractional sample index over [left, left + width] for n samples (the inverse of
// sampleX), kept within 0 .. n - 1.
double sampleAtX(double x, int n, double left, double width);

// The cursor's read-out: "时间 7.32 ms  深度 12.04 m  幅值 2650"; without a depth (NaN) the
// depth is left out.
QString readout(double millis, double metres, double value);

} // namespace VynPlotMath
