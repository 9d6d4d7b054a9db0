// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/PointProposal.h"

#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "datafiles/TestDataFile.h"
#include "evaluation/ResultParams.h"

#include <QCoreApplication>

// Turns an automatic reading into a model record ready to save. The proposal is checked first,
// then its marks and ratio are laid over a copy of the file's record, which is evaluated and
// marked automatic; out is filled only after both checks, so a refusal leaves it untouched.
static QString tr(const char* text)
{
    return QCoreApplication::translate("PointProposal", text);
}

PointReader automaticReader()
{
    // An empty std::function: test it before calling, since invoking it throws
    // std::bad_function_call.
    return PointReader();
}

bool makeProposedModel(const TestDataFile& data, const PointProposal& proposal, const ProjectInfoBlock& block,
    ProposedModel& out, QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!proposal.hasBottom())
        return refuse(proposal.strReason.isEmpty() ? tr("底端反射不清晰") : proposal.strReason);
    // nWave counts from 0 but the message from 1: with two blocks, nWave 2 is refused as wave 3.
    if (proposal.nWave < 0 || proposal.nWave >= data.blocks().size() || !data.blocks().at(proposal.nWave))
        return refuse(tr("数据文件中没有第%1道波形").arg(proposal.nWave + 1));
    ModelRecord rec = data.record();
    rec.nHeadPos = proposal.nHead;
    rec.nFreePos = proposal.nFree;
    rec.nTailPos = proposal.nBottom;
    rec.dAmpRatio = proposal.dRatio;
    // The block's items are the window's: the copy here only feeds the description.
    ProjectInfoBlock items = block;
    evaluateRecord(rec, items);
    setEvaluationState(rec, EvaluationState::Automatic, float(proposal.dConfidence));
    out.strName = fromGb18030(rec.szTestNo, int(sizeof rec.szTestNo));
    out.record = rec;
    out.wave = data.blocks().at(proposal.nWave);
    return true;
}
