// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/WaveBlock.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

struct SiteSummary;

// The models of one report, read from the project file before a pass: records and waves in the
// order of the selection (entry k of both belongs to the same model), the project block of the
// head block and footer, and the names that could not be read with the reason of each, so that
// the user is told which models the report leaves out.
struct ReportData {
    QString projectPath;
    ProjectFile::Kind kind = ProjectFile::UnknownKind;
    ProjectInfoBlock block{};
    QStringList names; // of the models read, in order
    QVector<ModelRecord> records;
    QVector<SharedWaveBlock> waves; // empty when loaded without waves (the Excel table)
    QStringList leftOut; // names that could not be read
    QStringList leftOutReasons; // one message per name of leftOut
    // The summary of the whole site (all test points, whatever models the report holds), for the
    // report's first page and the workbook's sheet "汇总"; null when not made.
    std::shared_ptr<const SiteSummary> summary;

    int count() const { return records.size(); }
    bool isEmpty() const { return records.isEmpty(); }
    // "M03 (…), M07 (…)": the names left out with their reasons, for a message.
    QString leftOutText() const;
};
