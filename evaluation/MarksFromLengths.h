// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"

#include <QString>

#include <cstdint>

// The reverse of the segment lengths: after the engineer edited the exposed and measured lengths
// in the result dialog, the free-end and tail marks move so that the lengths computed from the
// marks come out as edited (within one sample). The head mark never moves.

enum class MarkStatus {
    Moved,
    ZeroScale, // a velocity or the sampling rate is 0: no length maps back onto samples
    OutOfRange, // the lengths give a position that is not finite or not a sample index
};

struct MarkPositions {
    std::int32_t nFreePos = 0;
    std::int32_t nTailPos = 0;
};

// E exposed length (m), M measured length (float32, m), voids as counted when the dialog opened,
// k1/k2 metres per sample. On anything but Moved, `out` is left as it was.
MarkStatus marksFromLengths(double exposed, float measured, int voids, std::int32_t nHeadPos, double k1,
    double k2, MarkPositions& out);

// The same with the record's head, velocities and sampling rate; on Moved the record's free-end
// and tail marks are replaced, otherwise the record is untouched.
MarkStatus moveMarks(ModelRecord& rec, double exposed, float measured, int voids);

// Why the marks stay, as the dialog tells it; empty for Moved.
QString markStatusText(MarkStatus status);
