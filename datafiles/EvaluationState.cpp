// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/EvaluationState.h"

#include <QCoreApplication>

#include <cstring>

namespace {
// Stores who evaluated a model inside spare bytes of the record. The reading functions first test
// for the tag: with it the state byte decides, without it the amplitude ratio does. The setter
// writes tag, layout, state and confidence together, and clearing zeroes the same ten bytes, after
// which the ratio decides again. Two lookups turn the state into a fixed key and a translated
// name.
constexpr char kTag[4] = {'H', 'X', 'E', 'V'};
constexpr std::uint8_t kLayout = 1;
constexpr int kStateAt = 5;
constexpr int kConfidenceAt = 6;

EvaluationState legacyState(const ModelRecord& rec)
{
    return double(rec.dAmpRatio) != 0.0 ? EvaluationState::Engineer : EvaluationState::None;
}
} // namespace

bool hasEvaluationTag(const ModelRecord& rec)
{
    return std::memcmp(rec.unused311, kTag, sizeof kTag) == 0 && rec.unused311[4] == kLayout;
}

// A state byte other than 1 or 2, say 7, reads as None.
EvaluationState evaluationState(const ModelRecord& rec)
{
    if (!hasEvaluationTag(rec))
        return legacyState(rec);
    switch (rec.unused311[kStateAt]) {
    case 1:
        return EvaluationState::Engineer;
    case 2:
        return EvaluationState::Automatic;
    default:
        return EvaluationState::None;
    }
}

void setEvaluationState(ModelRecord& rec, EvaluationState state, float confidence)
{
    // Nothing is written when an untagged record with ratio 0 is set to None. With ratio 0.4 the
    // tag is needed, or None would read back as Engineer.
    if (!hasEvaluationTag(rec) && state == EvaluationState::None && legacyState(rec) == EvaluationState::None)
        return;
    std::memcpy(rec.unused311, kTag, sizeof kTag);
    rec.unused311[4] = kLayout;
    rec.unused311[kStateAt] = std::uint8_t(state);
    const le_float32 c = state == EvaluationState::Automatic ? confidence : 0.0f;
    std::memcpy(rec.unused311 + kConfidenceAt, &c, sizeof c);
}

float evaluationConfidence(const ModelRecord& rec)
{
    if (evaluationState(rec) != EvaluationState::Automatic)
        return 0.0f;
    le_float32 c;
    std::memcpy(&c, rec.unused311 + kConfidenceAt, sizeof c);
    return c;
}

void clearEvaluationTag(ModelRecord& rec)
{
    // Zeroes 6 + 4 = 10 bytes, leaving the other 14 alone.
    if (hasEvaluationTag(rec))
        std::memset(rec.unused311, 0, kConfidenceAt + sizeof(le_float32));
}

const char* evaluationStateKey(EvaluationState state)
{
    switch (state) {
    case EvaluationState::Engineer:
        return "engineer";
    case EvaluationState::Automatic:
        return "automatic";
    case EvaluationState::None:
        break;
    }
    return "none";
}

QString evaluationStateName(EvaluationState state)
{
    switch (state) {
    case EvaluationState::Engineer:
        return QCoreApplication::translate("EvaluationState", "已复核");
    case EvaluationState::Automatic:
        return QCoreApplication::translate("EvaluationState", "自动判读");
    case EvaluationState::None:
        break;
    }
    return QCoreApplication::translate("EvaluationState", "未评定");
}
