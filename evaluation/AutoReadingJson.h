// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/AutoReading.h"

#include <QJsonObject>

// The JSON form of a proposal that halvix-cli prints:
//   {"proposal": {"wave", "head", "free", "bottom", "ratio", "measuredLength", "designLength",
//                 "short", "compactness", "grade", "gradeName", "confidence", "reason",
//                 "blows": {"use": "combined"|"cleanest"|"single", "waves": [...], "text"}},
//    "waves": [{"index", "used", "head", "free", "bottom", ..., "confidence", "reason",
//               "clipped", "noise", "echoSnr"}, ...]}
// Values the reading does not give (no bottom) are null.
QJsonObject proposalToJson(const ReadingProposal& proposal);
// The "proposal" part alone.
QJsonObject proposalFieldsToJson(const ReadingProposal& proposal);
