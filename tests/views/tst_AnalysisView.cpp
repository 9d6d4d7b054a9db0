// SPDX-License-Identifier: GPL-3.0-or-later
// The lower view of the analysis page (role 2): what each analysis mode paints, and what it
// must not (marks over a spectrum, a crash on a flat wave or a zero sampling rate).
#include "WaveViewFixture.h"

#include "views/ReflectionTraceCache.h"

#include <QImage>
#include <QStandardPaths>

using namespace fixture;

namespace {

QImage paint(ZelSingleWaveAssistantWidget* p)
{
    QImage img = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("DUMP")) {
        img.save(QString("/tmp/analysis_%1_%2.png")
                     .arg(QTest::currentTestFunction(), QString(QTest::currentDataTag()).replace(' ', '_')));
    }
    return img;
}

bool isBlack(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 64;
}

int blackIn(const QImage& img, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += isBlack(img, x, y);
    }
    return n;
}

// The routines take count and rate from the store, as the window sets them for an analysis.
SettingsStore* analysisSettings(int mode, int samples = kSamples)
{
    SettingsStore* st = freshSettings();
    st->nAnalysisMode = mode;
    st->nSampleCount = samples;
    st->dSampleFreq = 500000.0;
    return st;
}

ModelRecord marked()
{
    ModelRecord rec = record();
    rec.nHeadPos = 100;
    rec.nFreePos = 300;
    rec.nTailPos = 900;
    return rec;
}

} // namespace

