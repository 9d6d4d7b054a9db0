// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/ReportData.h"

class ProjectFile;

// Reads a report's models by name through ProjectFile::readModel, the one model reader. Each
// record gets fYScale 1.0 (the report draws every wave at its own range). A name that cannot be
// read stays out of the report and is listed in leftOut with the reader's message.
namespace ReportModelLoader {

ReportData load(const ProjectFile& project, const QStringList& names, bool withWaves = true);

// Reads the project at path first. False and *error when the project itself cannot be read.
bool loadFile(const QString& path, const QStringList& names, bool withWaves, ReportData& out,
    QString* error = nullptr, QStringList* allModelNames = nullptr);

} // namespace ReportModelLoader
