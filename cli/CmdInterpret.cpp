// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli interpret DATAFILE [--wave I] [--v1 V] [--v2 V]: the automatic reading of a test point,
// printed as a proposal; nothing is written.
#include "cli/CliCommand.h"

#include "evaluation/AutoReading.h"
#include "evaluation/AutoReadingJson.h"

namespace {

// --wave, --v1 and --v2 into options; false (with the usage said) when one is not a number.
bool readingOptions(const cli::Args& args, const QString& command, ReadingOptions& options, int& status)
{
    if (args.has(QStringLiteral("--wave"))) {
        bool ok = false;
        options.wave = args.value(QStringLiteral("--wave")).toInt(&ok);
        if (!ok || options.wave < 0) {
            status = cli::badUsage(command, QStringLiteral("--wave: not a wave index"));
            return false;
        }
    }
    for (const QString& option : {QStringLiteral("--v1"), QStringLiteral("--v2")}) {
        if (!args.has(option))
            continue;
        std::uint32_t v = 0;
        if (!args.uint32Value(option, v)) {
            status = cli::badUsage(command, QStringLiteral("%1: not a velocity").arg(option));
            return false;
        }
        (option == QLatin1String("--v1") ? options.v1 : options.v2) = v;
    }
    return true;
}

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
    if (!readingOptions(args, command, options, status))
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
