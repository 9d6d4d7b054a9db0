// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli report FOLDER.vyp --pdf OUT [--piles A,B,...]: the pile page of every pile of a
// low-strain folder (or of those named), one to an A4 page, as the window prints and exports it:
// the header's fields, the processed trace on the depth axis with the toe mark and the velocity,
// with the folder's calibrations and processing settings (halvix-lowstrain.json).
#include "cli/CmdReportVyn.h"

#include "cli/CliCommand.h"
#include "lowstrain/VynReportPdf.h"
#include "lowstrain/VynSession.h"

#include <QFileInfo>
#include <QJsonArray>

namespace cli {

const char* const kVynReportUsage = "report FOLDER.vyp --pdf OUT [--piles A.vyn,B.vyn,...]";

bool isVynReport(const QStringList& arguments)
{
    for (const QString& a : arguments)
        if (!a.startsWith(QLatin1String("--"))
            && QFileInfo(a).suffix().compare(QLatin1String("vyp"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int runVynReport(const QStringList& arguments)
{
    const QString cmd = QStringLiteral("report");
    const Args args(arguments, {QStringLiteral("--pdf"), QStringLiteral("--piles")}, {});
    if (!args.ok())
        return badUsage(cmd, args.error() + QStringLiteral(" (a .vyp takes --pdf OUT and --piles)"));
    if (args.positional().size() != 1)
        return badUsage(cmd, QStringLiteral("report needs one FOLDER.vyp"));
    const QString target = args.value(QStringLiteral("--pdf"));
    if (target.isEmpty())
        return badUsage(cmd, QStringLiteral("a low-strain folder is reported with --pdf OUT"));
    const QString project = args.positional().first();

    VynSession session;
    const FileResult opened = session.openProjectFile(project);
    if (!opened)
        return fail(QStringLiteral("%1: %2").arg(project, opened.message()));
    const QString unsafe = session.outputProblem(target);
    if (!unsafe.isEmpty())
        return fail(unsafe);
    QStringList names = session.fileNames();
    if (args.has(QStringLiteral("--piles"))) {
        names = args.value(QStringLiteral("--piles")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& name : names)
            if (!session.fileNames().contains(name))
                return fail(
                    QStringLiteral("%1: %2 is not a pile of %3").arg(project, name, session.folder()));
    }
    if (names.isEmpty())
        return fail(QStringLiteral("%1: 没有可输出的桩（文件夹中没有 .vyn 文件）").arg(project));

    QVector<VynPileTrace> piles;
    QJsonArray leftOut;
    for (const QString& name : names) {
        FileResult r;
        const VynPileTrace t = session.traceOf(name, &r);
        if (r)
            piles << t;
        else
            leftOut.append(
                QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("error"), r.message()}});
    }
    if (piles.isEmpty())
        return fail(QStringLiteral("%1: no pile could be read").arg(project));
    QString error;
    if (!VynReportPdf::write(piles, target, &error))
        return fail(error);

    QJsonObject out;
    out.insert(QStringLiteral("pages"), piles.size());
    out.insert(QStringLiteral("piles"), piles.size());
    out.insert(QStringLiteral("output"), target);
    if (!leftOut.isEmpty())
        out.insert(QStringLiteral("leftOut"), leftOut);
    if (!session.siteError().isEmpty())
        out.insert(QStringLiteral("settingsError"), session.siteError());
    printJson(out);
    return Ok;
}

} // namespace cli
