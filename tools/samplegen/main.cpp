// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-samplegen: writes realistic instrument files for trying the program and for scripts.
//
//   halvix-samplegen examples DIR        the two example sites (DIR/anchor-bolt, DIR/anchor-cable)
//                                        and the low-strain piles (DIR/lowstrain)
//   halvix-samplegen datafile OUT [--new] [--waves N] [--samples N] [--rate-code C] [--design MM]
//                    [--free MM] [--v1 V] [--v2 V] [--testno T] [--date D] [--pos TEXT]
//                    [--header TEXT] [--seed S] [--noise A] [--word I=V]... [--truncate BYTES]
//   halvix-samplegen vyn OUT [--pile P] [--index K] [--records N] [--samples N] [--interval US]
//                    [--seed S] [--truncate BYTES]      one low-strain file
#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleSite.h"
#include "samplegen/SampleVynFile.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextCodec>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: halvix-samplegen examples DIR\n"
        "       halvix-samplegen datafile OUT [--new] [--waves N] [--samples N] [--rate-code C]\n"
        "              [--design MM] [--free MM] [--v1 V] [--v2 V] [--testno T] [--date D] [--pos TEXT]\n"
        "              [--header TEXT] [--seed S] [--noise A] [--word I=V]... [--truncate BYTES]\n"
        "       halvix-samplegen vyn OUT [--pile P] [--index K] [--records N] [--samples N] [--interval US]\n"
        "              [--seed S] [--truncate BYTES]\n");
    return 2;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "halvix-samplegen: %s\n", message.toUtf8().constData());
    return 1;
}

int examples(const QStringList& args)
{
    if (args.size() != 1)
        return usage();
    QString error;
    for (const samplegen::SampleSite& site :
        {samplegen::SampleSite::anchorBoltExample(), samplegen::SampleSite::anchorCableExample()})
        if (!site.write(args[0], &error))
            return fail(error);
    if (!samplegen::SampleVynFile::writeLowStrainExample(args[0], &error))
        return fail(error);
    return 0;
}

int datafile(QStringList args)
{
    if (args.isEmpty())
        return usage();
    const QString out = args.takeFirst();
    samplegen::SampleDataFile f;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--new")) {
            f.newLayout = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usage();
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--waves"))
            f.waveCount = v.toInt(&ok);
        else if (a == QLatin1String("--samples"))
            f.sampleNum = v.toInt(&ok);
        else if (a == QLatin1String("--rate-code"))
            f.rateCode = v.toInt(&ok);
        else if (a == QLatin1String("--design"))
            f.designLen = v.toInt(&ok);
        else if (a == QLatin1String("--free"))
            f.freeLen = v.toInt(&ok);
        else if (a == QLatin1String("--v1"))
            f.v1 = v.toInt(&ok);
        else if (a == QLatin1String("--v2"))
            f.v2 = v.toInt(&ok);
        else if (a == QLatin1String("--testno"))
            f.testNo = v;
        else if (a == QLatin1String("--date"))
            f.testDate = v;
        else if (a == QLatin1String("--pos"))
            f.testPos = v;
        else if (a == QLatin1String("--header"))
            f.header = v.toLatin1();
        else if (a == QLatin1String("--seed"))
            f.seed = v.toUInt(&ok);
        else if (a == QLatin1String("--noise"))
            f.noise = v.toDouble(&ok);
        else if (a == QLatin1String("--truncate"))
            f.truncateTo = v.toInt(&ok);
        else if (a == QLatin1String("--word")) {
            const QStringList kv = v.split(QLatin1Char('='));
            bool okIndex = false;
            const int index = kv.value(0).toInt(&okIndex);
            f.words[index] = std::uint16_t(kv.value(1).toInt(&ok));
            ok = ok && okIndex && kv.size() == 2 && index >= 0 && index < 48;
        } else
            return usage();
        if (!ok)
            return fail(QStringLiteral("bad value for %1: %2").arg(a, v));
    }
    QString error;
    if (!f.write(out, &error))
        return fail(error);
    return 0;
}

int vyn(QStringList args)
{
    if (args.isEmpty())
        return usage();
    const QString out = args.takeFirst();
    samplegen::SampleVynFile f;
    for (int i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usage();
        const QString& a = args[i];
        const QString& v = args[i + 1];
        bool ok = true;
        if (a == QLatin1String("--pile"))
            f.pileNo = v;
        else if (a == QLatin1String("--index"))
            f.recordIndex = v.toInt(&ok);
        else if (a == QLatin1String("--records"))
            f.recordsWritten = v.toInt(&ok);
        else if (a == QLatin1String("--samples"))
            f.sampleNum = v.toInt(&ok);
        else if (a == QLatin1String("--interval"))
            f.sampleInterval = v.toInt(&ok);
        else if (a == QLatin1String("--seed"))
            f.seed = v.toUInt(&ok);
        else if (a == QLatin1String("--truncate"))
            f.truncateTo = v.toInt(&ok);
        else
            return usage();
        if (!ok)
            return fail(QStringLiteral("bad value for %1: %2").arg(a, v));
    }
    QString error;
    if (!f.write(out, &error))
        return fail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("examples"))
        return examples(args);
    if (command == QLatin1String("datafile"))
        return datafile(args);
    if (command == QLatin1String("vyn"))
        return vyn(args);
    return usage();
}
