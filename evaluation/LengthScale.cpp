// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/LengthScale.h"

#include <cmath>

namespace LengthScale {

double metresPerSample(std::uint32_t v, std::uint32_t fs)
{
    if (fs == 0 || v == 0)
        return 0.0;
    return double(v) / double(fs) * 0.5;
}

QVector<Tick> ticks(int headPos, int n, double left, double width, double mps, int step)
{
    QVector<Tick> out;
    if (n <= 0 || width <= 0.0 || !(mps > 0.0) || !std::isfinite(mps) || headPos < 0 || headPos > n)
        return out;
    if (step < 1)
        step = 1;
    const double right = left + width;
    // Metres from the head mark to the right edge; whole metres past it are never drawn.
    const double span = (n - headPos) * mps;
    while (span / step > kMaxTicks)
        step *= 10;
    for (qint64 k = 0; k <= qint64(span) + 1; k += step) {
        const double x = samplePixel(headPos + double(k) / mps, n, left, width);
        if (x > right + 1e-9)
            break;
        Tick t;
        t.metres = int(k);
        t.x = x;
        out.append(t);
    }
    if (!out.isEmpty())
        out.last().last = true;
    return out;
}

int stepFor(int n, double mps, double twoMetresAbove)
{
    // The shown length as the axis end would name it: rounded, halves up.
    return std::floor(n * mps + 0.5) > twoMetresAbove ? 2 : 1;
}

QString label(const Tick& tick)
{
    return tick.last ? QStringLiteral("%1(m)").arg(tick.metres) : QString::number(tick.metres);
}

} // namespace LengthScale
