// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/WaveBlock.h"
#include "evaluation/AutoReading.h"

#include <QString>

#include <functional>

class TestDataFile;

// Reads one test point (all its waves) and proposes; called on worker threads, so it must not
// touch shared state. The automatic reading (readTestPoint) unless a test gives another.
using PointReader = std::function<ReadingProposal(const TestDataFile&)>;
PointReader automaticReader();

// A model made from a proposal as accepting it saves it: the data file's record with the proposal
// applied (marks, ratio, velocities, the evaluation, the state "proposed automatically" with its
// confidence: applyProposal), and the samples of the proposal's wave.
struct ProposedModel {
    QString strName;
    ModelRecord record{};
    SharedWaveBlock wave;
};

// The words for a proposal that cannot become a model: its reason, or its error.
QString proposalReason(const ReadingProposal& proposal);

// False (and *why) when the proposal has no bottom or its wave is not in the file.
bool makeProposedModel(const TestDataFile& data, const ReadingProposal& proposal,
    const ProjectInfoBlock& block, ProposedModel& out, QString* why = nullptr);
