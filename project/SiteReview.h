// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/EvaluationState.h"
#include "datafiles/ModelRecord.h"
#include "evaluation/SiteSummary.h"
#include "project/BatchReading.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <limits>

class ProjectFile;

// The review of a site read in one go: one row per test point read, with what stands for it and
// in the order the engineer should look at them. What stands is the engineer's model where one is
// saved and evaluated by the engineer (it is the decision), else the reading's proposal; the state
// is the saved model's where there is one, else 未评定.
struct ReviewRow {
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    int nTableIndex = -1;
    QString strName;
    QString strPosition;
    bool bRead = false; // the data file was read
    bool bProposal = false; // the reading found a bottom: the row can be accepted
    bool bModelled = false;
    EvaluationState state = EvaluationState::None; // the saved model's, None without one
    bool bFromModel = false; // the values below are the saved model's (the engineer's)

    double dMeasured = kNaN; // m
    double dDesign = kNaN; // m
    int nShort = -1; // 1 short, 0 not, -1 unknown
    double dRatio = kNaN;
    double dCompactness = kNaN; // percent
    int nGrade = -1;
    double dConfidence = kNaN; // the reading's, NaN where the engineer decided
    QString strReason;

    // Why the row needs the engineer, most urgent first.
    enum Tier { ShortBolt = 0, LowConfidence, NoEcho, ClassFour, Rest, Reviewed };
    Tier tier() const;
};

// Below this the reading's confidence needs the engineer's eyes.
constexpr double kLowConfidence = 0.6;

// The row of a test point from its reading (null: not read) and its saved model (null: none).
ReviewRow makeReviewRow(
    int tableIndex, const QString& name, const BatchReading::Outcome* outcome, const ModelRecord* saved);

// The review order: by tier, within a tier the least confident first, then table order.
bool reviewBefore(const ReviewRow& a, const ReviewRow& b);

// The 680-byte records of the saved models of a project, by test point name (a block that cannot
// be read is left out, as the report loader leaves it out).
QHash<QString, ModelRecord> readSavedRecords(const ProjectFile& project);

// The test points of the project with their saved records, for summariseSite().
QVector<SummaryPoint> summaryPoints(const ProjectFile& project, const QHash<QString, ModelRecord>& saved);

// The summary of the project as it stands on disk. False and *error when the project cannot be
// read or is not one.
bool readSiteSummary(
    const QString& projectPath, const PassRule& rule, SiteSummary& out, QString* error = nullptr);
