// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/MarksFromLengths.h"

#include "evaluation/SegmentLengths.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The stored conversion truncates to uint32; the marks are int32 fields, so only what a
// truncation turns into 0..INT32_MAX is a position. Anything else (negative, huge, not a number)
// would be undefined behaviour or a wrapped mark.
bool toMark(double v, std::int32_t& mark)
{
    if (!std::isfinite(v) || v <= -1.0 || v >= 2147483648.0)
        return false;
    mark = std::int32_t(std::uint32_t(v));
    return true;
}

} // namespace

MarkStatus marksFromLengths(double exposed, float measured, int voids, std::int32_t nHeadPos, double k1,
    double k2, MarkPositions& out)
{
    if (!(k1 > 0.0) || !(k2 > 0.0) || !std::isfinite(k1) || !std::isfinite(k2))
        return MarkStatus::ZeroScale;
    MarkPositions next;
    if (!toMark(exposed / k1 + 0.5 + nHeadPos, next.nFreePos))
        return MarkStatus::OutOfRange;
    const float anchoredPart = float(double(measured) - ((k1 - k2) * voids + exposed));
    if (!toMark(double(anchoredPart) / k2 + 0.5 + double(std::uint32_t(next.nFreePos)), next.nTailPos))
        return MarkStatus::OutOfRange;
    out = next;
    return MarkStatus::Moved;
}

MarkStatus moveMarks(ModelRecord& rec, double exposed, float measured, int voids)
{
    const double dt = sampleInterval(rec);
    MarkPositions pos;
    const MarkStatus status = marksFromLengths(exposed, measured, voids, rec.nHeadPos,
        metresPerSample(std::uint32_t(rec.nFreeSegV), dt),
        metresPerSample(std::uint32_t(rec.nConcreteSegV), dt), pos);
    if (status == MarkStatus::Moved) {
        rec.nFreePos = pos.nFreePos;
        rec.nTailPos = pos.nTailPos;
    }
    return status;
}

QString markStatusText(MarkStatus status)
{
    switch (status) {
    case MarkStatus::Moved:
        return QString();
    case MarkStatus::ZeroScale:
        return QCoreApplication::translate(
            "MarksFromLengths", "波速或采样频率为0，长度无法换算为标记位置，确认后标记保持不变。");
    case MarkStatus::OutOfRange:
        return QCoreApplication::translate(
            "MarksFromLengths", "外露长度或实测长度无法换算为有效的标记位置，确认后标记保持不变。");
    }
    return QString();
}
