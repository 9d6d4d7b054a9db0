// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProposedModel.h"

#include "base/Gb18030.h"
#include "datafiles/TestDataFile.h"

#include <QCoreApplication>

// Turns a reading proposal for a test data file into a named model with its record and wave.
// makeProposedModel() checks the proposal, applies it to a copy of the file's record and fills out
// only at the end, so a refusal leaves out untouched.
static QString tr(const char* text)
{
    return QCoreApplication::translate("ProposedModel", text);
}

PointReader automaticReader()
{
    return [](const TestDataFile& data) { return readTestPoint(data); };
}

// The proposal's reason goes before its error. With neither, a proposal that has a bottom gives an
// empty text.
QString proposalReason(const ReadingProposal& p)
{
    if (!p.reason.isEmpty())
        return p.reason;
    if (!p.error.isEmpty())
        return p.error;
    return p.hasBottom() ? QString() : unclearEchoText();
}

bool makeProposedModel(const TestDataFile& data, const ReadingProposal& proposal,
    const ProjectInfoBlock& block, ProposedModel& out, QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!proposal.hasBottom())
        return refuse(proposalReason(proposal));
    // wave counts from 0, the text from 1: wave 2 in a file of two blocks is refused as number 3.
    if (proposal.wave < 0 || proposal.wave >= data.blocks().size() || !data.blocks().at(proposal.wave))
        return refuse(tr("数据文件中没有第%1道波形").arg(proposal.wave + 1));
    ModelRecord rec = data.record();
    // The block's items are the window's: the copy here only feeds the description.
    ProjectInfoBlock items = block;
    if (!applyProposal(proposal, rec, items))
        return refuse(proposalReason(proposal));
    out.strName = fromGb18030(rec.szTestNo, int(sizeof rec.szTestNo));
    out.record = rec;
    out.wave = data.blocks().at(proposal.wave);
    return true;
}
