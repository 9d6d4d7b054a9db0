// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli open DATAFILE: File > Open of a data file. Finds the project beside it, or creates it
// from the data directory; the only command of this file that writes, and only that new project.
#include "cli/CliCommand.h"
#include "datafiles/ProjectInfoBlock.h"
#include "lowstrain/VynSession.h"
#include "project/ProjectSession.h"

#include <QFileInfo>

#include <cstring>

namespace {

// A .vyn file: its .vyp written beside it, as File > Open writes it; "created" when there was none.
int runOpenVyn(const QString& path)
{
    const bool existed = QFileInfo::exists(VynSession::projectPathFor(path));
    QString project;
    const FileResult result = VynSession::writeProjectFile(path, &project);
    if (!result)
        return cli::fail(QStringLiteral("%1: %2").arg(path, result.message()));
    QJsonObject out;
    out.insert(QStringLiteral("project"), project);
    out.insert(QStringLiteral("created"), !existed);
    cli::printJson(out);
    return cli::Ok;
}

int runOpen(const QStringList& arguments)
{
    const cli::Args args(arguments, {}, {});
    if (!args.ok())
        return cli::badUsage(QStringLiteral("open"), args.error());
    if (args.positional().size() != 1)
        return cli::badUsage(QStringLiteral("open"), QStringLiteral("open needs one DATAFILE"));
    const QString path = args.positional().first();
    if (QFileInfo(path).suffix().compare(QLatin1String("vyn"), Qt::CaseInsensitive) == 0)
        return runOpenVyn(path);

    // A new project carries the block the window holds right after start-up: zero bytes with the
    // reset values.
    ProjectInfoBlock block;
    std::memset(&block, 0, sizeof block);
    block.reset();

    // As the window's session opens it: a data file the reader refuses makes no project, and the
    // project found or made must read.
    ProjectSession session;
    session.block() = block;
    bool created = false;
    const ManagementResult result = session.openDataFile(path, &created);
    if (!result)
        return cli::fail(QStringLiteral("%1: %2").arg(
            path, result.message().replace(QLatin1Char('\n'), QLatin1Char(' '))));
    QJsonObject out;
    out.insert(QStringLiteral("project"), session.projectFile());
    out.insert(QStringLiteral("created"), created);
    cli::printJson(out);
    return cli::Ok;
}

const cli::CliCommand open("open", 30, "open DATAFILE", &runOpen);

} // namespace
