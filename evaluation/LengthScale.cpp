// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/LengthScale.h"

#include "evaluation/FlawRecord.h"
#include "evaluation/SegmentLengths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LengthScale {

namespace {
constexpr std::int32_t kVoidType = 1; // 空浆
constexpr std::int32_t kVoidLevel = 3; // 很严重
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

Scale::Scale(const ModelRecord& rec)
    : Scale(rec, rec.nHeadPos, rec.nFreePos, rec.nTailPos)
{
}

Scale::Scale(const ModelRecord& rec, int headPos, int freePos, int tailPos)
{
    const double dt = sampleInterval(rec);
    m_bValid = dt > 0.0;
    m_nHead = headPos;
    m_nFree = freePos;
    m_nTail = tailPos;
    m_dK1 = metresPerSample(double(std::uint32_t(rec.nFreeSegV)), dt);
    m_dK2 = metresPerSample(double(std::uint32_t(rec.nConcreteSegV)), dt);
    m_fExposed = float(double(m_nFree - m_nHead) * m_dK1);
    // The voids as computeSegmentLengths counts them: each severe void's samples inside the
    // anchored segment, overlapping ones each on their own.
    const int count = storedFlawCount(rec);
    for (int i = 0; i < count; ++i) {
        const FlawSlot& f = rec.flaws[i];
        if (f.nType != kVoidType || f.nLevel != kVoidLevel)
            continue;
        Void v;
        v.lo = std::max<std::int64_t>(std::min<std::int32_t>(f.nStart, f.nEnd), m_nFree);
        v.hi = std::min<std::int64_t>(std::max<std::int32_t>(f.nStart, f.nEnd), m_nTail);
        if (v.hi > v.lo)
            m_voids.append(v);
    }
}

double Scale::voidSamplesBefore(double s) const
{
    double n = 0.0;
    for (const Void& v : m_voids)
        n += std::max(0.0, std::min(double(v.hi), s) - double(v.lo));
    return n;
}

double Scale::rawMetresAt(double s) const
{
    if (s <= double(m_nFree))
        return (s - double(m_nHead)) * m_dK1;
    return (s - double(m_nFree)) * m_dK2 + double(m_fExposed) + (m_dK1 - m_dK2) * voidSamplesBefore(s);
}

double Scale::metresAt(double s) const
{
    if (!m_bValid || !std::isfinite(s))
        return kNaN;
    return float(rawMetresAt(s));
}

double Scale::sampleAt(double m) const
{
    if (!m_bValid || !std::isfinite(m))
        return kNaN;
    // The scale is a straight line between these samples: the marks and the ends of the voids.
    // Solved in double, without the float32 rounding of metresAt, so that a whole metre lands on
    // its sample exactly where the marks put one.
    QVector<double> knots{double(m_nHead), double(m_nFree)};
    for (const Void& v : m_voids)
        knots << double(v.lo) << double(v.hi);
    std::sort(knots.begin(), knots.end());
    knots.erase(std::unique(knots.begin(), knots.end()), knots.end());
    constexpr double kFar = 1e6; // samples: beyond the outer knots the slope is that of the end
    knots.prepend(knots.first() - kFar);
    knots.append(knots.last() + kFar);

    for (int i = 0; i + 1 < knots.size(); ++i) {
        const double a = knots[i], b = knots[i + 1];
        const double ma = rawMetresAt(a), mb = rawMetresAt(b);
        const bool inside = m >= std::min(ma, mb) && m <= std::max(ma, mb);
        const bool beyond
            = (i == 0 && m < std::min(ma, mb)) || (i + 2 == knots.size() && m > std::max(ma, mb));
        if ((inside || beyond) && mb != ma)
            return a + (m - ma) * (b - a) / (mb - ma);
    }
    return kNaN;
}

QVector<Tick> ticks(const Scale& scale, int first, int n, double left, double width, int step)
{
    QVector<Tick> out;
    if (n <= 0 || width <= 0.0 || !scale.isValid())
        return out;
    if (step < 1)
        step = 1;
    const double right = left + width;
    const double mFirst = scale.metresAt(first), mLast = scale.metresAt(double(first) + n);
    if (!std::isfinite(mFirst) || !std::isfinite(mLast) || mLast <= 0.0)
        return out;
    while ((mLast - std::max(mFirst, 0.0)) / step > kMaxTicks)
        step *= 10;
    // Whole metres from the head, beginning with the first one on the plot.
    qint64 k = mFirst > 0.0 ? qint64(std::ceil(mFirst / step)) * step : 0;
    for (; double(k) <= mLast + 1e-9; k += step) {
        double s = scale.sampleAt(double(k));
        if (!std::isfinite(s))
            break;
        // A metre that falls on a sample (the bottom mark at a whole measured length) is drawn
        // at that sample's own pixel, not a rounding error beside it.
        if (std::fabs(s - std::round(s)) < 1e-6)
            s = std::round(s);
        const double x = samplePixel(s, first, n, left, width);
        if (x > right + 1e-9)
            break;
        if (x < left - 1e-9)
            continue;
        Tick t;
        t.metres = int(k);
        t.x = x;
        out.append(t);
    }
    if (!out.isEmpty())
        out.last().last = true;
    return out;
}

double shownLength(const Scale& scale, int first, int n)
{
    return scale.metresAt(double(first) + n) - scale.metresAt(first);
}

int stepFor(const Scale& scale, int first, int n, double twoMetresAbove)
{
    // The shown length as the axis end would name it: rounded, halves up.
    const double shown = shownLength(scale, first, n);
    return std::isfinite(shown) && std::floor(shown + 0.5) > twoMetresAbove ? 2 : 1;
}

QString label(const Tick& tick)
{
    return tick.last ? QStringLiteral("%1(m)").arg(tick.metres) : QString::number(tick.metres);
}

} // namespace LengthScale
