// SPDX-License-Identifier: GPL-3.0-or-later
// The view arithmetic without any widget: counts, axes, read-out, mark rules, grey values.
#include "views/WaveAxisLabels.h"
#include "views/WaveViewMath.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace WaveViewMath;

Q_DECLARE_METATYPE(WaveViewMath::Marks)

namespace {
// The bolt's scale of a record with these marks, rate and velocities.
LengthScale::Scale scaleOf(int head, int free, int tail, quint32 fs, quint32 v1, quint32 v2)
{
    ModelRecord rec{};
    rec.nSampleRate = fs;
    rec.nFreeSegV = v1;
    rec.nConcreteSegV = v2;
    return LengthScale::Scale(rec, head, free, tail);
}
} // namespace

class tst_WaveViewMath : public QObject {
    Q_OBJECT

private slots:
    void shownCount_data()
    {
        QTest::addColumn<uint>("n");
        QTest::addColumn<double>("stretch");
        QTest::addColumn<int>("shown");
        QTest::newRow("plain") << 8192u << 1.0 << 8192;
        QTest::newRow("stretch 2") << 8192u << 2.0 << 4096;
        QTest::newRow("stretch 3 truncates") << 1000u << 3.0 << 333;
        QTest::newRow("max stretch") << 8192u << 1024.0 << 8;
        QTest::newRow("more than a block") << 20000u << 1.0 << 8192;
        QTest::newRow("no samples") << 0u << 1.0 << 1;
        QTest::newRow("stretch 0 counts as 1") << 4000u << 0.0 << 4000;
        QTest::newRow("negative stretch") << 4000u << -2.0 << 4000;
        QTest::newRow("nan stretch") << 4000u << std::nan("") << 4000;
        QTest::newRow("stretch below 1") << 4000u << 0.25 << 8192;
    }
    void shownCount()
    {
        QFETCH(uint, n);
        QFETCH(double, stretch);
        QFETCH(int, shown);
        QCOMPARE(WaveViewMath::shownCount(n, stretch), shown);
    }

    void rangesNeverZero()
    {
        const std::int32_t flat[4] = {7, 7, 7, 7};
        const ValueRange r = valueRange(flat, 4);
        QCOMPARE(r.lo, 7);
        QCOMPARE(r.range(), 1.0);
        const double out[3] = {-0.5, 0.2, 0.9};
        const ValueRange d = valueRange(out, 3); // floored: -1 .. 0
        QCOMPARE(d.lo, -1);
        QCOMPARE(d.hi, 0);
        const double flatOut[2] = {0.2, 0.7};
        QCOMPARE(valueRange(flatOut, 2).range(), 1.0);
        QCOMPARE(valueRange(static_cast<const std::int32_t*>(nullptr), 0).range(), 1.0);
        const std::int32_t s[5] = {3, -9, 4, -9, 0};
        QCOMPARE(smallestSample(s, 5), -9);
        QCOMPARE(smallestSample(s, 1), 3);
    }

    void rangesOfTheWholeInt32()
    {
        // Saved models and amplification can hold the extremes: no overflow (UBSan watches).
        constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
        const std::int32_t whole[2] = {lo, hi};
        QCOMPARE(valueRange(whole, 2).range(), 4294967295.0);
        const std::int32_t top[2] = {hi, hi};
        QCOMPARE(valueRange(top, 2).hi, hi);
        QCOMPARE(valueRange(top, 2).range(), 1.0);
        const double topOut[1] = {double(hi)};
        QCOMPARE(valueRange(topOut, 1).range(), 1.0);
        QCOMPARE(traceY(double(hi), 100, 200, 1.0, valueRange(whole, 2).range(), 0, 200), 0);
        QCOMPARE(traceY(double(lo), 100, 200, 1.0, valueRange(whole, 2).range(), 0, 200), 200);
    }

    void yScale()
    {
        QCOMPARE(effectiveYScale(0.0f), 1.0);
        QCOMPARE(effectiveYScale(-0.000001f), 1.0);
        QCOMPARE(effectiveYScale(std::numeric_limits<float>::quiet_NaN()), 1.0);
        QCOMPARE(effectiveYScale(2.25f), 2.25);
        QCOMPARE(effectiveYScale(-1.5f), -1.5);
    }

