// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynPlotMath.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace VynPlotMath {

// Works out tick steps, axis ends, pixel positions and the conversions between time and depth,
// without keeping any state. niceStep is the base of ticks, axisEnd and rangeTicks, and its 0
// means that there is no usable step, which each of them tests before dividing by it. Small
// tolerances around 1e-9 absorb rounding wherever a quotient is taken to a whole number.
double niceStep(double span, int maxTicks)
{
    if (!(span > 0.0) || !std::isfinite(span) || maxTicks < 1)
        return 0.0;
    // For a span of 23 and 5 ticks, raw is 4.6 and power is 1, so 1 and 2 are too small and the
    // step is 5.
    const double raw = span / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    // Reached only when rounding in the logarithm leaves raw just above ten times power.
    return 10.0 * power;
}

namespace {

int decimalsFor(double step)
{
    // A step of 0.05 has -log10 of about 1.3 and gets 2 decimals. The tolerance keeps 0.1 at 1
    // decimal if its logarithm is slightly off.
    return step >= 1.0 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
}

} // namespace

QVector<Tick> ticks(double end, double left, double width, int maxTicks, const QString& unit)
{
    QVector<Tick> out;
    const double step = niceStep(end, maxTicks);
    if (step <= 0.0 || !(width > 0.0))
        return out;
    const int decimals = decimalsFor(step);
    // The tolerance keeps the last tick when a quotient comes out as 2.9999999999999996 instead of
    // 3.
    const int count = int(std::floor(end / step + 1e-9));
    for (int i = 0; i <= count; ++i) {
        const double value = i * step;
        Tick t;
        t.x = left + value / end * width;
        t.label = QString::number(value, 'f', decimals);
        out.append(t);
    }
    if (!out.isEmpty())
        out.last().label += unit;
    return out;
}

double sampleX(int i, int n, double left, double width)
{
    if (n <= 1)
        return left;
    // There are n - 1 gaps between n samples: 5 samples over 400 pixels stand 100 apart.
    return left + double(i) * width / double(n - 1);
}

double valueY(double v, double maxAbs, double top, double height)
{
    const double mid = top + height / 2.0;
    if (!(maxAbs > 0.0))
        return mid;
    // Pixel rows grow downward, hence the minus: maxAbs lands on top and -maxAbs on the bottom
    // edge.
    return mid - v / maxAbs * (height / 2.0);
}

double plotTopBelowCaption(double top, int captionHeight)
{
    return captionHeight > 0 ? top + captionHeight + kCaptionGap : top;
}

double axisEnd(double end, int maxTicks)
{
    const double step = niceStep(end, maxTicks);
    if (step <= 0.0)
        return end;
    // An end of 23 with step 5 becomes 25, while 25 stays 25 even if the division lands a hair
    // above 5.
    return std::ceil(end / step - 1e-9) * step;
}

QVector<Tick> rangeTicks(
    double from, double to, double p0, double p1, int maxTicks, const QString& unit, double lowest)
{
    QVector<Tick> out;
    const double span = to - from;
    const double step = niceStep(span, maxTicks);
    if (step <= 0.0 || p0 == p1 || !std::isfinite(from))
        return out;
    const int decimals = decimalsFor(step);
    // lowest only holds back the first tick; positions are still measured from `from`, so the
    // scale does not move.
    const double start = std::max(from, lowest);
    // At most maxTicks + 1 of them, whatever rounding does far from 0.
    double k = std::ceil(start / step - 1e-9);
    // k is a double, so far from 0 adding 1 may no longer change it; the count n still ends the
    // loop.
    for (int n = 0; n <= maxTicks && k * step <= to + step * 1e-9; ++n, k += 1.0) {
        const double value = k * step;
        Tick t;
        t.x = p0 + (value - from) / span * (p1 - p0);
        // -0 would print as "-0"
        t.label = QString::number(std::abs(value) < step * 1e-9 ? 0.0 : value, 'f', decimals);
        out.append(t);
    }
    if (!out.isEmpty())
        out.last().label += unit;
    return out;
}

double depthMetres(double millisAfterOnset, double velocity)
{
    // At 4000 m/s, 6 ms after the onset is 12 m.
    return velocity * millisAfterOnset / 2000.0;
}

double twoWayMillis(double metres, double velocity)
{
    return velocity > 0.0 ? 2000.0 * metres / velocity : 0.0;
}

double sampleAtX(double x, int n, double left, double width)
{
    if (n <= 1 || !(width > 0.0))
        return 0.0;
    // A cursor dragged past either edge stays on the first or last sample.
    return std::clamp((x - left) / width * (n - 1), 0.0, double(n - 1));
}

QString readout(double millis, double metres, double value)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("VynPlotMath", text); };
    QString s = tr("时间 %1 ms").arg(millis, 0, 'f', 2);
    if (std::isfinite(metres))
        s += tr("  深度 %1 m").arg(metres, 0, 'f', 2);
    return s + tr("  幅值 %1").arg(value, 0, 'f', 0);
}

double timeEndMillis(int n, int intervalMicros)
{
    if (n <= 0 || intervalMicros <= 0)
        return 0.0;
    // Counts n whole intervals, one more than sampleX spreads: 1000 samples at 20 µs end at 20 ms,
    // though the last sample is at 19.98 ms.
    return double(n) * intervalMicros / 1000.0;
}

} // namespace VynPlotMath
