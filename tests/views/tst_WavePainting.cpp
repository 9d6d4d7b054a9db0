// SPDX-License-Identifier: GPL-3.0-or-later
// Painted output of the wave view where a pixel shows a fault: mark columns, the cursor, grey
// values, fills and scale, axis ticks, and records that would divide by zero.
#include "WaveViewFixture.h"

#include "views/WaveTraceDrawing.h"

#include <QPainter>

#include <QImage>
#include <QStandardPaths>

using namespace fixture;

namespace {

constexpr int kRow = 100; // a plot row away from the trace of a flat wave and from the texts

QImage paint(ZelSingleWaveAssistantWidget* p)
{
    QImage img = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("DUMP"))
        img.save(QString("/tmp/paint_%1.png").arg(QTest::currentTestFunction()));
    return img;
}

QColor at(const QImage& img, int x, int y = kRow)
{
    return img.pixelColor(x, y);
}

bool isBlack(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 64;
}

// Black pixels inside the plot, above and below the centre row, clear of the axis labels.
QPair<int, int> blackAboveBelow(const QImage& img)
{
    int above = 0;
    int below = 0;
    for (int x = 100; x < 1035; ++x) {
        for (int y = 4; y < 148; ++y)
            above += isBlack(img, x, y);
        for (int y = 155; y < 296; ++y)
            below += isBlack(img, x, y);
    }
    return {above, below};
}

int topmostBlack(const QImage& img, int x0, int x1)
{
    for (int y = 2; y < 300; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (isBlack(img, x, y))
                return y;
        }
    }
    return -1;
}

ModelRecord markedRecord(int head, int free, int tail, int tube)
{
    ModelRecord rec = record();
    rec.nHeadPos = head;
    rec.nFreePos = free;
    rec.nTailPos = tail;
    rec.nTubePos = std::int16_t(tube);
    return rec;
}

const SharedWaveBlock& flat()
{
    static const SharedWaveBlock b = makeWaveBlock();
    return b;
}

} // namespace

