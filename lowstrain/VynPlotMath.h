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

} // namespace VynPlotMath
