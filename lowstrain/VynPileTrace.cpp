// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynPileTrace.h"

#include "lowstrain/VynFile.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Gathers what is shown for one pile and converts between sample positions, time and depth.
// VynPileTrace::make decodes the records, settles the options, processes the blows and fills in
// the candidate velocities. The depth and toe methods then work from the onset, the sample
// interval and the velocity that VynVelocity::source selects, so they give useful answers only on
// a filled trace.
QString tr(const char* text)
{
    return QCoreApplication::translate("VynPileTrace", text);
}

} // namespace

VynVelocity::Source VynVelocity::source() const
{
    // The order of the tests is the precedence: with a header value of 3600 and a valid site mean
    // of 3750, the mean is used until a calibration is set.
    if (dCalibrated > 0.0)
        return Calibrated;
    if (site.isValid())
        return SiteMean;
    return dHeader > 0.0 ? Header : None;
}

double VynVelocity::inForce() const
{
    // Value and name both switch on source(), so the label cannot disagree with the number.
    switch (source()) {
    case Calibrated:
        return dCalibrated;
    case SiteMean:
        return site.dMean;
    case Header:
        return dHeader;
    case None:
        break;
    }
    return 0.0;
}

QString VynVelocity::sourceName() const
{
    switch (source()) {
    case Calibrated:
        return tr("标定");
    case SiteMean:
        return tr("场地平均");
    case Header:
        return tr("文件");
    case None:
        break;
    }
    return QString();
}

VynPileTrace VynPileTrace::make(const QString& fileName, const VynHeader& header,
    const QVector<QByteArray>& records, const VynSiteSettings& site, const VynSiteMean& mean)
{
    VynPileTrace t;
    t.fileName = fileName;
    t.header = header;
    for (const QByteArray& r : records)
        t.raw << VynFile::recordSamples(r, header.sampleNum());
    const VynPileSettings s = site.pile(fileName);
    // Later assignments override earlier ones: header defaults, then the site's switches, then the
    // pile's own values where set. All must be in place before process runs.
    t.options = VynProcessOptions::fromHeader(header);
    t.options.bFilter = site.bFilter;
    t.options.bAmplify = site.bAmplify;
    t.options.bAverage = site.bAverage;
    if (s.bAmpFactorSet)
        t.options.dAmpFactor = s.dAmpFactor;
    // A negative start means not set; 0 is a real choice.
    if (s.nAmpStart >= 0)
        t.options.nAmpStart = s.nAmpStart;
    t.options.excluded = s.excluded;
    t.processed = VynProcessing::process(t.raw, header.sampleInterval(), t.options);

    // A negative int16 becomes 0, which source() treats as no header velocity.
    t.velocity.dHeader = std::max(0, header.waveVelocity());
    t.velocity.site = mean;
    if (s.isCalibrated()) {
        // A calibrated velocity depends on the length it was worked out with. On a mismatch both
        // calibration values stay 0, so the velocity and the toe mark fall back to the next source
        // and the note says why.
        if (s.nPileLength == header.pileLength()) {
            t.velocity.dCalibrated = s.dVelocity;
            t.dCalibratedToeMillis = s.dToeMillis;
        } else
            t.calibrationNote = tr("%1 的标定按桩长 %2 m 求得，与文件的桩长 %3 m 不符，未采用。")
                                    .arg(fileName)
                                    .arg(s.nPileLength)
                                    .arg(header.pileLength());
    }
    return t;
}

double VynPileTrace::timeAt(double sample) const
{
    return sample * sampleMillis();
}

double VynPileTrace::depthAt(double sample) const
{
    if (!hasDepth())
        return 0.0;
    // The 2000 combines halving the two-way path with ms to s. At 4000 m/s and 0.02 ms per sample,
    // 100 samples after the onset is 4 m; samples before the onset give negative depths.
    return velocity.inForce() * (sample - onset()) * sampleMillis() / 2000.0;
}

double VynPileTrace::sampleAtDepth(double metres) const
{
    if (!hasDepth())
        return onset();
    return onset() + metres * 2000.0 / (velocity.inForce() * sampleMillis());
}

double VynPileTrace::toeSample() const
{
    if (pileLength() <= 0 || samples() < 2 || sampleMillis() <= 0.0)
        return -1.0;
    // The stored toe time is used directly, ahead of any velocity. The midpoint case, with onset
    // 100 and 1001 samples, gives 550. The result is not limited to the record, so a long pile can
    // put the mark past the last sample.
    double s;
    if (dCalibratedToeMillis > 0.0)
        s = onset() + dCalibratedToeMillis / sampleMillis();
    else if (hasDepth())
        s = sampleAtDepth(pileLength());
    else
        s = onset() + (samples() - 1 - onset()) / 2.0;
    return s;
}

double VynPileTrace::toeMillisAt(double sample) const
{
    return (sample - onset()) * sampleMillis();
}

double VynPileTrace::velocityForToeAt(double sample) const
{
    const double t = toeMillisAt(sample);
    // Written as a negation so that NaN is rejected too.
    if (!(t > 0.0) || pileLength() <= 0)
        return 0.0;
    return 2000.0 * pileLength() / t;
}

QStringList VynPileTrace::notes() const
{
    QStringList out;
    for (const QString& note : {processed.filterNote, processed.ampNote, processed.blowNote, calibrationNote})
        if (!note.isEmpty())
            out << note;
    if (!processed.bOnsetFound && !raw.isEmpty())
        out << tr("找不到桩头起跳，深度从记录起点算起。");
    // Deviating and left out are separate states: the check only reports, and the ending of the
    // line tells whether the blow is already excluded. Blows count from 0 here and from 1 in the
    // text.
    for (int b : processed.deviatingBlows())
        out << tr("第%1击%2%3。")
                   .arg(b + 1)
                   .arg(processed.checks[b].reason)
                   .arg(options.excluded.contains(b) ? tr("，已剔除") : tr("，可剔除"));
    return out;
}