class tst_WavePainting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { freshSettings(); }

    void markLinesSitOnTheirSamples()
    {
        SettingsStore::instance()->nProjectType = 1;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, markedRecord(100, 300, 900, 500), flat());
        QVERIFY(p);
        const QImage img = paint(p);
        QCOMPARE(at(img, 140), QColor(Qt::red));
        QCOMPARE(at(img, 340), QColor(Qt::green));
        QCOMPARE(at(img, 540), QColor(Qt::magenta));
        QCOMPARE(at(img, 940), QColor(Qt::blue));
        QCOMPARE(at(img, 143), QColor(Qt::white));
        QCOMPARE(at(img, 137), QColor(Qt::white));
        // Stretch 2 shows 500 samples: sample 300 now sits at column 640.
        ModelRecord rec = markedRecord(100, 300, 900, 500);
        rec.dStretch = 2.0;
        v.setParams(rec);
        QCOMPARE(at(paint(p), 640), QColor(Qt::green));
    }

    void tubeAndFreeLineConditions_data()
    {
        QTest::addColumn<int>("projectType");
        QTest::addColumn<int>("free");
        QTest::addColumn<int>("tube");
        QTest::addColumn<int>("column");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("acp: tube drawn") << 1 << 300 << 500 << 540 << QColor(Qt::magenta);
        QTest::newRow("abp: no tube") << 0 << 300 << 500 << 540 << QColor(Qt::white);
        QTest::newRow("agp: no tube") << 2 << 300 << 500 << 540 << QColor(Qt::white);
        QTest::newRow("tube on the tail") << 1 << 300 << 900 << 940 << QColor(Qt::blue);
        QTest::newRow("tube on the free end") << 1 << 300 << 300 << 340 << QColor(Qt::green);
        QTest::newRow("free end on the head") << 1 << 100 << 500 << 140 << QColor(Qt::red);
    }
    void tubeAndFreeLineConditions()
    {
        QFETCH(int, projectType);
        QFETCH(int, free);
        QFETCH(int, tube);
        QFETCH(int, column);
        QFETCH(QColor, colour);
        SettingsStore::instance()->nProjectType = projectType;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, markedRecord(100, free, 900, tube), flat());
        QVERIFY(p);
        QCOMPARE(at(paint(p), column), colour);
    }

    void tubeZeroIsNeverDrawn()
    {
        SettingsStore::instance()->nProjectType = 1;
        ZelSingleWaveWidget v;
        // The tube at sample 0 would sit on the plot's left edge.
        ZelSingleWaveAssistantWidget* p = showView(v, 1, markedRecord(100, 300, 900, 0), flat());
        QVERIFY(p);
        const QImage img = paint(p);
        QVERIFY(at(img, 40) != QColor(Qt::magenta));
        QVERIFY(at(img, 39) != QColor(Qt::magenta));
    }

    void hiddenMarkLinesDrawNoMarkNorText()
    {
        SettingsStore::instance()->bShowMarkLine = false;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, markedRecord(100, 300, 900, 500), flat());
        QVERIFY(p);
        const QImage img = paint(p);
        QCOMPARE(at(img, 140), QColor(Qt::white));
        QCOMPARE(at(img, 940), QColor(Qt::white));
        for (int x = 300; x < 1040; ++x) // the read-out's line
            QVERIFY2(!isBlack(img, x, 10), qPrintable(QString::number(x)));
    }

    void cursorLineIsClampedToThePlot()
    {
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), flat());
        QVERIFY(p);
        move(p, atSample(321));
        QImage img = paint(p);
        QVERIFY(isBlack(img, 361, kRow));
        QVERIFY(isBlack(img, 361, 250));
        move(p, QPoint(kViewW - 1, 50));
        img = paint(p);
        QVERIFY(isBlack(img, 1040, kRow));
        QVERIFY(!isBlack(img, 1039, kRow));
        QVERIFY(!isBlack(img, 361, kRow));
    }

    void greyImageColumns()
    {
        SettingsStore* st = SettingsStore::instance();
        st->bGrayMode = true;
        st->bShowMarkLine = false;
        ZelSingleWaveWidget v;
        // A ramp 0 .. 999: sample j is in column j, the largest black, the smallest white.
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), wave([](int i) { return i; }));
        QVERIFY(p);
        QImage img = paint(p);
        QCOMPARE(qGray(img.pixel(40, kRow)), 255);
        QCOMPARE(qGray(img.pixel(40 + 999, kRow)), 0);
        QCOMPARE(qGray(img.pixel(40 + 500, kRow)), 101); // g = 499 * 255 / 999 = 127
        QCOMPARE(qGray(img.pixel(40 + 500, 0)), 101); // every row of the column, from y 0
        QCOMPARE(qGray(img.pixel(40 + 500, 297)), 101);

        // 500 samples on 1000 columns: every other column stays black.
        v.setParams(record(500));
        v.setWaveData(wave([](int) { return 0; }, 500));
        img = paint(p);
        QCOMPARE(qGray(img.pixel(40, kRow)), 255); // flat: hi = lo + 1, every sample at lo
        v.setWaveData(wave([](int i) { return i % 2 ? 10 : 0; }, 500));
        img = paint(p);
        QCOMPARE(qGray(img.pixel(40, kRow)), 255);
        QCOMPARE(qGray(img.pixel(41, kRow)), 0);
        QCOMPARE(qGray(img.pixel(42, kRow)), 0); // sample 1, the largest
    }

    void fillModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("lower");
        QTest::newRow("0 upper") << 0 << true << false;
        QTest::newRow("1 lower") << 1 << false << true;
        QTest::newRow("2 both") << 2 << true << true;
        QTest::newRow("3 none") << 3 << false << false;
    }
    void fillModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, upper);
        QFETCH(bool, lower);
        SettingsStore* st = SettingsStore::instance();
        st->nFillMode = mode;
        st->bShowMarkLine = false;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), sine(1000, 4.0));
        QVERIFY(p);
        const QPair<int, int> n = blackAboveBelow(paint(p));
        // A filled half of a sine over 935 x 143 pixels is some 40000 black pixels; the bare
        // trace a few thousand.
        QCOMPARE(n.first > 30000, upper);
        QCOMPARE(n.second > 30000, lower);
        QVERIFY(n.first > 500 && n.second > 500); // the trace itself is always there
    }

    void yScaleStretchesAroundTheCentre_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("top");
        QTest::newRow("1") << 1.0f << 2;
        QTest::newRow("0 counts as 1") << 0.0f << 2;
        QTest::newRow("0.5") << 0.5f << 76; // 151 - 1000 * 298 * 0.5 / 2000
        QTest::newRow("0.25") << 0.25f << 113;
    }
    void yScaleStretchesAroundTheCentre()
    {
        QFETCH(float, scale);
        QFETCH(int, top);
        SettingsStore* st = SettingsStore::instance();
        st->bShowMarkLine = false;
        st->nFillMode = 3;
        ModelRecord rec = record();
        rec.fYScale = scale;
        ZelSingleWaveWidget v;
        // +-1000: range 2000, the peak of the first period at sample 62 or 63.
        ZelSingleWaveAssistantWidget* p = showView(v, 1, rec, sine(1000, 4.0));
        QVERIFY(p);
        QCOMPARE(topmostBlack(paint(p), 90, 130), top);
    }

    void timeAxisTicks()
    {
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), flat());
        QVERIFY(p);
        // 1000 samples at 500 kHz: 2000 us, minor ticks every 125 us, major every 500 us.
        const QImage img = paint(p);
        const int yAxis = kViewH - 30 + 2;
        QVERIFY(isBlack(img, 102, yAxis + 3)); // 125 us
        QVERIFY(!isBlack(img, 102, yAxis + 8));
        QVERIFY(isBlack(img, 290, yAxis + 8)); // 500 us
        QVERIFY(!isBlack(img, 196, yAxis + 3));
    }

    // The length axis is the bolt's scale: from the head mark, V1 to the free end, V2 beyond.
    void lengthAxisFollowsTheBoltsScale()
    {
        SettingsStore::instance()->nAxisMode = 1;
        ZelSingleWaveWidget v;
        // Head 100, free end 300 at 5 mm a sample (1 m), then 4 mm a sample: 2 m at 550, 3 m at 800.
        ModelRecord rec = markedRecord(100, 300, 900, -1);
        rec.nFreeSegV = 5000;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, rec, flat());
        QVERIFY(p);
        const QImage img = paint(p);
        const int yAxis = kViewH - 30 + 2;
        for (int x : {140, 340, 590, 840})
            QVERIFY2(isBlack(img, x, yAxis + 7), qPrintable(QString::number(x)));
        QVERIFY(!isBlack(img, 390, yAxis + 7)); // where V2 alone would put 1 m
        QVERIFY(!isBlack(img, 1000, yAxis + 7));
    }

    // A view smaller than its margins has no plot but still paints and takes clicks.
    void tinyView()
    {
        SettingsStore* st = SettingsStore::instance();
        st->bPickAmplitude = true;
        ZelSingleWaveWidget v;
        v.setRole(1);
        v.setParams(markedRecord(100, 300, 900, 500));
        v.setWaveData(sine());
        v.resize(30, 20);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        ZelSingleWaveAssistantWidget* p = v.painterWidget();
        for (bool gray : {false, true}) {
            st->bGrayMode = gray;
            QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseClick(p, Qt::RightButton, {}, QPoint(10, 10));
            p->grab();
        }
        v.setRole(2);
        st->bGrayMode = false;
        for (int mode = 100; mode <= 106; ++mode) {
            st->nAnalysisMode = mode;
            p->grab();
        }
    }

    // The trace is drawn as one pixel run per column instead of QPainter's polyline: the same
    // picture within a pixel at each column's ends.
    void columnRunsMatchThePolyline()
    {
        const SharedWaveBlock data = echoWave(8192);
        QPolygon pts(8192);
        for (int i = 0; i < 8192; ++i)
            pts[i] = QPoint(40 + i * 1558 / 8192, std::clamp(150 - data->values[i] / 8, 2, 298));
        QVector<QRect> runs;
        QVERIFY(WaveTraceDrawing::polylineRuns(pts, runs));
        QCOMPARE(runs.size(), 1558);
        QImage line(1600, 300, QImage::Format_RGB32);
        QImage rects(1600, 300, QImage::Format_RGB32);
        line.fill(Qt::white);
        rects.fill(Qt::white);
        {
            QPainter p(&line);
            p.setPen(QPen(Qt::black, 1));
            p.drawPolyline(pts);
            QPainter q(&rects);
            q.setPen(Qt::NoPen);
            q.setBrush(Qt::black);
            q.drawRects(runs);
        }
        auto extent = [](const QImage& img, int x) {
            int lo = -1;
            int hi = -1;
            for (int y = 0; y < img.height(); ++y) {
                if (qGray(img.pixel(x, y)) < 128) {
                    lo = lo < 0 ? y : lo;
                    hi = y;
                }
            }
            return qMakePair(lo, hi);
        };
        for (int x = 40; x < 1597; ++x) { // the line drawing leaves out the very last point
            const auto a = extent(line, x);
            const auto b = extent(rects, x);
            QVERIFY2(qAbs(a.first - b.first) <= 1 && qAbs(a.second - b.second) <= 1,
                qPrintable(QString("column %1: %2..%3 vs %4..%5")
                               .arg(x)
                               .arg(a.first)
                               .arg(a.second)
                               .arg(b.first)
                               .arg(b.second)));
        }

        // Fewer points than columns: steps wider than a column are left to the polyline.
        QVERIFY(!WaveTraceDrawing::polylineRuns(QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(2, 5)}), runs));
        QVERIFY(!WaveTraceDrawing::polylineRuns(QPolygon(QVector<QPoint>{QPoint(3, 0), QPoint(2, 5)}), runs));
        QVERIFY(WaveTraceDrawing::polylineRuns(
            QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(1, 10), QPoint(1, 4)}), runs));
        QCOMPARE(runs, QVector<QRect>({QRect(0, 0, 1, 10), QRect(1, 4, 1, 7)}));
    }

    // Nothing in these records may divide by zero, loop for ever or read past the block.
    void damagedRecordsPaint_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("velocity");
        QTest::addColumn<double>("stretch");
        QTest::addColumn<int>("axis");
        QTest::addColumn<bool>("gray");
        QTest::newRow("flat, plain") << 1000 << 500000 << 4000 << 1.0 << 0 << false;
        QTest::newRow("no sampling rate") << 1000 << 0 << 4000 << 1.0 << 0 << false;
        QTest::newRow("no sampling rate, length") << 1000 << 0 << 4000 << 1.0 << 1 << false;
        QTest::newRow("no velocity, length") << 1000 << 500000 << 0 << 1.0 << 1 << false;
        QTest::newRow("stretch 0") << 1000 << 500000 << 4000 << 0.0 << 0 << false;
        QTest::newRow("no samples") << 0 << 500000 << 4000 << 1.0 << 0 << true;
        QTest::newRow("too many samples") << 100000 << 500000 << 4000 << 1.0 << 1 << true;
        QTest::newRow("1 Hz") << 8192 << 1 << 4000 << 1.0 << 0 << false;
        QTest::newRow("1 Hz, length") << 8192 << 1 << 4000 << 1.0 << 1 << false;
        QTest::newRow("stretch 1024, gray") << 8192 << 500000 << 4000 << 1024.0 << 0 << true;
    }
    void damagedRecordsPaint()
    {
        QFETCH(int, samples);
        QFETCH(int, rate);
        QFETCH(int, velocity);
        QFETCH(double, stretch);
        QFETCH(int, axis);
        QFETCH(bool, gray);
        SettingsStore* st = SettingsStore::instance();
        st->nAxisMode = axis;
        st->bGrayMode = gray;
        st->bShowMarkLine = true;
        ModelRecord rec = markedRecord(-1, 5000, 70000, -32768);
        rec.nSampleNum = std::uint32_t(samples);
        rec.nSampleRate = std::uint32_t(rate);
        rec.nConcreteSegV = std::uint32_t(velocity);
        rec.dStretch = stretch;
        rec.fYScale = 0.0f;
        for (int role : {0, 1}) {
            ZelSingleWaveWidget v;
            ZelSingleWaveAssistantWidget* p = showView(v, role, rec, flat());
            QVERIFY(p);
            v.setFocused(true);
            move(p, QPoint(500, 50));
            const QImage img = paint(p);
            if (!gray)
                QVERIFY(isBlack(img, 700, 151)); // the flat trace on the centre line
        }
    }
};

QTEST_MAIN(tst_WavePainting)
#include "tst_WavePainting.moc"
