// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"

#include <QString>
#include <QVector>

#include <cstdint>

// The one conversion between sample indexes and metres along a bolt, shared by the length axis
// under a wave (views and printed report), the cursor read-out, the defect texts and the
// lengths every document prints. It is the segment lengths' rule: from the head mark to the
// free-end mark at V1, beyond it at V2, except the samples of severe voids inside the anchored
// segment, which count at V1 as bare bar does. So the free-end mark sits at the exposed length
// and the bottom mark at the measured length, on screen and on paper.
namespace LengthScale {

constexpr int kMaxTicks = 10000; // a damaged record cannot ask for more labels than this

class Scale {
public:
    Scale() = default;
    // The record's marks, velocities, sampling rate and defects.
    explicit Scale(const ModelRecord& rec);
    // The record's velocities, sampling rate and defects with the marks a view holds.
    Scale(const ModelRecord& rec, int headPos, int freePos, int tailPos);

    // False without a time base (a sampling rate of 0): no sample has a length then.
    bool isValid() const { return m_bValid; }
    // Metres from the head mark of sample s (negative before it), rounded to float32 at the
    // steps computeSegmentLengths takes: metresAt(free) is the exposed length, metresAt(tail) the
    // measured one, exactly. NaN without a time base.
    double metresAt(double s) const;
    // The sample at m metres from the head (the inverse, not rounded); NaN without a time base
    // or when no sample lies that far (a velocity of 0 beyond the marks).
    double sampleAt(double m) const;

    int headPos() const { return m_nHead; }

private:
    struct Void {
        std::int64_t lo = 0, hi = 0; // inside [free, tail]
    };
    double voidSamplesBefore(double s) const;
    double rawMetresAt(double s) const;

    bool m_bValid = false;
    std::int64_t m_nHead = 0, m_nFree = 0, m_nTail = 0;
    double m_dK1 = 0.0, m_dK2 = 0.0;
    float m_fExposed = 0.0f;
    QVector<Void> m_voids;
};

struct Tick {
    int metres = 0;
    double x = 0.0; // pixel, not rounded
    bool last = false; // the last label drawn: it carries "(m)"
};

// Pixel of sample s on a plot that shows n samples from sample `first` over width pixels from left.
inline double samplePixel(double s, int first, int n, double left, double width)
{
    return n > 0 ? left + (s - first) * width / n : left;
}

// Ticks every `step` metres from the head (widened tenfold while more than kMaxTicks would fit),
// metre k at the pixel of the sample k metres from the head; only those inside [left, left +
// width] are listed. No time base gives none.
QVector<Tick> ticks(const Scale& scale, int first, int n, double left, double width, int step);

// The metres the n samples from sample `first` span (NaN without a time base).
double shownLength(const Scale& scale, int first, int n);

// 1, or 2 when the shown length, rounded, is above twoMetresAbove metres.
int stepFor(const Scale& scale, int first, int n, double twoMetresAbove);

// "k", or "k(m)" for the last tick.
QString label(const Tick& tick);

} // namespace LengthScale
