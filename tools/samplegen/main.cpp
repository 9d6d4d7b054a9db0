// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-samplegen: writes realistic instrument files for trying the program and for scripts.
//
//   halvix-samplegen examples DIR        the two example sites (DIR/anchor-bolt, DIR/anchor-cable)
//                                        and the low-strain piles (DIR/lowstrain)
//   halvix-samplegen datafile OUT [--new] [--waves N] [--samples N] [--rate-code C] [--design MM]
//                    [--free MM] [--v1 V] [--v2 V] [--testno T] [--date D] [--pos TEXT]
//                    [--header TEXT] [--seed S] [--noise A] [--word I=V]... [--truncate BYTES]
//   halvix-samplegen longtexts DIR [--latin]  a site with every report text at its longest
//   halvix-samplegen vyn OUT [--pile P] [--index K] [--records N] [--samples N] [--interval US]
//                    [--length M] [--velocity V] [--true-velocity V] [--defect M] [--bad-blow I]
//                    [--seed S] [--truncate BYTES]      one low-strain file
//   halvix-samplegen site DIR [--points N] [--models M]  a large anchor bolt site for the
//                                        benchmarks: DIR/bolts-N, N test points, M modelled
//   halvix-samplegen reading DIR [--bolts N] [--cables N] [--seed S]
//                    the automatic reading's labelled set: two sites and DIR/labels.csv
#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleReadingSet.h"
#include "samplegen/SampleSite.h"
#include "samplegen/SampleVynFile.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <QTextCodec>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: halvix-samplegen examples DIR\n"
        "       halvix-samplegen datafile OUT [--new] [--waves N] [--samples N] [--rate-code C]\n"
        "              [--design MM] [--free MM] [--v1 V] [--v2 V] [--testno T] [--date D] [--pos TEXT]\n"
        "              [--header TEXT] [--seed S] [--noise A] [--word I=V]... [--truncate BYTES]\n"
        "       halvix-samplegen longtexts DIR [--latin]\n"
        "       halvix-samplegen vyn OUT [--pile P] [--index K] [--records N] [--samples N] [--interval US]\n"
        "              [--length M] [--velocity V] [--true-velocity V] [--defect M] [--bad-blow I]\n"
        "              [--seed S] [--truncate BYTES]\n"
        "       halvix-samplegen site DIR [--points N] [--models M]   (DIR/bolts-N/bolts-N.abp)\n"
        "       halvix-samplegen reading DIR [--bolts N] [--cables N] [--seed S]\n");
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

int longTexts(const QStringList& args)
{
    const bool latin = args.contains(QStringLiteral("--latin"));
    if (args.size() != (latin ? 2 : 1) || args[0].startsWith(QLatin1String("--")))
        return usage();
    QString error;
    if (!samplegen::SampleSite::longTextsSite(latin).write(args[0], &error))
        return fail(error);
    return 0;
}

// One option's value into its field; false when the value is not one.
using Setter = std::function<bool(const QString&)>;

Setter intInto(int& field)
{
    return [&field](const QString& v) {
        bool ok = false;
        field = v.toInt(&ok);
        return ok;
    };
}

Setter seedInto(std::uint32_t& field)
{
    return [&field](const QString& v) {
        bool ok = false;
        field = v.toUInt(&ok);
        return ok;
    };
}

Setter doubleInto(double& field)
{
    return [&field](const QString& v) {
        bool ok = false;
        field = v.toDouble(&ok);
        return ok;
    };
}

Setter textInto(QString& field)
{
    return [&field](const QString& v) {
        field = v;
        return true;
    };
}

// OUT, then options each followed by its value (the flags stand alone), into sample; then the
// file written. An unknown option or one without its value is a usage error.
template <typename Sample>
int writeWithOptions(QStringList args, const Sample& sample, const QMap<QString, Setter>& options,
    const QMap<QString, std::function<void()>>& flags = {})
{
    if (args.isEmpty())
        return usage();
    const QString out = args.takeFirst();
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (flags.contains(a)) {
            flags[a]();
            continue;
        }
        if (i + 1 >= args.size())
            return usage();
        const QString v = args[++i];
        const auto setter = options.constFind(a);
        if (setter == options.constEnd())
            return usage();
        if (!(*setter)(v))
            return fail(QStringLiteral("bad value for %1: %2").arg(a, v));
    }
    QString error;
    if (!sample.write(out, &error))
        return fail(error);
    return 0;
}

