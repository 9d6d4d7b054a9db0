// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"

#include <QString>

// What the documents print of a model's result, by its evaluation state: the stored results once
// it is evaluated, "未评定" before. An automatic proposal nobody confirmed says so.

// The report's conclusion: the stored description ("（自动判读）" after a proposal's), or
// "未评定" for a model not evaluated, whatever text an older file kept.
QString conclusionText(const ModelRecord& rec);

// The class of a result table: gradeName of the stored class, or "未评定".
QString gradeText(const ModelRecord& rec);
