// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynPlotMath.h"

#include <cmath>

namespace VynPlotMath {

double niceStep(double span, int maxTicks)
{
    if (!(span > 0.0) || !std::isfinite(span) || maxTicks < 1)
        return 0.0;
    const double raw = span / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    return 10.0 * power;
}

QVector<Tick> ticks(double end, double left, double width, int maxTicks, const QString& unit)
{
    QVector<Tick> out;
    const double step = niceStep(end, maxTicks);
    if (step <= 0.0 || !(width > 0.0))
        return out;
    const int decimals = step >= 1.0 ? 0 : int(std::ceil(-std::log10(step)));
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
    return left + double(i) * width / double(n - 1);
}

double valueY(double v, double maxAbs, double top, double height)
{
    const double mid = top + height / 2.0;
    if (!(maxAbs > 0.0))
        return mid;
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
    return std::ceil(end / step - 1e-9) * step;
}

double timeEndMillis(int n, int intervalMicros)
{
    if (n <= 0 || intervalMicros <= 0)
        return 0.0;
    return double(n) * intervalMicros / 1000.0;
}

} // namespace VynPlotMath