    void pixelsAndIndexes()
    {
        QCOMPARE(indexAtPixel(540, 40.0, 1000.0, 1000), 500);
        QCOMPARE(indexAtPixel(1597, 40.0, 1558.0, 8192), 8186);
        QCOMPARE(indexAtPixel(39, 40.0, 1558.0, 8192), -5); // truncated toward zero
        QCOMPARE(indexAtPixel(100, 40.0, 0.0, 8192), 0); // no plot, no division
        QCOMPARE(markPixel(100, 1558.0 / 8192, 40), 59);
        QCOMPARE(markPixel(500, 1.0, 40), 540);
    }

    void amplitudeIndexIsClamped()
    {
        QCOMPARE(amplitudeIndex(540, 40.0, 1000.0, 1000, 1.0, 1000), 500);
        QCOMPARE(amplitudeIndex(540, 40.0, 1000.0, 1000, 2.0, 500), 250);
        QCOMPARE(amplitudeIndex(0, 40.0, 1000.0, 1000, 1.0, 1000), 0);
        QCOMPARE(amplitudeIndex(5000, 40.0, 1000.0, 1000, 1.0, 1000), 999);
        QCOMPARE(amplitudeIndex(540, 40.0, 1000.0, 0, 1.0, 1), 0);
        QCOMPARE(amplitudeIndex(540, 40.0, 0.0, 1000, 1.0, 1000), 0);
    }

    void timeAxisOfAFullWave()
    {
        const float end = timeEndMicros(8192, 500000);
        QCOMPARE(end, 16384.0f);
        const TimeAxis a = timeAxis(0.0f, end, 40, 1558);
        QCOMPARE(a.minor, qint64(1024));
        QCOMPARE(a.major, qint64(4096));
        QCOMPARE(a.ticks.size(), 16);
        QStringList labels;
        for (const AxisTick& t : a.ticks) {
            if (t.major)
                labels << t.label;
        }
        QCOMPARE(labels, QStringList({"4.096", "8.192", "12.288", "t(ms)"}));
        QCOMPARE(a.ticks[3].x, 429); // 4096 us: 4096 * 1558 / 16384 + 40
        QCOMPARE(a.ticks.last().x, 40 + 1558);
        QVERIFY(!a.ticks[0].major);
    }

    void timeAxisEdges()
    {
        QVERIFY(timeAxis(0.0f, 15.0f, 40, 1000).ticks.isEmpty()); // step 0: no ticks
        QVERIFY(timeAxis(0.0f, 0.0f, 40, 1000).ticks.isEmpty());
        QCOMPARE(timeEndMicros(8192, 0), 0.0f);
        // 1 Hz sampling: a span of 8e9 us still gives 16 ticks, not a loop over every microsecond.
        QCOMPARE(timeAxis(0.0f, timeEndMicros(8192, 1), 40, 1000).ticks.size(), 16);
        // A span that is not a multiple of 16: the end is no multiple of the major step.
        const TimeAxis odd = timeAxis(0.0f, 1000.0f, 40, 1000);
        QCOMPARE(odd.minor, qint64(62));
        QCOMPARE(odd.ticks.last().label, QString("0.992"));
        QCOMPARE(timeLabelLeft(100, 30, 40, 1000), 80);
        QCOMPARE(timeLabelLeft(1000, 30, 40, 1000), 950);
    }

    void lengthAxis_data()
    {
        // 1000 samples over 1000 pixels from x = 40, head mark at sample 100, one velocity: the
        // scale covers the 900 samples after the head, so a shown length L leaves 0.9 L metres.
        QTest::addColumn<float>("end");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastLabel");
        QTest::addColumn<int>("secondX");
        QTest::newRow("41 m: every 2 m") << 41.0f << 19 << "36(m)" << 140 + int(2 / 0.041);
        QTest::newRow("40.4 m: every metre") << 40.4f << 37 << "36(m)" << 140 + int(1 / 0.0404);
        QTest::newRow("42 m") << 42.0f << 19 << "36(m)" << 140 + int(2 / 0.042);
        QTest::newRow("12.6 m") << 12.6f << 12 << "11(m)" << 140 + int(1 / 0.0126);
        QTest::newRow("under a metre after the head") << 0.3f << 1 << "0(m)" << -1;
    }
    void lengthAxis()
    {
        QFETCH(float, end);
        QFETCH(int, count);
        QFETCH(QString, lastLabel);
        QFETCH(int, secondX);
        // 1000 samples at 500 kHz are end metres at v = end * 1000 m/s.
        const quint32 v = quint32(std::lround(end * 1000.0));
        const LengthAxis a
            = WaveViewMath::lengthAxis(scaleOf(100, 100, 900, 500000, v, v), 0, 40, 1000, 1000);
        QCOMPARE(a.ticks.size(), count);
        QCOMPARE(a.ticks.last().label, lastLabel);
        QVERIFY(a.ticks.last().last);
        QCOMPARE(a.x0, 140);
        QCOMPARE(a.ticks.first().x, 140); // the scale starts at the head mark
        QCOMPARE(a.ticks.first().label, count == 1 ? QString("0(m)") : QString("0"));
        if (secondX >= 0)
            QVERIFY(qAbs(a.ticks.at(1).x - secondX) <= 1);
        for (int i = 0; i + 1 < a.ticks.size(); ++i)
            QVERIFY(!a.ticks[i].label.endsWith("(m)"));
        for (const AxisTick& t : a.ticks)
            QVERIFY(t.x <= 1040);
    }

