// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli evaluate: the result dialog's compactness and class computation on given numbers.
#include "cli/CliCommand.h"

#include "evaluation/Compactness.h"
#include "evaluation/QualityGrade.h"

#include <QJsonValue>

#include <cmath>

namespace {

// JSON has no NaN or infinity, so a result that is not finite goes out as null and its key stays
// in the object.
QJsonValue number(double v)
{
    return std::isfinite(v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

bool readNumber(const cli::Args& args, const QString& option, double& out, QString& error)
{
    if (!args.has(option)) {
        error = QStringLiteral("missing %1").arg(option);
        return false;
    }
    bool ok = false;
    out = args.value(option).toDouble(&ok);
    if (!ok)
        error = QStringLiteral("%1: not a number: %2").arg(option, args.value(option));
    return ok;
}

int runEvaluate(const QStringList& argv)
{
    const cli::Args args(
        argv, {QStringLiteral("--ratio"), QStringLiteral("--measured"), QStringLiteral("--design")}, {});
    if (!args.ok())
        return cli::badUsage(QStringLiteral("evaluate"), args.error());
    // The three numbers come by option, so a bare value as in "evaluate 0.8" is refused, not
    // ignored.
    if (!args.positional().isEmpty())
        return cli::badUsage(QStringLiteral("evaluate"),
            QStringLiteral("unexpected argument %1").arg(args.positional().first()));
    double ratio = 0, measured = 0, design = 0;
    QString error;
    // The || chain stops at the first failure: with --ratio and --design both missing, error names
    // only --ratio.
    if (!readNumber(args, QStringLiteral("--ratio"), ratio, error)
        || !readNumber(args, QStringLiteral("--measured"), measured, error)
        || !readNumber(args, QStringLiteral("--design"), design, error))
        return cli::badUsage(QStringLiteral("evaluate"), error);

    // The dialog holds the ratio and the measured length as float32.
    const CompactnessResult r = computeCompactness(float(ratio), float(measured), design);
    QJsonObject out;
    out.insert(QStringLiteral("rc"), number(r.dRc));
    out.insert(QStringLiteral("compactness"), number(double(r.fCompactness)));
    out.insert(QStringLiteral("shown"), number(double(floorCompactness(r.fCompactness))));
    out.insert(QStringLiteral("grade"), r.nGrade);
    out.insert(QStringLiteral("gradeName"), gradeName(r.nGrade));
    // A false lengthOk is a result like the others: it is printed and the command still returns
    // Ok.
    out.insert(QStringLiteral("lengthOk"), r.bLengthOk);
    cli::printJson(out);
    return cli::Ok;
}

cli::CliCommand evaluate("evaluate", 40, "evaluate --ratio R --measured L --design LD", &runEvaluate);

} // namespace
