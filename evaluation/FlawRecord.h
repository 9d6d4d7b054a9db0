// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "evaluation/FlawEntity.h"

#include <QVector>

// The defects of a model as its record stores them: nFlawNum at offset 48, then ten 16-byte
// slots of int32 start, end, type and degree. The views work with FlawEntity, whose start and
// end are 16-bit sample indexes; these two functions convert between the two forms.

// The stored count, clamped to 0..10: a damaged record may claim more defects than there are slots.
int storedFlawCount(const ModelRecord& rec);

// The stored defects in slot order; start and end are cut to their low 16 bits.
QVector<FlawEntity> flawsFromRecord(const ModelRecord& rec);

// Writes the first ten defects into slots 0..n-1 (start and end zero-extended) and n into
// nFlawNum. Slots at or beyond n keep their bytes: readers never look past the count.
void flawsToRecord(ModelRecord& rec, const QVector<FlawEntity>& flaws);
