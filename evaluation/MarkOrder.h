// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"

#include <QString>

// What marks and defects must keep so that the lengths mean something: head <= free end <=
// bottom, and every defect inside the anchored segment (free end .. bottom) with some length.
// Each function says why in a sentence naming the sample indexes, or returns an empty string.
namespace MarkOrder {

QString marksProblem(int head, int free, int tail);

// A defect from start to end (in either order) with the marks free and tail.
QString flawProblem(int start, int end, int free, int tail);

// The record's marks and its stored defects (the first problem found).
QString recordProblem(const ModelRecord& rec);

} // namespace MarkOrder
