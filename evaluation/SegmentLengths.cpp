// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/SegmentLengths.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Converts mark positions into exposed, measured and anchored lengths, with severe voids inside
// the anchored segment counted at the free-segment velocity. The record overload feeds the general
// one, which clips the voids to the segment, sums them and applies two metres-per-sample scales.
// The returned void count is what the reverse conversion needs.
constexpr std::int32_t kVoidType = 1; // 空浆
constexpr std::int32_t kVoidLevel = 3; // 很严重
} // namespace

double metresPerSample(double v, double dt)
{
    // For example, 5000 m/s at 1 MHz gives 0.0025 m. A non-finite product becomes 0, which
    // marksFromLengths reports as ZeroScale.
    const double k = v * dt * 0.5;
    return std::isfinite(k) ? k : 0.0;
}

double sampleInterval(const ModelRecord& rec)
{
    const std::uint32_t rate = rec.nSampleRate;
    return rate ? 1.0 / double(rate) : 0.0;
}

int computeSegmentLengths(const FlawSlot* flaws, int count, std::int32_t nFreePos, std::int32_t nTailPos,
    std::int32_t nHeadPos, double v1, double v2, double dt, float& exposed, float& measured)
{
    // A null array counts as no defects, and a damaged count cannot run past the slots.
    count = std::clamp(count, 0, flaws ? kMaxFlaws : 0);
    // 64-bit sums: a damaged record may hold any int32 in its slots.
    std::int64_t voids = 0;
    for (int i = 0; i < count; ++i) {
        const FlawSlot& f = flaws[i];
        if (f.nType != kVoidType || f.nLevel != kVoidLevel)
            continue;
        const std::int64_t lo = std::min<std::int32_t>(f.nStart, f.nEnd);
        const std::int64_t hi = std::max<std::int32_t>(f.nStart, f.nEnd);
        // Only the overlap counts: with marks 100 and 200, a void from 80 to 130 adds 30, and one
        // wholly outside adds 0.
        voids += std::max<std::int64_t>(
            0, std::min<std::int64_t>(hi, nTailPos) - std::max<std::int64_t>(lo, nFreePos));
    }
    voids = std::min<std::int64_t>(voids, INT_MAX);

    const double k1 = metresPerSample(v1, dt);
    const double k2 = metresPerSample(v2, dt);
    exposed = float(double(std::int64_t(nFreePos) - nHeadPos) * k1);
    // The exposed length enters as the float32 just computed, as the stored length does.
    measured
        = float(double(std::int64_t(nTailPos) - nFreePos) * k2 + double(exposed) + (k1 - k2) * double(voids));
    return int(voids);
}

SegmentLengths computeSegmentLengths(const ModelRecord& rec)
{
    SegmentLengths out;
    out.nVoids = computeSegmentLengths(rec.flaws, rec.nFlawNum, rec.nFreePos, rec.nTailPos, rec.nHeadPos,
        double(std::uint32_t(rec.nFreeSegV)), double(std::uint32_t(rec.nConcreteSegV)), sampleInterval(rec),
        out.fExposed, out.fMeasured);
    out.fAnchored = float(double(out.fMeasured) - double(out.fExposed));
    return out;
}
