// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The anchoring quality classes as every text names them: 0 "Ⅰ类", 1 "Ⅱ类", 2 "Ⅲ类", 3 "Ⅳ类";
// any other index gives an empty string.
QString gradeName(int grade);

// The surrounding rock classes 0 "Ⅰ级围岩" .. 4 "Ⅴ级围岩"; any other index gives an empty string.
QString rockClassName(int rockClass);

// The bolt types 0..6 of the result dialog, 6 being the custom type whose text the record stores;
// any other index gives an empty string.
QString boltTypeName(int boltType);

constexpr int kGradeCount = 4;
constexpr int kRockClassCount = 5;
constexpr int kBoltTypeCount = 7;
constexpr int kCustomBoltType = 6;