    // The axis and the read-out are one scale: metre k lies within one pixel of the first sample
    // the read-out's dL puts k metres from the head, free segment at V1 and all.
    void lengthTicksSitWhereTheReadoutSaysSo_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("free");
        QTest::addColumn<int>("fs");
        QTest::addColumn<int>("v1");
        QTest::addColumn<int>("v2");
        QTest::newRow("bolt 2048 @ 500 kHz") << 2048 << 1400 << 60 << 200 << 500000 << 5180 << 4700;
        QTest::newRow("cable 4096 @ 200 kHz") << 4096 << 1500 << 80 << 1500 << 200000 << 5000 << 4300;
        QTest::newRow("zoomed: 512 shown") << 512 << 1000 << 60 << 100 << 500000 << 5180 << 4700;
        QTest::newRow("odd velocity") << 1000 << 777 << 13 << 13 << 100000 << 5181 << 5181;
    }
    void lengthTicksSitWhereTheReadoutSaysSo()
    {
        QFETCH(int, n);
        QFETCH(int, w);
        QFETCH(int, head);
        QFETCH(int, free);
        QFETCH(int, fs);
        QFETCH(int, v1);
        QFETCH(int, v2);
        const LengthScale::Scale scale = scaleOf(head, free, n, quint32(fs), quint32(v1), quint32(v2));
        const LengthAxis a = WaveViewMath::lengthAxis(scale, 0, 40, w, n);
        QVERIFY(a.ticks.size() >= 2);
        for (int k = 0; k < a.ticks.size(); ++k) {
            const int metres = k * a.step;
            // read out on a plot of one pixel per sample, so that its sample number is s itself
            int s = head;
            while (readoutValues(s, 0, n, n, quint32(fs), 1.0, scale, 0).dL < metres - 1e-6)
                ++s;
            QVERIFY2(qAbs(a.ticks[k].x - markPixel(s, double(w) / n, 40)) <= 1,
                qPrintable(QStringLiteral("%1 m: tick %2, sample %3").arg(metres).arg(a.ticks[k].x).arg(s)));
        }
    }

    void lengthAxisOfADamagedRecord()
    {
        QVERIFY(
            WaveViewMath::lengthAxis(scaleOf(0, 0, 100, 0, 4000, 4000), 0, 40, 1000, 8192).ticks.isEmpty());
        // fs 1 Hz: 16 million metres must not mean 8 million labels.
        const LengthAxis a = WaveViewMath::lengthAxis(scaleOf(0, 0, 8192, 1, 4000, 4000), 0, 40, 1000, 8192);
        QVERIFY(a.ticks.size() <= kMaxLengthLabels + 1);
        QVERIFY(a.ticks.size() > 1);
        QCOMPARE(lengthLabelLeft(100, 20, false), 80);
        QCOMPARE(lengthLabelLeft(100, 20, true), 80);
    }

    void readout()
    {
        // Head 100, free end 200 at 5 mm a sample (0.5 m), then 4 mm: sample 500 is 1.7 m down.
        const LengthScale::Scale scale = scaleOf(100, 200, 900, 500000, 5000, 4000);
        Readout r = readoutValues(540, 40, 1000, 1000, 500000, 1.0, scale, -123);
        QCOMPARE(r.no, 500);
        QCOMPARE(r.a, -123);
        QCOMPARE(r.ex, 1);
        QVERIFY(std::fabs(r.t - 1.0) < 1e-12);
        QVERIFY(std::fabs(r.dL - 1.7) < 1e-6);
        QCOMPARE(readoutText(r), QString("No: 500,\tT: 1.000 ms,\tA: -123 mv,\tdL: 1.700 m,\t Ex:1 x"));

        r = readoutValues(540, 40, 1000, 2000, 500000, 2.5, scale, 0);
        QCOMPARE(r.no, 400); // 500.5 / (1000 / 2000 * 2.5)
        QCOMPARE(r.ex, 2);

        r = readoutValues(540, 40, 1000, 0, 0, 0.0, scaleOf(-1, -1, -1, 0, 0, 0), 5);
        QCOMPARE(r.no, 0);
        QCOMPARE(r.t, 0.0);
        QCOMPARE(r.dL, 0.0);
        QCOMPARE(readoutText(r), QString("No:   0,\tT: 0.000 ms,\tA:    5 mv,\tdL: 0.000 m,\t Ex:0 x"));
        QCOMPARE(readoutBoxLeft(1558, 40, 393), 952); // wide view: as placed
        QCOMPARE(readoutBoxLeft(1000, 40, 393), 1036 - 589); // text ends by the plot's edge
        QCOMPARE(readoutBoxLeft(300, 40, 393), 40 - 196); // never starts left of the plot
        QCOMPARE(pickText(812, -40), QString("max:   812\t min:   -40"));
    }

    // A click that would pass another mark, or leave a defect outside free end .. bottom, is
    // refused and moves nothing; others set their mark and lift every mark to the floor.
    void markClick_data()
    {
        QTest::addColumn<Marks>("before");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("i");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<Marks>("after"); // head, tail, free, tube
        const Marks none{-1, -1, -1, -1};
        const Marks set3{100, 900, 300, -1};
        const Marks kept = set3;
        QTest::newRow("nothing set, mode 5") << none << 5 << 500 << false << Marks{40, 40, 40, 40};
        QTest::newRow("head alone") << none << 0 << 500 << false << Marks{500, 40, 40, 40};
        QTest::newRow("head below the floor") << none << 0 << 10 << false << Marks{40, 40, 40, 40};
        QTest::newRow("free past the tail") << set3 << 2 << 950 << true << kept;
        QTest::newRow("free before the head") << set3 << 2 << 50 << true << kept;
        QTest::newRow("free inside") << set3 << 2 << 500 << false << Marks{100, 900, 500, 40};
        QTest::newRow("free onto the head") << set3 << 2 << 100 << false << Marks{100, 900, 100, 40};
        QTest::newRow("head after the free end") << set3 << 0 << 400 << true << kept;
        QTest::newRow("head before the free end") << set3 << 0 << 200 << false << Marks{200, 900, 300, 40};
        QTest::newRow("tail before the head") << set3 << 1 << 60 << true << kept;
        QTest::newRow("tail before the free end") << set3 << 1 << 250 << true << kept;
        QTest::newRow("tail before the head, no free end")
            << Marks{100, 900, -1, -1} << 1 << 60 << true << Marks{100, 900, -1, -1};
        QTest::newRow("tube past the tail") << set3 << 3 << 950 << true << kept;
        QTest::newRow("tube before the free end") << set3 << 3 << 200 << true << kept;
        QTest::newRow("tube inside") << set3 << 3 << 500 << false << Marks{100, 900, 300, 500};
        QTest::newRow("tube, tail unset")
            << Marks{100, -1, 300, -1} << 3 << 500 << false << Marks{100, 40, 300, 500};
        QTest::newRow("mode 4 moves no mark") << set3 << 4 << 500 << false << Marks{100, 900, 300, 40};
    }
    void markClick()
    {
        QFETCH(Marks, before);
        QFETCH(int, mode);
        QFETCH(int, i);
        QFETCH(bool, refused);
        QFETCH(Marks, after);
        Marks m = before;
        const QString why = markClickProblem(m, mode, i, FlawSpan());
        QCOMPARE(!why.isEmpty(), refused);
        if (!refused)
            applyMarkClick(m, mode, i);
        QCOMPARE(m.head, after.head);
        QCOMPARE(m.tail, after.tail);
        QCOMPARE(m.free, after.free);
        QCOMPARE(m.tube, after.tube);
    }

    // Defects stay between free end and bottom, and have a length.
    void defectsStayInTheAnchoredSegment()
    {
        const Marks m{100, 900, 300, 40};
        const FlawSpan flaws{400, 500};
        QVERIFY(!markClickProblem(m, 2, 401, flaws).isEmpty()); // free end past a defect's start
        QVERIFY(markClickProblem(m, 2, 400, flaws).isEmpty());
        QVERIFY(!markClickProblem(m, 1, 499, flaws).isEmpty()); // bottom before a defect's end
        QVERIFY(markClickProblem(m, 1, 500, flaws).isEmpty());
        QVERIFY(markClickProblem(m, 0, 250, flaws).isEmpty()); // the head is no bound of a defect
        QVERIFY(flawClickProblem(m, 300).isEmpty());
        QVERIFY(flawClickProblem(m, 900).isEmpty());
        QVERIFY(!flawClickProblem(m, 299).isEmpty()); // in the free segment
        QVERIFY(!flawClickProblem(m, 901).isEmpty());
        QVERIFY(!flawClickProblem(Marks{}, 0).isEmpty()); // no marks: nowhere
        QVERIFY(!flawClickProblem(m, 450, 450).isEmpty()); // no length
        QVERIFY(flawClickProblem(m, 420, 450).isEmpty());
    }

    void grayLevels()
    {
        QCOMPARE(grayLevel(255, 0, 255), 0); // the largest value is black
        QCOMPARE(grayLevel(0, 0, 255), 255); // the smallest white
        QCOMPARE(grayLevel(128, 0, 255), 101); // g 127: 0.248 * 102 + 76.2
        QCOMPARE(grayLevel(5, 5, 5), 0); // flat: no division by zero
        QCOMPARE(grayLevel(-2000000000, -2000000000, 2000000000), 255); // no overflow
    }

    void traceYIsClamped()
    {
        QCOMPARE(traceY(0.0, 150, 296, 1.0, 1000, 2, 298), 150);
        QCOMPARE(traceY(500.0, 150, 296, 1.0, 1000, 2, 298), 2);
        QCOMPARE(traceY(-400.0, 150, 296, 1.0, 1000, 2, 298), 268);
        QCOMPARE(traceY(-400.0, 150, 296, 2.0, 1000, 2, 298), 298);
        QCOMPARE(traceY(10.0, 150, 296, 1.0, 0, 2, 298), 2); // range 0 counts as 1
    }
    // The value at each edge is the one the trace would draw on that edge: whatever the range
    // (max - min of the shown samples, not +-|smallest|) and the Y zoom.
    void edgeLabelsStandForTheirEdges_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("yScale");
        QTest::addColumn<int>("range");
        QTest::addColumn<double>("expTop");
        QTest::newRow("even plot") << 2 << 298 << 1.0 << 2000 << 1000.0;
        QTest::newRow("zoomed in twice") << 2 << 298 << 2.0 << 2000 << 500.0;
        QTest::newRow("zoomed out") << 2 << 298 << 0.5 << 2000 << 2000.0;
        QTest::newRow("odd plot") << 2 << 97 << 1.0 << 1000 << 48.0 / 97.0 * 1000.0;
        QTest::newRow("flat wave") << 2 << 298 << 1.0 << 1 << 0.5;
    }
    void edgeLabelsStandForTheirEdges()
    {
        QFETCH(int, top);
        QFETCH(int, h);
        QFETCH(double, yScale);
        QFETCH(int, range);
        QFETCH(double, expTop);
        const EdgeValues e = centredEdgeValues(top, h, yScale, range);
        QVERIFY(std::fabs(e.top - expTop) < 1e-9);
        const int yMid = int(std::floor(h * 0.5 + top));
        const int bottom = top + h;
        QCOMPARE(traceY(e.top, yMid, h, yScale, range, top, bottom), top);
        QCOMPARE(traceY(e.bottom, yMid, h, yScale, range, top, bottom), bottom);
        // A little inside the edges is inside the plot: the labels are not rounded outwards.
        QVERIFY(traceY(e.top * 0.9, yMid, h, yScale, range, top, bottom) > top);
        QVERIFY(traceY(e.bottom * 0.9, yMid, h, yScale, range, top, bottom) < bottom);
    }

    void bandAndSpectrumEdges()
    {
        // The spectrum: value s at y0 - s (2h / 3) yScale / span.
        const double sTop = baseLineTopValue(2, 268, 298, 1.0, 900);
        QVERIFY(std::fabs(268 - sTop * (2.0 * 298 / 3.0) / 900 - 2) < 1e-9);
        QVERIFY(std::fabs(baseLineTopValue(2, 268, 298, 3.0, 900) - sTop / 3.0) < 1e-9);
        // A reflection band: value s at yc - 3 s h yScale / rawRange.
        const double bTop = bandTopValue(2, 51, 298, 1.0, 2000);
        QVERIFY(std::fabs(51 - 3.0 * bTop * 298 / 2000 - 2) < 1e-9);
    }

    void valueTexts()
    {
        QCOMPARE(axisValueText(0.0), QString("0"));
        QCOMPARE(axisValueText(1000.4), QString("1000"));
        QCOMPARE(axisValueText(-12.34), QString("-12.3"));
        QCOMPARE(axisValueText(3.14159), QString("3.14"));
        QCOMPARE(axisValueText(0.001234), QString("0.00123"));
        QCOMPARE(axisValueText(-2.5e7), QString("-2.50e+07"));
        QCOMPARE(axisValueText(std::numeric_limits<double>::quiet_NaN()), QString("0"));
    }

    // Value labels 17 pixels tall never overlap: a list row (plot rows 2..62, nothing above 21)
    // keeps its edge values and drops the 0 that would cover them; a tall view keeps all three.
    // A title stands clear of the line it names.
    void labelPlacement()
    {
        QCOMPARE(valueLabelRows({2, 62, 32}, 17, 21, 62), QVector<int>({21, 45, -1}));
        QCOMPARE(valueLabelRows({2, 300, 151}, 17, 3, 300), QVector<int>({3, 283, 143}));
        QCOMPARE(valueLabelRows({}, 17, 3, 300), QVector<int>());
        for (int line : {151, 268, 10, 299}) {
            const int row = titleRow(line, 17, 3, 300);
            QVERIFY2(row + 17 < line || row > line, qPrintable(QString::number(line)));
            QVERIFY(row >= 3 && row + 17 <= 300);
        }
        QCOMPARE(titleRow(151, 17, 3, 300), 132);
    }

    void frequencyAxisFollowsTheBins()
    {
        // 8192 values at 500 kHz across 1000 pixels, spread four times: 0 .. 125 kHz in view,
        // a tick every 10 kHz, 80 pixels apart.
        const double pxPerBin = 1000.0 / 8192 * 4;
        FrequencyAxis a = frequencyAxis(500000.0, 8192, pxPerBin, 40, 1000);
        QVERIFY(a.kHz);
        QCOMPARE(a.unit, QString("f(kHz)"));
        QCOMPARE(a.step, 10000.0);
        QCOMPARE(a.ticks.size(), 13);
        QCOMPARE(a.ticks[1].label, QString("10"));
        QCOMPARE(a.ticks[1].x, 120);
        // Bin i sits at i * fs / m Hz: the 6 kHz line of a bolt (bin 98.3) is where 6 kHz is.
        const double bin6k = 6000.0 * 8192 / 500000.0;
        QVERIFY(std::fabs((40 + bin6k * pxPerBin) - (40 + 0.6 * (a.ticks[1].x - 40))) < 1e-9);

        // Stretched eight times: 0 .. 15.6 kHz, every 2 kHz.
        a = frequencyAxis(500000.0, 1024, 1000.0 / 1024 * 8 * 4, 40, 1000);
        QCOMPARE(a.step, 2000.0);
        QCOMPARE(a.ticks.last().label, QString("14"));
        // Never past half the sampling rate, in Hz when that is below 1 kHz.
        a = frequencyAxis(1000.0, 100, 1000.0 / 50, 40, 1000);
        QVERIFY(!a.kHz);
        QCOMPARE(a.unit, QString("f(Hz)"));
        QCOMPARE(a.ticks.last().hz, 500.0);
        QVERIFY(a.ticks.last().x <= 1040);
        // A record without a sampling rate has no axis.
        QVERIFY(frequencyAxis(0.0, 8192, pxPerBin, 40, 1000).ticks.isEmpty());
    }
};

QTEST_APPLESS_MAIN(tst_WaveViewMath)
#include "tst_WaveViewMath.moc"
