// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"

#include <cstdint>

// Lengths of a bolt from its marks. The free segment (head to free end) is measured at V1, the
// anchored segment (free end to tail) at V2, except the samples of severe voids inside it
// (type 1 "空浆", degree 3 "很严重"): there the bolt is bare bar, so they count at V1 too.
// Each sample is half a two-way travel, hence k = V · dt · 0.5 metres per sample.

struct SegmentLengths {
    float fExposed = 0.0f; // m, head to free end
    float fMeasured = 0.0f; // m, head to tail
    float fAnchored = 0.0f; // m, float32(measured - exposed)
    int nVoids = 0; // void samples inside the anchored segment
};

// Metres of bolt per sample at velocity v (m/s) for a sampling interval dt (s); 0 when that is
// not a finite number (a sampling rate of 0).
double metresPerSample(double v, double dt);

// The sampling interval of a record in seconds; 0 for a sampling rate of 0, so that the lengths
// come out 0 instead of infinite.
double sampleInterval(const ModelRecord& rec);

// Counts the void samples of the first `count` slots (clamped to 0..10) inside [nFreePos, nTailPos]
// and delivers the exposed and measured lengths, rounded to float32 as the record keeps them.
// Returns the void sample count.
int computeSegmentLengths(const FlawSlot* flaws, int count, std::int32_t nFreePos, std::int32_t nTailPos,
    std::int32_t nHeadPos, double v1, double v2, double dt, float& exposed, float& measured);

// The same on a whole record: its defects, marks, V1, V2 and sampling rate.
SegmentLengths computeSegmentLengths(const ModelRecord& rec);