class tst_AnalysisView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void marksOverEveryModeButTheSpectrum_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode = 100; mode <= 106; ++mode)
            QTest::newRow(qPrintable(QString::number(mode))) << mode;
    }
    void marksOverEveryModeButTheSpectrum()
    {
        QFETCH(int, mode);
        analysisSettings(mode);
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, marked(), echoWave());
        QVERIFY(p);
        const QImage img = paint(p);
        const bool marks = mode != 100;
        QCOMPARE(img.pixelColor(140, 100) == QColor(Qt::red), marks);
        QCOMPARE(img.pixelColor(940, 100) == QColor(Qt::blue), marks);
        QCOMPARE(blackIn(img, QRect(400, 4, 600, 10)) > 0, marks); // the read-out line
    }

    // A flat wave and a record or store that would divide by zero paint in every mode.
    void degenerateInputs_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("what");
        const char* names[] = {"flat", "zero rate", "no samples"};
        for (int mode = 100; mode <= 106; ++mode) {
            for (int what = 0; what < 3; ++what)
                QTest::newRow(qPrintable(QString("%1 %2").arg(mode).arg(names[what]))) << mode << what;
        }
    }
    void degenerateInputs()
    {
        QFETCH(int, mode);
        QFETCH(int, what);
        SettingsStore* st = analysisSettings(mode);
        ModelRecord rec = marked();
        SharedWaveBlock data = echoWave();
        if (what == 0)
            data = makeWaveBlock();
        if (what == 1) {
            st->dSampleFreq = 0.0;
            rec.nSampleRate = 0;
        }
        if (what == 2) {
            st->nSampleCount = 0;
            rec.nSampleNum = 0;
        }
        for (int fill : {0, 2, 3}) {
            st->nFillMode = fill;
            ZelSingleWaveWidget v;
            ZelSingleWaveAssistantWidget* p = showView(v, 2, rec, data);
            QVERIFY(p);
            paint(p);
        }
    }

    // A zero output (flat wave) draws each trace on its own centre line: the bands of 103 and
    // 106 at h/6, h/2 and 5h/6, the others on the plot's centre.
    void flatOutputSitsOnTheCentreLines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVector<int>>("rows");
        QTest::newRow("101") << 101 << QVector<int>{151};
        QTest::newRow("102") << 102 << QVector<int>{151};
        QTest::newRow("103") << 103 << QVector<int>{51, 149, 247};
        QTest::newRow("104") << 104 << QVector<int>{151};
        QTest::newRow("105") << 105 << QVector<int>{151};
        QTest::newRow("106") << 106 << QVector<int>{51, 149, 247};
    }
    void flatOutputSitsOnTheCentreLines()
    {
        QFETCH(int, mode);
        QFETCH(QVector<int>, rows);
        SettingsStore* st = analysisSettings(mode);
        st->bShowMarkLine = false;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, record(), makeWaveBlock());
        QVERIFY(p);
        const QImage img = paint(p);
        for (int y : rows) {
            QVERIFY2(isBlack(img, 600, y), qPrintable(QString::number(y)));
            QVERIFY(!isBlack(img, 600, y - 3));
            QVERIFY(!isBlack(img, 600, y + 3));
        }
        // Nothing filled: a zero output has no point above its line (the quantity's name stands
        // above the line at the right end, left of x 850).
        QVERIFY(blackIn(img, QRect(100, 60, 750, 80)) < 50);
    }

    // Four periods in 1000 samples peak at bin 4, drawn 4 x wider per stretch step: column 56.
    void spectrumPeakIsSpreadFourTimes()
    {
        SettingsStore* st = analysisSettings(100);
        st->nFillMode = 3;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, record(), sine(1000, 4.0));
        QVERIFY(p);
        QImage img = paint(p);
        int peakY = 1000;
        int peakX = -1;
        for (int x = 41; x < 1040; ++x) {
            for (int y = 25; y < 300; ++y) { // below the amplitude label
                if (isBlack(img, x, y) && y < peakY) {
                    peakY = y;
                    peakX = x;
                }
            }
        }
        QCOMPARE(peakX, 56);
        // Base line h/10 above the bottom, the peak 2h/3 above it.
        QVERIFY(qAbs(peakY - (300 - 29 - 198)) <= 2);

        ModelRecord rec = record();
        rec.dStretch = 2.0; // 500 samples: 2 periods, bin 2, spread 8 per bin -> 40 + 2 * 2 * 2 * 4
        st->nSampleCount = 1000;
        st->dStretch = 2.0;
        v.setParams(rec);
        img = paint(p);
        QVERIFY(isBlack(img, 72, peakY + 1) || isBlack(img, 72, peakY) || isBlack(img, 73, peakY + 1));
    }

    void spectrumFill_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("filled");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("3") << 3 << false;
    }
    void spectrumFill()
    {
        QFETCH(int, fill);
        QFETCH(bool, filled);
        SettingsStore* st = analysisSettings(100);
        st->nFillMode = fill;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, record(), sine(1000, 20.0)); // bin 20: column 120
        QVERIFY(p);
        const QImage img = paint(p);
        // Under the peak, between it and the base line.
        QCOMPARE(blackIn(img, QRect(117, 150, 6, 60)) > 200, filled);
    }

    void filterAndCalculusDrawTheirResult_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("101 phase") << 101;
        QTest::newRow("102 filter") << 102;
        QTest::newRow("104 differential") << 104;
        QTest::newRow("105 integral") << 105;
    }
    void filterAndCalculusDrawTheirResult()
    {
        QFETCH(int, mode);
        SettingsStore* st = analysisSettings(mode);
        st->bShowMarkLine = false;
        st->nFillMode = 3;
        ZelSingleWaveWidget v;
        // 5 kHz at 500 kHz: 100 samples a period, inside the default 2500 .. 6000 Hz pass band.
        ZelSingleWaveAssistantWidget* p = showView(v, 2, record(), sine(1000, 10.0));
        QVERIFY(p);
        const QImage img = paint(p);
        // Scaled by its own range: the result reaches the top; all but the running integral of a
        // sine (never below 0, clipped on its larger side) the bottom too.
        QVERIFY(blackIn(img, QRect(100, 3, 900, 40)) > 20);
        QCOMPARE(blackIn(img, QRect(100, 255, 900, 40)) > 20, mode != 105);
    }

    void reflectionBandsStayInTheirBands_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("103") << 103;
        QTest::newRow("106") << 106;
    }
    void reflectionBandsStayInTheirBands()
    {
        QFETCH(int, mode);
        SettingsStore* st = analysisSettings(mode, 8192);
        st->bShowMarkLine = false;
        st->nFillMode = 3;
        ModelRecord rec = record(8192);
        rec.fYScale = 300.0f; // the largest Y expand: every trace hits its band's limits
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, rec, echoWave(8192));
        QVERIFY(p);
        const QImage img = paint(p);
        // Band b covers rows b * 99 + 2 .. (2b + 2) * 49 + 2: 2..100, 101..198, 200..296. Row
        // 199 belongs to none (but for a stray pixel where a steep segment starts on 200); every
        // trace reaches a limit of its band at this scale, and no trace runs through. The value
        // labels at the left edge are not traces.
        QVERIFY(blackIn(img, QRect(120, 199, 915, 1)) < 10);
        const int limits[3][2] = {{2, 100}, {101, 198}, {200, 296}};
        for (const auto& band : limits) {
            QVERIFY2(
                std::max(blackIn(img, QRect(45, band[0], 990, 1)), blackIn(img, QRect(45, band[1], 990, 1)))
                    > 20,
                qPrintable(QString::number(band[0])));
        }
        // Only the first 900 samples of a trace survive: nothing right of column 40 + 900 * w / n.
        QCOMPARE(blackIn(img, QRect(300, 3, 700, 45)), 0);
    }

    // A repaint of the same wave and parameters draws the kept traces; a new wave, another mode
    // or another span searches again, and the picture is the one a fresh view paints.
    void reflectionIsSearchedOncePerWaveAndParameters()
    {
        analysisSettings(103);
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, record(), echoWave());
        QVERIFY(p);
        const QImage first = paint(p);
        QVERIFY(p->reflectionCache());
        QCOMPARE(p->reflectionCache()->computeCount(), 1);
        QCOMPARE(paint(p), first);
        QCOMPARE(p->reflectionCache()->computeCount(), 1);

        SettingsStore::instance()->nAnalysisMode = 106;
        paint(p);
        QCOMPARE(p->reflectionCache()->computeCount(), 2);
        SettingsStore::instance()->nAnalysisMode = 103;
        QCOMPARE(paint(p), first);
        QCOMPARE(p->reflectionCache()->computeCount(), 3);

        // The wave block edited in place (an inversion) is a new input.
        SharedWaveBlock data = p->getWaveData();
        for (int i = 0; i < kSamples; ++i)
            data->values[i] = -data->values[i];
        const QImage inverted = paint(p);
        QCOMPARE(p->reflectionCache()->computeCount(), 4);
        ZelSingleWaveWidget fresh;
        ZelSingleWaveAssistantWidget* q = showView(fresh, 2, record(), data);
        QCOMPARE(paint(q), inverted);

        // Another span (the store's count) too.
        SettingsStore::instance()->nSampleCount = kSamples / 2;
        paint(p);
        QCOMPARE(p->reflectionCache()->computeCount(), 5);
    }

    // A search that does not finish in its slice draws a placeholder and goes on at the next
    // paint, until the traces are those of a search done in one go.
    void reflectionSearchRunsInSlices()
    {
        analysisSettings(103);
        const SharedWaveBlock ramp = wave([](int i) { return i - 500; });
        ZelSingleWaveWidget whole;
        ReflectionTraceCache::setSliceBudgetMs(1e9);
        const QImage expected = paint(showView(whole, 2, record(), ramp));

        ReflectionTraceCache::setSliceBudgetMs(0.0);
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, record(), ramp);
        QVERIFY(p);
        paint(p);
        QVERIFY(p->reflectionCache()->pending());
        // The view asks for its next paints itself.
        QTRY_VERIFY_WITH_TIMEOUT(!p->reflectionCache()->pending(), 20000);
        ReflectionTraceCache::setSliceBudgetMs(8.0);
        QCOMPARE(p->reflectionCache()->computeCount(), 1);
        QCOMPARE(paint(p), expected);
    }

    void greyModeShowsTheRawWave()
    {
        SettingsStore* st = analysisSettings(100);
        st->bGrayMode = true;
        st->bShowMarkLine = false;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, record(), wave([](int i) { return i; }));
        QVERIFY(p);
        const QImage img = paint(p);
        QCOMPARE(qGray(img.pixel(40 + 500, 100)), 101);
        QCOMPARE(qGray(img.pixel(40, 100)), 255);
    }
};

QTEST_MAIN(tst_AnalysisView)
#include "tst_AnalysisView.moc"
