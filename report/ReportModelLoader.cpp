// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportModelLoader.h"

#include "datafiles/ProjectFile.h"

#include <QFileInfo>

#include <algorithm>

QString ReportData::leftOutText() const
{
    QStringList parts;
    for (int i = 0; i < leftOut.size(); ++i)
        parts << QStringLiteral("%1 (%2)").arg(leftOut.at(i), leftOutReasons.value(i));
    return parts.join(QStringLiteral(", "));
}

namespace ReportModelLoader {

ReportData load(const ProjectFile& project, const QStringList& names, bool withWaves)
{
    ReportData data;
    data.projectPath = project.path();
    data.kind = ProjectFile::kindFromSuffix(QFileInfo(project.path()).suffix());
    if (data.kind == ProjectFile::UnknownKind)
        data.kind = ProjectFile::kindFromHeader(project.header());
    data.block = project.block();
    for (const QString& name : names) {
        ProjectFile::ModelBlock model;
        // The report takes the name as the panel lists it: exactly, not case-blind as management does.
        const FileResult r = project.findEntry(name, Qt::CaseSensitive) < 0
            ? FileResult::failure(FileResult::NoModel, QStringLiteral("no test point named %1").arg(name))
            : project.readModel(name, model);
        if (!r) {
            data.leftOut << name;
            data.leftOutReasons << r.message();
            continue;
        }
        ModelRecord record = model.record;
        record.fYScale = 1.0f;
        data.names << name;
        data.records << record;
        if (withWaves) {
            const SharedWaveBlock block = makeWaveBlock();
            const int n = std::min(int(model.values.size()), kWaveBlockValues);
            std::copy(model.values.cbegin(), model.values.cbegin() + n, block->values);
            data.waves << block;
        }
    }
    return data;
}

bool loadFile(const QString& path, const QStringList& names, bool withWaves, ReportData& out, QString* error,
    QStringList* allModelNames)
{
    ProjectFile project;
    const FileResult r = project.read(path);
    if (!r) {
        if (error)
            *error = r.message();
        return false;
    }
    if (!project.isValid()) {
        if (error)
            *error = QStringLiteral("not a project file (header \"%1\")").arg(project.headerText());
        return false;
    }
    if (allModelNames)
        *allModelNames = project.modelNames();
    out = load(project, names, withWaves);
    return true;
}

} // namespace ReportModelLoader
