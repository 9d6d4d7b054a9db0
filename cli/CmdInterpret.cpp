// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli interpret DATAFILE [--wave I] [--v1 V] [--v2 V]: the automatic reading of a test point,
// printed as a proposal; nothing is written.
#include "cli/CliCommand.h"
#include "cli/ReadingArgs.h"

#include "evaluation/AutoReading.h"
#include "evaluation/AutoReadingJson.h"

namespace {

int runInterpret(const QStringList& arguments)
{
    const cli::Args args(
        arguments, {QStringLiteral("--wave"), QStringLiteral("--v1"), QStringLiteral("--v2")}, {});
    const QString command = QStringLiteral("interpret");
    if (!args.ok())
        return cli::badUsage(command, args.error());
    if (args.positional().size() != 1)
        return cli::badUsage(command, QStringLiteral("interpret needs one DATAFILE"));
    ReadingOptions options;
    int status = cli::Ok;
    if (!cli::readingOptions(args, command, options, status))
        return status;
    const QString path = args.positional().first();
    const ReadingProposal p = readTestPointFile(path, options);
    if (p.status == ReadingStatus::BadInput)
        return cli::fail(QStringLiteral("%1: %2").arg(path, p.error));
    cli::printJson(proposalToJson(p));
    return cli::Ok;
}

const cli::CliCommand interpret(
    "interpret", 15, "interpret DATAFILE [--wave I] [--v1 V] [--v2 V]", &runInterpret);

} // namespace
