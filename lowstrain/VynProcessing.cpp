// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynProcessing.h"

#include "signal/Amplification.h"
#include "signal/FilterCutoffs.h"
#include "signal/SignalRoutines.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Turns the raw integer records of several blows into filtered, aligned and amplified traces, and
// optionally their average. process runs the steps in a fixed order: onsets are sought in the
// filtered samples, the comparison needs the blows aligned by those onsets, and it has to come
// before the gain. A filter or gain that cannot be applied is skipped with a note in the result,
// and the remaining steps go on. The helpers work on half-open sample ranges and keep no state.
QString tr(const char* text)
{
    return QCoreApplication::translate("VynProcessing", text);
}

// A cut-off of the header as the filter takes it: 0 or below leaves that side open (-1).
int cutoff(int hz)
{
    return hz > 0 ? hz : -1;
}

// Pearson's coefficient over [from, to): the means are taken off and the spreads divided out, so
// neither an offset nor a different strength of blow lowers it. Fewer than two samples count as
// agreement.
double correlation(const std::vector<double>& a, const std::vector<double>& b, int from, int to)
{
    const int n = to - from;
    if (n < 2)
        return 1.0;
    double ma = 0.0, mb = 0.0;
    for (int i = from; i < to; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (int i = from; i < to; ++i) {
        const double da = a[i] - ma, db = b[i] - mb;
        sab += da * db;
        saa += da * da;
        sbb += db * db;
    }
    // Written as a negated comparison so that a NaN ends up here too and gives 0.
    if (!(saa > 0.0) || !(sbb > 0.0))
        return saa == sbb ? 1.0 : 0.0; // two flat stretches agree; flat against a wave does not
    return sab / std::sqrt(saa * sbb);
}

// The largest magnitude in [from, to), whatever its sign; an empty range gives 0.
double peakOf(const std::vector<double>& x, int from, int to)
{
    double m = 0.0;
    for (int i = from; i < to; ++i)
        m = std::max(m, std::abs(x[i]));
    return m;
}

// The median of v, which it reorders.
double median(std::vector<double>& v)
{
    if (v.empty())
        return 0.0;
    const size_t h = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + h, v.end());
    if (v.size() % 2)
        return v[h];
    // nth_element leaves the smaller values before position h, so for an even count the lower
    // middle value is the largest of that front part: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
    return (*std::max_element(v.begin(), v.begin() + h) + v[h]) / 2.0;
}

} // namespace

VynProcessOptions VynProcessOptions::fromHeader(const VynHeader& header)
{
    VynProcessOptions o;
    // Values are taken over unchecked; process tests the cut-offs and the factor, and
    // amplificationCurve limits the position.
    o.nHighPassHz = header.highPass();
    o.nLowPassHz = header.lowPass();
    o.dAmpFactor = header.expAmplification();
    o.nAmpStart = header.ampPosition();
    return o;
}

const QVector<double>& VynProcessed::leading(int current) const
{
    // A reference has to be returned even when there is no trace, so one empty vector lives for
    // the whole program.
    static const QVector<double> none;
    if (!average.isEmpty())
        return average;
    return current >= 0 && current < blows.size() ? blows[current] : none;
}

// Indices into blows. With fewer than three blows the list stays empty, because process marks a
// blow as deviating only from three on.
QVector<int> VynProcessed::deviatingBlows() const
{
    QVector<int> out;
    for (int i = 0; i < checks.size(); ++i)
        if (checks[i].bDeviating)
            out << i;
    return out;
}