int datafile(const QStringList& args)
{
    samplegen::SampleDataFile f;
    const Setter word = [&f](const QString& v) {
        const QStringList kv = v.split(QLatin1Char('='));
        bool ok = false;
        bool okIndex = false;
        const int index = kv.value(0).toInt(&okIndex);
        f.words[index] = std::uint16_t(kv.value(1).toInt(&ok));
        return ok && okIndex && kv.size() == 2 && index >= 0 && index < 48;
    };
    return writeWithOptions(args, f,
        {
            {QStringLiteral("--waves"), intInto(f.waveCount)},
            {QStringLiteral("--samples"), intInto(f.sampleNum)},
            {QStringLiteral("--rate-code"), intInto(f.rateCode)},
            {QStringLiteral("--design"), intInto(f.designLen)},
            {QStringLiteral("--free"), intInto(f.freeLen)},
            {QStringLiteral("--v1"), intInto(f.v1)},
            {QStringLiteral("--v2"), intInto(f.v2)},
            {QStringLiteral("--testno"), textInto(f.testNo)},
            {QStringLiteral("--date"), textInto(f.testDate)},
            {QStringLiteral("--pos"), textInto(f.testPos)},
            {QStringLiteral("--header"),
                [&f](const QString& v) {
                    f.header = v.toLatin1();
                    return true;
                }},
            {QStringLiteral("--seed"), seedInto(f.seed)},
            {QStringLiteral("--noise"), doubleInto(f.noise)},
            {QStringLiteral("--truncate"), intInto(f.truncateTo)},
            {QStringLiteral("--word"), word},
        },
        {{QStringLiteral("--new"), [&f] { f.newLayout = true; }}});
}

int vyn(const QStringList& args)
{
    samplegen::SampleVynFile f;
    return writeWithOptions(args, f,
        {
            {QStringLiteral("--pile"), textInto(f.pileNo)},
            {QStringLiteral("--index"), intInto(f.recordIndex)},
            {QStringLiteral("--records"), intInto(f.recordsWritten)},
            {QStringLiteral("--samples"), intInto(f.sampleNum)},
            {QStringLiteral("--interval"), intInto(f.sampleInterval)},
            {QStringLiteral("--length"), intInto(f.pileLength)},
            {QStringLiteral("--velocity"), intInto(f.waveVelocity)},
            {QStringLiteral("--true-velocity"), doubleInto(f.trueVelocity)},
            {QStringLiteral("--defect"), doubleInto(f.defectDepth)},
            {QStringLiteral("--bad-blow"), intInto(f.deviatingBlow)},
            {QStringLiteral("--seed"), seedInto(f.seed)},
            {QStringLiteral("--truncate"), intInto(f.truncateTo)},
        });
}

// The benchmarks' large site: N test points (512 unless given), the first M modelled (all unless
// given).
struct LargeSite {
    int points = 512;
    int models = -1;
    bool write(const QString& dir, QString* error) const
    {
        const int m = models < 0 ? points : models;
        if (points < 1 || points > 512 || m > points) {
            if (error)
                *error = QStringLiteral("--points takes 1 to 512, --models 0 to the points");
            return false;
        }
        return samplegen::SampleSite::largeBoltSite(points, m).write(dir, error);
    }
};

int site(const QStringList& args)
{
    LargeSite s;
    return writeWithOptions(args, s,
        {
            {QStringLiteral("--points"), intInto(s.points)},
            {QStringLiteral("--models"), intInto(s.models)},
        });
}

// The labelled set of the automatic reading; options as for the files above.
int readingSet(QStringList args)
{
    if (args.isEmpty())
        return usage();
    const QString dir = args.takeFirst();
    samplegen::ReadingSetOptions o;
    const QMap<QString, Setter> options{
        {QStringLiteral("--bolts"), intInto(o.bolts)},
        {QStringLiteral("--cables"), intInto(o.cables)},
        {QStringLiteral("--seed"), seedInto(o.seed)},
    };
    for (int i = 0; i < args.size(); i += 2) {
        const auto setter = options.constFind(args[i]);
        if (setter == options.constEnd() || i + 1 >= args.size())
            return usage();
        if (!(*setter)(args[i + 1]))
            return fail(QStringLiteral("bad value for %1: %2").arg(args[i], args[i + 1]));
    }
    if (o.bolts < 0 || o.cables < 0 || o.bolts > 512 || o.cables > 512)
        return fail(QStringLiteral("--bolts and --cables take 0 to 512 points each"));
    QString error;
    if (!samplegen::writeReadingSet(dir, samplegen::makeReadingSet(o), &error))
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
    if (command == QLatin1String("site"))
        return site(args);
    if (command == QLatin1String("reading"))
        return readingSet(args);
    if (command == QLatin1String("longtexts"))
        return longTexts(args);
    return usage();
}
