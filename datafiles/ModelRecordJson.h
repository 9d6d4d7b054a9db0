// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"

#include <QJsonObject>
#include <QJsonValue>

// The JSON form of a model record that halvix-cli prints: one key per named field, spelled as the
// fields are, texts decoded from gb18030 up to their first NUL, floating-point fields as the double
// of the stored value (Qt writes the shortest form that reads back to it; non-finite values are
// null), and "flaws" with the first nFlawNum slots (clamped to 0..10).
QJsonObject modelRecordToJson(const ModelRecord& record);

// A stored float or double as JSON: null when not finite.
QJsonValue jsonNumber(double value);
