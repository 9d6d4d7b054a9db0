// SPDX-License-Identifier: GPL-3.0-or-later
// The processing of a pile's blows: the head's onset, the amplification and the band-pass as the
// signal layer computes them, the blows aligned and averaged, the blow that differs named.
#include "VynFixtures.h"
#include "lowstrain/VynProcessing.h"
#include "signal/Amplification.h"
#include "signal/SignalRoutines.h"

#include <QTest>

#include <cmath>

using samplegen::SampleVynFile;
using vynfixtures::blowsOf;

namespace {

VynProcessOptions only(const SampleVynFile& gen, bool filter, bool amplify, bool average)
{
    VynProcessOptions o;
    o.bFilter = filter;
    o.nHighPassHz = gen.highPass;
    o.nLowPassHz = gen.lowPass;
    o.bAmplify = amplify;
    o.dAmpFactor = gen.expAmplification;
    o.nAmpStart = gen.ampPosition;
    o.bAverage = average;
    return o;
}

// A half-sine pulse of the given sign rising at sample start, on a little noise.
QVector<double> pulse(int n, int start, double amplitude, double noise)
{
    QVector<double> x(n);
    std::uint32_t state = 7;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        x[i] = noise * (double(state >> 8) / double(1u << 24) * 2.0 - 1.0);
        if (i >= start && i <= start + 60)
            x[i] += amplitude * std::sin(M_PI * (i - start) / 60.0);
    }
    return x;
}

// The blow moved later by shift samples (the first samples repeat its first one).
QVector<int> delayed(const QVector<int>& blow, int shift)
{
    QVector<int> out(blow.size());
    for (int i = 0; i < blow.size(); ++i)
        out[i] = blow[std::max(0, i - shift)];
    return out;
}

} // namespace

class tst_VynProcessing : public QObject {
    Q_OBJECT

private slots:
    void headOnset_data()
    {
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<int>("expected"); // -2: within one sample before the rise
        QTest::newRow("rising pulse") << pulse(512, 100, 9000.0, 60.0) << 100;
        QTest::newRow("falling pulse") << pulse(512, 80, -9000.0, 60.0) << 80;
        QTest::newRow("noisy baseline") << pulse(512, 120, 9000.0, 400.0) << 120;
        QTest::newRow("pulse at the start") << pulse(512, 0, 9000.0, 0.0) << 0;
        QTest::newRow("flat") << QVector<double>(512, 0.0) << -1;
        QTest::newRow("two samples") << QVector<double>{0.0, 5.0} << -1;
    }
    void headOnset()
    {
        QFETCH(QVector<double>, x);
        QFETCH(int, expected);
        const int onset = VynProcessing::headOnset(x.constData(), x.size());
        if (expected < 0)
            QCOMPARE(onset, expected);
        else
            QVERIFY2(onset <= expected && onset >= expected - 2, qPrintable(QString::number(onset)));
    }

    // The generated pile's hammer pulse rises at 1 ms; each blow's onset is found there.
    void onsetOfTheGeneratedBlows()
    {
        SampleVynFile gen;
        gen.recordIndex = 3;
        const VynProcessed p
            = VynProcessing::process(blowsOf(gen), gen.sampleInterval, only(gen, false, false, false));
        QVERIFY(p.bOnsetFound);
        for (const VynBlowCheck& c : p.checks)
            QVERIFY2(std::abs(c.nOnset - vynfixtures::pulseSample(gen)) <= 1.0,
                qPrintable(QString::number(c.nOnset)));
    }

