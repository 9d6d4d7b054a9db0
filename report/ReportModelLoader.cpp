// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportModelLoader.h"

#include "datafiles/ProjectFile.h"

#include <QFile>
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

// The models of names from project, whose file is open as device: each looked up once in the
// table's index and read from the one open file.
static ReportData load(
    const ProjectFile& project, QIODevice* device, const QStringList& names, bool withWaves)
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
        const int index = project.findEntry(name, Qt::CaseSensitive);
        const FileResult r = index < 0
            ? FileResult::failure(FileResult::NoModel, QStringLiteral("no test point named %1").arg(name))
            : !device ? FileResult::failure(FileResult::OpenFailed, QStringLiteral("文件打开失败！"))
                      : project.readModelAt(*device, index, model, withWaves);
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

ReportData load(const ProjectFile& project, const QStringList& names, bool withWaves)
{
    QFile file(project.path());
    return load(
        project, file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? &file : nullptr, names, withWaves);
}

bool loadFile(const QString& path, const QStringList& names, bool withWaves, ReportData& out, QString* error,
    QStringList* allModelNames)
{
    // One open file for the table and every model, read unbuffered: each model is a seek and two
    // reads, and a buffer would fill 16 KB around each of them.
    QFile file(path);
    ProjectFile project;
    const FileResult r = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        ? project.read(file)
        : FileResult::failure(FileResult::OpenFailed, QStringLiteral("打开文件失败，请重试！"));
    if (!r) {
        if (error)
            *error = r.message();
        return false;
    }
    project.setPath(path);
    if (!project.isValid()) {
        if (error)
            *error = QStringLiteral("not a project file (header \"%1\")").arg(project.headerText());
        return false;
    }
    if (allModelNames)
        *allModelNames = project.modelNames();
    out = load(project, &file, names, withWaves);
    return true;
}

} // namespace ReportModelLoader
