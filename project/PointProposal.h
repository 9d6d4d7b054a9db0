// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/WaveBlock.h"

#include <QString>

#include <cmath>
#include <functional>
#include <limits>

class TestDataFile;

// What the automatic reading proposes for one test point: the marks in the samples of wave
// nWave, the bottom echo's amplitude ratio and what follows from it. Without a clear bottom echo
// there is no bottom, ratio, length or class, and strReason says why.
struct PointProposal {
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    int nWave = 0;
    int nHead = 0;
    int nFree = 0;
    int nBottom = -1; // -1: no bottom echo stands out
    double dRatio = kNaN;
    double dMeasured = kNaN; // m
    double dDesign = 0.0; // m
    int nShort = -1; // 1 short, 0 not, -1 unknown
    double dCompactness = kNaN; // percent
    int nGrade = -1; // 0..3, -1 none
    double dConfidence = 0.0; // 0..1
    QString strReason;

    bool hasBottom() const { return nBottom >= 0 && std::isfinite(dRatio); }
};

// Reads one test point (all its waves) and proposes; called on worker threads, so it must not
// touch shared state.
using PointReader = std::function<PointProposal(const TestDataFile&)>;

// A model made from a proposal as it would be saved: the record of the proposed wave with the
// proposed marks and ratio, evaluated as the result dialog's computation does (compactness,
// class, description from the block's items), in the state "proposed automatically" with the
// proposal's confidence; and that wave's samples.
struct ProposedModel {
    QString strName;
    ModelRecord record{};
    SharedWaveBlock wave;
};

// The automatic reading as the batch and halvix-cli use it; empty in a build without it.
PointReader automaticReader();

// False (and *why) when the proposal has no bottom or its wave is not in the file.
bool makeProposedModel(const TestDataFile& data, const PointProposal& proposal, const ProjectInfoBlock& block,
    ProposedModel& out, QString* why = nullptr);
