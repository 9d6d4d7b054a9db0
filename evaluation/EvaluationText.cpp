// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/EvaluationText.h"

#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/QualityGrade.h"

#include <QCoreApplication>

// Chooses the printed text by evaluation state, so a description or class left in an unevaluated
// record is not shown.
QString conclusionText(const ModelRecord& rec)
{
    const EvaluationState state = evaluationState(rec);
    if (state == EvaluationState::None)
        return evaluationStateName(state);
    // The field's full size is passed as the length, which ties the read to the array's
    // declaration.
    QString text = fromGb18030(rec.szResultDesc, int(sizeof rec.szResultDesc));
    if (state == EvaluationState::Automatic)
        text += QCoreApplication::translate("EvaluationText", "（%1）").arg(evaluationStateName(state));
    return text;
}

QString gradeText(const ModelRecord& rec)
{
    return isEvaluated(rec) ? gradeName(rec.nQualityGrade) : evaluationStateName(EvaluationState::None);
}