namespace VynProcessing {

int headOnset(const double* x, int n)
{
    if (n < 3)
        return -1;
    double peak = 0.0;
    for (int i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(x[i]));
    // Besides reporting a flat record, this keeps the search below within the array: it has no end
    // test and relies on some sample reaching a tenth of a positive peak.
    if (!(peak > 0.0))
        return -1;
    int first = 0;
    while (std::abs(x[first]) < 0.1 * peak)
        ++first;
    const double sign = x[first] > 0.0 ? 1.0 : -1.0;
    // The baseline's noise, from what comes before the pulse (at most its first quarter of the
    // record, where nothing has arrived yet).
    double noise = 0.0;
    // Leaves out the two samples before the pulse, which may already belong to its rise. With
    // fewer than four left the noise stays 0 and the peak alone sets the level.
    const int quiet = std::max(0, first - 2);
    if (quiet >= 4) {
        double sum = 0.0, sum2 = 0.0;
        for (int i = 0; i < quiet; ++i) {
            sum += x[i];
            sum2 += x[i] * x[i];
        }
        const double mean = sum / quiet;
        // Rounding can make the variance of a nearly constant baseline slightly negative; the max
        // keeps the root real.
        noise = std::sqrt(std::max(0.0, sum2 / quiet - mean * mean));
    }
    // With a peak of 1000 and a noise of 10, the level is 30 from the noise, not 20 from the peak.
    const double level = std::max(0.02 * peak, 3.0 * noise);
    int k = first;
    // Multiplying by the sign lets one test serve pulses of both directions; a sample of the
    // opposite sign also ends the walk.
    while (k > 0 && sign * x[k] > level)
        --k;
    return k;
}

void amplificationCurve(double factor, int start, int n, double* gain)
{
    // A negative start amplifies from sample 0, and one past the end leaves the gain at 1
    // throughout.
    start = std::clamp(start, 0, n);
    std::fill(gain, gain + start, 1.0);
    if (n > start)
        buildAmpCurve(2, factor, n - start, gain + start);
}

QString checkAmpFactor(double factor)
{
    // The finite test is needed for NaN, which would pass both range comparisons.
    if (!std::isfinite(factor) || factor < 0.0 || factor > kMaxAmpFactor)
        return tr("指数放大系数须在 0 到 %1 之间").arg(kMaxAmpFactor);
    return QString();
}

VynProcessed process(const QVector<QVector<int>>& blows, int intervalMicros, const VynProcessOptions& o)
{
    VynProcessed out;
    out.nIntervalMicros = intervalMicros;
    int n = 0;
    for (const QVector<int>& b : blows)
        n = std::max(n, int(b.size()));
    // All blows get the length of the longest, up to 8192 samples; shorter ones are filled with
    // zeros at the end. Records of 1000 and 1024 samples give n = 1024.
    n = std::min(n, 8192);
    out.nSamples = n;
    const int count = blows.size();
    std::vector<std::vector<double>> x(size_t(count), std::vector<double>(size_t(n), 0.0));
    for (int b = 0; b < count; ++b)
        for (int i = 0; i < std::min(n, int(blows[b].size())); ++i)
            x[b][i] = blows[b][i];

    // 1. The band-pass, each blow in its own samples.
    if (o.bFilter && n > 0) {
        // Microseconds to hertz: 25 gives 40000. An interval of 0 or below gives 0, which stands
        // for no usable rate.
        const double fs = intervalMicros > 0 ? 1e6 / intervalMicros : 0.0;
        const int lo = cutoff(o.nHighPassHz), hi = cutoff(o.nLowPassHz);
        FilterCutoffs cut;
        const QString why = fs > 0.0 ? checkFilterCutoffs(QString::number(lo), QString::number(hi), fs, &cut)
                                     : tr("采样间隔不是正数");
        // Tested before the error text, so a header without cut-offs gets this plain note even
        // when the interval is unusable as well.
        if (lo == -1 && hi == -1)
            out.filterNote = tr("文件未给出滤波频率，波形未滤波。");
        else if (!why.isEmpty())
            out.filterNote = tr("文件的滤波频率（高通 %1 Hz、低通 %2 Hz）不可用：%3；波形未滤波。")
                                 .arg(o.nHighPassHz)
                                 .arg(o.nLowPassHz)
                                 .arg(why);
        else {
            SignalParams p;
            p.dSampleFreq = fs;
            p.nSampleCount = n;
            p.dStretch = 1.0;
            p.nFreqLow = cut.nLow;
            p.nFreqHigh = cut.nHigh;
            p.nFilterMode = 1;
            p.nAnalysisMode = 102;
            std::vector<double> filtered(static_cast<size_t>(n));
            for (auto& blow : x) {
                // After the swap below, the buffer holds the previous blow's unfiltered samples,
                // so it is cleared for each blow.
                std::fill(filtered.begin(), filtered.end(), 0.0);
                runDigitalFilter(p, blow.data(), filtered.data());
                blow.swap(filtered);
            }
            out.bFiltered = true;
        }
    }

    // 2. Onsets, and the blows shifted onto the median one.
    out.checks.resize(count);
    std::vector<int> found;
    for (int b = 0; b < count; ++b) {
        out.checks[b].nOnset = headOnset(x[b].data(), n);
        if (out.checks[b].nOnset >= 0)
            found.push_back(out.checks[b].nOnset);
    }
    out.bOnsetFound = !found.empty();
    if (out.bOnsetFound) {
        std::sort(found.begin(), found.end());
        // The lower of the two middle onsets for an even count, so the result is always one that
        // was found: 50, 52, 55, 60 gives 52.
        out.nOnset = found[(found.size() - 1) / 2];
    }
    std::vector<std::vector<double>> aligned(size_t(count), std::vector<double>(size_t(n), 0.0));
    std::vector<int> firstValid(size_t(count), 0), endValid(size_t(count), n);
    for (int b = 0; b < count; ++b) {
        const int onset = out.checks[b].nOnset;
        // An onset at 55 against a median of 52 gives a shift of -3: sample 55 moves to 52 and the
        // last three places stay zero. A blow without an onset stays where it is.
        const int shift = onset >= 0 ? out.nOnset - onset : 0;
        for (int i = 0; i < n; ++i) {
            const int j = i - shift;
            if (j >= 0 && j < n)
                aligned[b][i] = x[b][j];
        }
        // Marks the part filled by the shift's source samples, so that the average can pass over
        // the zeros moved in at either end.
        firstValid[b] = std::max(0, shift);
        endValid[b] = std::min(n, n + shift);
    }

    // 3. Each blow against the median of all blows, sample by sample, from the onset on (before it
    // there is only noise), before the amplification lifts the late part. The median follows the
    // blows that agree, however far one of them strays; of two blows it is their mean, and which
    // of two differing blows is wrong cannot be told.
    if (count >= 2 && n > 0) {
        std::vector<double> reference(static_cast<size_t>(n));
        std::vector<double> column(static_cast<size_t>(count));
        for (int i = 0; i < n; ++i) {
            // Refilled for every sample because median reorders it. Blows in the excluded list
            // take part too; that list matters only for the average.
            for (int b = 0; b < count; ++b)
                column[b] = aligned[b][i];
            reference[i] = median(column);
        }
        const double referencePeak = peakOf(reference, out.nOnset, n);
        for (int b = 0; b < count; ++b) {
            VynBlowCheck& c = out.checks[b];
            c.dSimilarity = correlation(aligned[b], reference, out.nOnset, n);
            const double peak = peakOf(aligned[b], out.nOnset, n);
            // Against a flat median no ratio exists: a blow with a peak gets 4, beyond
            // kMaxStrength and so counted as different, while a flat one gets 1.
            c.dStrength
                = referencePeak > 0.0 ? peak / referencePeak : (peak > 0.0 ? 2.0 * kMaxStrength : 1.0);
        }
        auto differs = [](const VynBlowCheck& c) {
            return c.dSimilarity < kMinSimilarity || c.dStrength < kMinStrength || c.dStrength > kMaxStrength;
        };
        if (count == 2) {
            // Each is measured against their mean, which softens the limits: equal shapes with
            // peaks 1 and 3 give 0.5 and 1.5 and pass, while 1 and 4 give 0.4 and 1.6 and raise
            // the note. The note itself quotes the correlation between the two blows.
            if (differs(out.checks[0]) || differs(out.checks[1]))
                out.blowNote = tr("两击相差大（相关系数 %1），无法判断哪一击异常。")
                                   .arg(correlation(aligned[0], aligned[1], out.nOnset, n), 0, 'f', 2);
        } else {
            for (int b = 0; b < count; ++b) {
                VynBlowCheck& c = out.checks[b];
                // The first reason that applies is kept. A missing onset goes first, since such a
                // blow was compared without being aligned.
                if (c.nOnset < 0)
                    c.reason = tr("找不到桩头起跳");
                else if (c.dSimilarity < kMinSimilarity)
                    c.reason = tr("波形与其余各击差异大（相关系数 %1）").arg(c.dSimilarity, 0, 'f', 2);
                else if (c.dStrength < kMinStrength || c.dStrength > kMaxStrength)
                    c.reason = tr("力度与其余各击相差大（%1 倍）").arg(c.dStrength, 0, 'f', 2);
                c.bDeviating = !c.reason.isEmpty();
            }
        }
    }

    // 4. The amplification, one curve for all aligned blows.
    if (o.bAmplify && n > 0) {
        const QString why = checkAmpFactor(o.dAmpFactor);
        if (!why.isEmpty())
            out.ampNote = tr("指数放大 %1 不可用：%2；波形未放大。").arg(o.dAmpFactor).arg(why);
        else {
            std::vector<double> gain(static_cast<size_t>(n));
            // Built once on the aligned time axis, so every blow has the same gain at the same
            // depth and their proportions are kept.
            amplificationCurve(o.dAmpFactor, o.nAmpStart, n, gain.data());
            for (auto& blow : aligned)
                for (int i = 0; i < n; ++i)
                    blow[i] *= gain[i];
            out.bAmplified = true;
        }
    }

    // 5. The average of the blows kept, over the blows that hold each sample.
    for (int b = 0; b < count; ++b)
        if (!o.excluded.contains(b))
            out.kept << b;
    if (o.bAverage && !out.kept.isEmpty() && n > 0) {
        out.average = QVector<double>(n, 0.0);
        std::vector<int> counts(static_cast<size_t>(n), 0);
        double* avg = out.average.data(); // QVector's operator[] checks for sharing at every call
        for (int b : qAsConst(out.kept)) {
            const double* blow = aligned[b].data();
            // With three kept blows shifted by 2, 0 and -3, sample 0 is held by two of them and is
            // divided by 2, not 3. A sample that no blow holds stays 0.
            for (int i = firstValid[b]; i < endValid[b]; ++i) {
                avg[i] += blow[i];
                ++counts[i];
            }
        }
        for (int i = 0; i < n; ++i)
            if (counts[i] > 0)
                avg[i] /= counts[i];
    }
    out.blows.reserve(count);
    // Every blow is returned, excluded ones included, so indices into blows, checks and the input
    // agree.
    for (const auto& blow : aligned) {
        QVector<double> v(n);
        std::copy(blow.begin(), blow.end(), v.data());
        out.blows.append(v);
    }
    return out;
}

} // namespace VynProcessing
