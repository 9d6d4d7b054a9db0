// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"

#include <QString>

// Who evaluated a model: nobody, the engineer (the result dialog's confirmation), or the automatic
// reading as a proposal nobody has confirmed yet.
enum class EvaluationState { None = 0, Engineer = 1, Automatic = 2 };

// The state lives in the record's 24 unused bytes at offset 311, behind a tag of our own:
//   +0  "HXEV"          tag
//   +4  1               layout of what follows
//   +5  state           0 none, 1 engineer, 2 automatic
//   +6  float32 LE      confidence of an automatic proposal (0..1), 0 otherwise
//   +10 14 bytes        not ours, left as they are
// A record without the tag (files written before the state existed, by other programs, or of a
// model never evaluated) reads as evaluated by the engineer when its ratio is not 0, else none.
bool hasEvaluationTag(const ModelRecord& rec);
EvaluationState evaluationState(const ModelRecord& rec);
// Whether the record holds results someone stands behind: the engineer's, or a proposal of the
// automatic reading. A model not evaluated shows "未评定" wherever its results would stand.
inline bool isEvaluated(const ModelRecord& rec)
{
    return evaluationState(rec) != EvaluationState::None;
}

// Sets the state. The tag is written only where the record would not read as `state` without it, so
// a model saved not evaluated and without a ratio keeps its bytes as they were.
void setEvaluationState(ModelRecord& rec, EvaluationState state, float confidence = 0.0f);

// The confidence stored with an automatic proposal; 0 for any other state.
float evaluationConfidence(const ModelRecord& rec);

// Removes our tag (and only a tag of ours) from the unused bytes.
void clearEvaluationTag(ModelRecord& rec);

// "none", "engineer", "automatic": the CLI's and the JSON's spelling.
const char* evaluationStateKey(EvaluationState state);
// "未评定", "已复核", "自动判读": what views and documents show.
QString evaluationStateName(EvaluationState state);