    // The exponential amplification is the edit command's curve (signal layer, type 2) over the
    // samples from the start position on, 1 before it.
    void amplificationThroughTheSignalLayer_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("start");
        QTest::newRow("header's 3 from 120") << 3.0 << 120;
        QTest::newRow("edited 7.5 from 0") << 7.5 << 0;
        QTest::newRow("from the last sample") << 4.0 << 1023;
        QTest::newRow("start past the end") << 4.0 << 5000;
        QTest::newRow("factor 0") << 0.0 << 120;
    }
    void amplificationThroughTheSignalLayer()
    {
        QFETCH(double, factor);
        QFETCH(int, start);
        SampleVynFile gen;
        gen.recordIndex = 0;
        const QVector<int> raw = blowsOf(gen).first();
        VynProcessOptions o = only(gen, false, true, false);
        o.dAmpFactor = factor;
        o.nAmpStart = start;
        const VynProcessed p = VynProcessing::process({raw}, gen.sampleInterval, o);
        QVERIFY(p.bAmplified);
        const int n = raw.size();
        const int from = std::min(start, n);
        buildAmpCurve(2, factor, n - from);
        for (int i = 0; i < n; ++i) {
            const double gain = i < from ? 1.0 : g_dAmpCurve[i - from];
            QCOMPARE(p.blows[0][i], raw[i] * gain);
        }
    }

    void unusableFactorLeavesTheBlowsAlone()
    {
        SampleVynFile gen;
        gen.recordIndex = 0;
        VynProcessOptions o = only(gen, false, true, false);
        o.dAmpFactor = 300.0; // exp(150) would overflow the plot
        const QVector<int> raw = blowsOf(gen).first();
        const VynProcessed p = VynProcessing::process({raw}, gen.sampleInterval, o);
        QVERIFY(!p.bAmplified);
        QVERIFY(p.ampNote.contains(QStringLiteral("300")));
        QCOMPARE(p.blows[0], QVector<double>(raw.begin(), raw.end()));
    }

    // The band-pass is the filter panel's (runDigitalFilter) between the header's high-pass (its
    // lower cut-off) and low-pass (its upper cut-off); a side at 0 is open; cut-offs the filter
    // would refuse leave the blows unfiltered, with the reason.
    void filterThroughTheSignalLayer_data()
    {
        QTest::addColumn<int>("highPass");
        QTest::addColumn<int>("lowPass");
        QTest::addColumn<int>("lower"); // the cut-offs handed to the filter, or
        QTest::addColumn<int>("upper");
        QTest::addColumn<QString>("note"); // in the note when it is refused
        QTest::newRow("band 10..2000") << 10 << 2000 << 10 << 2000 << QString();
        QTest::newRow("low-pass only") << 0 << 2000 << -1 << 2000 << QString();
        QTest::newRow("high-pass only") << 10 << 0 << 10 << -1 << QString();
        QTest::newRow("low-pass below the high-pass")
            << 2000 << 10 << 0 << 0 << QStringLiteral("截止高频必须大于截止低频");
        QTest::newRow("upper past fs/2") << 10 << 30000 << 0 << 0 << QStringLiteral("25000");
        QTest::newRow("none given") << 0 << 0 << 0 << 0 << QStringLiteral("未给出");
    }
    void filterThroughTheSignalLayer()
    {
        QFETCH(int, highPass);
        QFETCH(int, lowPass);
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(QString, note);
        SampleVynFile gen;
        gen.recordIndex = 0;
        gen.highPass = highPass;
        gen.lowPass = lowPass;
        const QVector<int> raw = blowsOf(gen).first();
        const VynProcessed p
            = VynProcessing::process({raw}, gen.sampleInterval, only(gen, true, false, false));
        const int n = raw.size();
        QVector<double> expected(raw.begin(), raw.end());
        if (note.isEmpty()) {
            QVERIFY(p.bFiltered);
            SignalParams sp;
            sp.dSampleFreq = 1e6 / gen.sampleInterval;
            sp.nSampleCount = n;
            sp.nFreqLow = lower;
            sp.nFreqHigh = upper;
            sp.nFilterMode = 1;
            sp.nAnalysisMode = 102;
            const QVector<double> x = expected;
            expected.fill(0.0);
            runDigitalFilter(sp, x.constData(), expected.data());
        } else {
            QVERIFY(!p.bFiltered);
            QVERIFY2(p.filterNote.contains(note), qPrintable(p.filterNote));
        }
        QCOMPARE(p.blows[0], expected);
    }

    // Four blows struck at slightly different moments, the third struck badly: every blow lands
    // on the median onset, the bad one is named for its shape, and the average of the others is
    // the mean of their aligned samples.
    void averagingWithADeviatingBlow()
    {
        SampleVynFile gen;
        gen.recordIndex = 3;
        gen.deviatingBlow = 2;
        const QVector<QVector<int>> generated = blowsOf(gen);
        const int shifts[] = {0, 3, 0, 7};
        QVector<QVector<int>> blows;
        for (int b = 0; b < 4; ++b)
            blows << delayed(generated[b], shifts[b]);
        VynProcessOptions o = only(gen, false, false, true);
        o.excluded = {2};
        const VynProcessed p = VynProcessing::process(blows, gen.sampleInterval, o);

        QCOMPARE(p.deviatingBlows(), QVector<int>({2}));
        QVERIFY2(p.checks[2].reason.contains(QStringLiteral("波形")), qPrintable(p.checks[2].reason));
        for (int b : {0, 1, 3})
            QVERIFY2(p.checks[b].dSimilarity > 0.98, qPrintable(QString::number(p.checks[b].dSimilarity)));
        QCOMPARE(p.kept, QVector<int>({0, 1, 3}));
        // The onsets 50, 53, 50, 57: the median of the lower two middles is 50 + shift 0 or 3.
        const int onset = p.nOnset;
        QVERIFY(std::abs(onset - p.checks[0].nOnset) <= 3);
        for (int i = 20; i < 1000; ++i) {
            double sum = 0.0;
            for (int b : {0, 1, 3}) {
                const int j = i - (onset - p.checks[b].nOnset);
                sum += blows[b][j];
            }
            QCOMPARE(p.average[i], sum / 3.0);
        }
        // Every blow kept rises where the others do once aligned (half its peak, on the steep
        // flank, where the noise cannot move it).
        auto halfRise = [](const QVector<double>& x) {
            const double half = *std::max_element(x.begin(), x.end()) / 2.0;
            return int(std::find_if(x.begin(), x.end(), [half](double v) { return v >= half; }) - x.begin());
        };
        for (int b : {0, 1, 3})
            QVERIFY(std::abs(halfRise(p.blows[b]) - halfRise(p.average)) <= 1);
    }

    void aWeakBlowIsNamedForItsStrength()
    {
        SampleVynFile gen;
        gen.recordIndex = 2;
        QVector<QVector<int>> blows = blowsOf(gen);
        for (int& v : blows[1])
            v = v / 4;
        const VynProcessed p = VynProcessing::process(blows, gen.sampleInterval, only(gen, true, true, true));
        QCOMPARE(p.deviatingBlows(), QVector<int>({1}));
        QVERIFY2(p.checks[1].reason.contains(QStringLiteral("力度")), qPrintable(p.checks[1].reason));
        QCOMPARE(p.kept.size(), 3); // named, not left out
    }

    // Of two blows that disagree neither can be named: the pile says so instead.
    void twoBlowsThatDisagree()
    {
        SampleVynFile gen;
        gen.recordIndex = 1;
        gen.deviatingBlow = 1;
        const VynProcessed p
            = VynProcessing::process(blowsOf(gen), gen.sampleInterval, only(gen, true, true, true));
        QVERIFY(p.deviatingBlows().isEmpty());
        QVERIFY2(p.blowNote.contains(QStringLiteral("两击")), qPrintable(p.blowNote));

        gen.deviatingBlow = -1;
        QVERIFY(VynProcessing::process(blowsOf(gen), gen.sampleInterval, only(gen, true, true, true))
                    .blowNote.isEmpty());
    }

    void nothingToProcess()
    {
        const VynProcessed none = VynProcessing::process({}, 20, VynProcessOptions());
        QCOMPARE(none.nSamples, 0);
        QVERIFY(none.average.isEmpty());
        const VynProcessed flat
            = VynProcessing::process({QVector<int>(256, 0), QVector<int>(256, 0)}, 20, VynProcessOptions());
        QVERIFY(!flat.bOnsetFound);
        QCOMPARE(flat.nOnset, 0);
        QCOMPARE(flat.average, QVector<double>(256, 0.0));
    }
};

QTEST_GUILESS_MAIN(tst_VynProcessing)
#include "tst_VynProcessing.moc"
