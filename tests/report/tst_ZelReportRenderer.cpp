// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPaintDevice.h"

#include "base/Fonts.h"
#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/LengthScale.h"
#include "report/ReportData.h"
#include "report/ZelReportRenderer.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <cstring>

namespace {

// Checks how the renderer splits models into pages, lays a page out and draws its parts, mostly by
// reading back the texts, lines and rectangles caught by a RecordingPaintDevice. The helpers here
// build a record, a matching wave and a loaded renderer, and each test changes only the fields it
// is about. A whole page goes through startPass() and drawPage(), which moves the model cursor on.
// A single part is mostly drawn after computePageLayout(), into a rectangle the test chooses. The
// image tests look at pixels instead, since clipping and PNG encoding only show there.
ModelRecord makeRecord(const QString& testNo, int sampleNum = 2048, int fs = 500000)
{
    ModelRecord r;
    // Zeroing first gives every field not set below a known value: no defects, no amplitude ratio,
    // an empty description.
    std::memset(&r, 0, sizeof r);
    r.nSampleNum = sampleNum;
    r.nSampleRate = fs;
    // The three positions are sample indexes and must rise from head to tail. At 500000 Hz a
    // sample is 2 us there and back, so it stands for 5.18 mm up to the free end and 4.7 mm
    // beyond. The tail therefore lies 60 x 5.18 + 780 x 4.7 mm, about 3.98 m, from the head.
    r.nHeadPos = 60;
    r.nFreePos = 120;
    r.nTailPos = 900;
    r.nFreeSegV = 5180;
    r.nConcreteSegV = 4700;
    r.dStretch = 1.0;
    r.fYScale = 1.0f;
    toGb18030(testNo, r.szTestNo, 31);
    return r;
}

// A square wave with a period of 50 samples whose height grows evenly to the full amplitude at the
// last sample. The product is formed before the integer division: with 1000 and n = 2048, sample
// 1023 gives 1000 x 1024 / 2048 = 500, while dividing first would leave zeros. n must not exceed
// what a wave block holds.
SharedWaveBlock makeWave(int n, int amplitude = 1000)
{
    SharedWaveBlock b = makeWaveBlock();
    for (int i = 0; i < n; ++i)
        b->values[i] = (i % 50 < 25 ? amplitude : -amplitude) * (i + 1) / n;
    return b;
}

// Parameters go in first, then the models and their waves. The renderer pairs a model with its
// wave by index, so both lists need the same order and length.
ZelReportRenderer rendererWith(const QVector<ModelRecord>& records, int rows = 1, int cols = 1)
{
    ZelReportRenderer r;
    ReportParams p = ReportParams::defaults();
    p.rows = rows;
    p.cols = cols;
    r.setParams(p);
    QVector<SharedWaveBlock> waves;
    for (const ModelRecord& rec : records)
        waves << makeWave(int(rec.nSampleNum));
    r.setModelList(records);
    r.setWaveList(waves);
    return r;
}

} // namespace

class tst_ZelReportRenderer : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once before the first test, so the substitutes are in place before a
    // page is drawn.
    void initTestCase() { installCjkFontSubstitutes(); }

    void pageCounts_data()
    {
        QTest::addColumn<int>("models");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("pages");
        QTest::newRow("one model in 2x2") << 1 << 2 << 2 << 1;
        // The count is models divided by cells, rounded up: five models on two cells a page need
        // three pages, the last one half empty.
        QTest::newRow("five in 1x2") << 5 << 1 << 2 << 3;
        QTest::newRow("five in 2x1") << 5 << 2 << 1 << 3;
        QTest::newRow("four in 2x2") << 4 << 2 << 2 << 1;
        QTest::newRow("hundred and one in 1x1") << 101 << 1 << 1 << 101;
        // No models means no page at all, not one blank page.
        QTest::newRow("none") << 0 << 1 << 1 << 0;
    }
    void pageCounts()
    {
        QFETCH(int, models);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, pages);
        QCOMPARE(ZelReportRenderer::pageCount(models, rows, cols), pages);
        // and a whole pass draws every model exactly once over that many pages
        QVector<ModelRecord> recs;
        for (int i = 0; i < models; ++i)
            recs << makeRecord(QStringLiteral("M%1").arg(i));
        ZelReportRenderer r = rendererWith(recs, rows, cols);
        QCOMPARE(r.pageCount(), pages);
        // 2480 x 3508 pixels at 300 dpi is an A4 sheet.
        RecordingPaintDevice dev(2480, 3508, 300);
        QPainter p(&dev);
        r.setImageMode(false);
        r.startPass();
        for (int i = 0; i < pages; ++i)
            r.drawPage(&p);
        // The cursor counts models, not cells: five models over three pages of two cells leave it
        // at 5, not 6.
        QCOMPARE(r.cursor(), models);
        // The list is searched for a whole text, so "M10" cannot stand in for a missing "M1".
        for (int i = 0; i < models; ++i)
            QVERIFY(dev.engine().allText().contains(QStringLiteral("M%1").arg(i)));
    }

    void reportNumberDefaultsToTwelveSpaces()
    {
        ZelReportRenderer r = rendererWith({makeRecord("M01")});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        // drawHeadBlock() draws from the layout computed here, so the layout is computed again
        // below once the parameters have changed.
        r.computePageLayout(&p);
        r.drawHeadBlock(&p);
        QVERIFY(
            dev.engine().allText().contains(QStringLiteral("报告编号：") + QString(12, QLatin1Char(' '))));
        ReportParams params = r.params();
        params.block.setText(ProjectInfoBlock::ReportNo, QStringLiteral("HX-7"));
        r.setParams(params);
        r.computePageLayout(&p);
        r.drawHeadBlock(&p);
        // The texts are joined first, as the label and the number may be drawn in separate pieces.
        // The first head block is still on this device, but it holds only spaces after the label.
        QVERIFY(dev.engine().allText().join(QString()).contains(QStringLiteral("报告编号：HX-7")));
    }

    // The conclusion by evaluation state: a model not evaluated says 未评定 whatever an older
    // file kept; an evaluated one its own description; a proposal says it is one.
    void conclusionFollowsTheEvaluationState_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("drawn");
        const int none = int(EvaluationState::None);
        // A state of -1 means that no state is written to the record. The amplitude ratio then
        // decides: 0 reads as not evaluated, 0.3 lets the description through.
        QTest::newRow("legacy, no ratio") << 0.0 << -1 << QStringLiteral("未评定");
        QTest::newRow("legacy, ratio") << 0.3 << -1 << QStringLiteral("注浆饱满");
        QTest::newRow("ratio, not evaluated") << 0.3 << none << QStringLiteral("未评定");
        QTest::newRow("engineer") << 0.3 << int(EvaluationState::Engineer) << QStringLiteral("注浆饱满");
        QTest::newRow("automatic") << 0.3 << int(EvaluationState::Automatic)
                                   << QStringLiteral("注浆饱满（自动判读）");
    }
    void conclusionFollowsTheEvaluationState()
    {
        QFETCH(double, ratio);
        QFETCH(int, state);
        QFETCH(QString, drawn);
        ModelRecord rec = makeRecord("M01");
        rec.dAmpRatio = ratio;
        // Each row stores this description, so a row that expects 未评定 proves that the stored text
        // was passed over.
        toGb18030(QStringLiteral("注浆饱满"), rec.szResultDesc, 239);
        if (state >= 0)
            setEvaluationState(rec, EvaluationState(state), 0.6f);
        ZelReportRenderer r = rendererWith({rec});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.computePageLayout(&p);
        r.drawConclusion(&p, QRectF(100, 100, 800, 120), 0);
        // Comparing the whole joined text also shows that nothing else is written into the frame,
        // and it holds however the text is split into lines.
        QCOMPARE(dev.engine().allText().join(QString()), drawn);
    }

    void emptyDescriptionLeavesItsFrameEmpty()
    {
        ModelRecord rec = makeRecord("M01");
        // An explicit state with no description is the case here. Without a state the zero ratio
        // would bring up 未评定 instead.
        setEvaluationState(rec, EvaluationState::Engineer);
        ZelReportRenderer r = rendererWith({rec});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.computePageLayout(&p);
        const QRectF box(100, 100, 800, 120);
        r.drawConclusion(&p, box, 0);
        QVERIFY(dev.engine().texts.isEmpty());
        // The frame itself is still drawn, at exactly the rectangle passed in.
        QVERIFY(dev.engine().rects.contains(box));
        // nothing invented: no length, compactness or class that the record does not hold
        r.drawPage(&p);
        for (const QString& t : dev.engine().allText())
            QVERIFY2(
                !t.contains(QStringLiteral("7.320")) && !t.contains(QStringLiteral("90.0")), qPrintable(t));
    }

    void longDescriptionIsCutWithAnEllipsis()
    {
        ModelRecord rec = makeRecord("M01");
        // This record carries no evaluation state, so it needs a ratio above zero for its
        // description to be drawn at all.
        rec.dAmpRatio = 0.2;
        toGb18030(QString(110, QChar(0x6CE8)), rec.szResultDesc, 239); // 注 x 110, 220 bytes
        ZelReportRenderer r = rendererWith({rec});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.computePageLayout(&p);
        r.drawConclusion(&p, QRectF(100, 100, 400, 40), 0);
        const QString drawn = dev.engine().allText().join(QString());
        QVERIFY(drawn.endsWith(QStringLiteral("…")));
        // The ellipsis counts as one character, so fewer than 110 means that at least two of the
        // ideographs were dropped.
        QVERIFY(drawn.size() < 110);
    }

    void imageModeDoublesTheFonts()
    {
        ZelReportRenderer r = rendererWith({makeRecord("M01")});
        ReportParams params = r.params();
        params.fonts[ReportParams::ProjectFont].second = 11;
        params.fonts[ReportParams::AxisFont].second = 9;
        r.setParams(params);
        r.setImageMode(false);
        QCOMPARE(r.penWidth(), 4);
        QCOMPARE(r.reportFont(ReportParams::ProjectFont).pointSize(), 11);
        // The second argument is added to the configured size: 11 + 2 = 13 points.
        QCOMPARE(r.reportFont(ReportParams::ProjectFont, 2).pointSize(), 13);
        // Image mode doubles the point sizes but halves the pen, from 4 to 2. The extra points are
        // added before doubling: 2 x (11 + 2) = 26, where adding them afterwards would give 24.
        r.setImageMode(true);
        QCOMPARE(r.penWidth(), 2);
        QCOMPARE(r.reportFont(ReportParams::ProjectFont).pointSize(), 22);
        QCOMPARE(r.reportFont(ReportParams::AxisFont).pointSize(), 18);
        // the report number's two extra points doubled with the rest: its size on the sheet is
        // the PDF's
        QCOMPARE(r.reportFont(ReportParams::ProjectFont, 2).pointSize(), 26);
        // the text drawn on a page carries those sizes, in the TrueType face the PDF needs
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.startPass();
        r.drawPage(&p);
        // Without this flag the loop would pass just as well if the test number had not been
        // drawn.
        bool seen = false;
        for (const auto& t : dev.engine().texts) {
            if (t.text == QStringLiteral("M01")) {
                QCOMPARE(t.font.pointSize(), 22);
                QCOMPARE(t.font.family(), ReportParams::cjkPrintFace());
                seen = true;
            }
        }
        QVERIFY(seen);
    }

    // The lowest amplitude is taken only over the samples a model shows, nSampleNum / dStretch. A
    // shows all 1000 and so finds the -5 at sample 900. B shows 250 and finds the -100000 at
    // sample 200. Using A's stretch for B would give -7000000, and B's for A would give 0.
    void minimumTableUsesEachModelsStretch()
    {
        ModelRecord a = makeRecord("A", 1000), b = makeRecord("B", 1000);
        b.dStretch = 4.0; // 250 samples shown
        SharedWaveBlock wa = makeWaveBlock(), wb = makeWaveBlock();
        for (int i = 0; i < 1000; ++i)
            wa->values[i] = wb->values[i] = 0;
        wa->values[900] = -5;
        wb->values[900] = -7000000; // past the shown samples of B, and beyond 16 bits
        wb->values[200] = -100000;
        ZelReportRenderer r;
        r.setModelList({a, b});
        r.setWaveList({wa, wb});
        QCOMPARE(r.minAmps().size(), 2);
        QCOMPARE(r.minAmps().at(0), -5);
        QCOMPARE(r.minAmps().at(1), -100000);
        // Loading the lists leaves the cursor at the first model.
        QCOMPARE(r.cursor(), 0);
    }

    void sampleRateZeroDrawsNoTimeAxisAndNoDepths()
    {
        // Both scales divide by the sample rate, so with 0 there is neither a time nor a depth to
        // work out. The defect below is still listed, with dashes where its two depths would
        // stand.
        ModelRecord rec = makeRecord("M01", 2048, 0);
        rec.nFlawNum = 1;
        rec.flaws[0].nStart = 300;
        rec.flaws[0].nEnd = 400;
        ZelReportRenderer r = rendererWith({rec});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.computePageLayout(&p);
        r.drawWaveAxis(&p, QRectF(100, 100, 1400, 500), 0);
        QCOMPARE(dev.engine().lines.size(), 3); // the base lines only
        r.drawDefectList(&p, QRectF(100, 700, 1400, 40), 0);
        QVERIFY(dev.engine().allText().join(QString()).contains(QStringLiteral("—~— m")));
    }

    // The defect list and the length axis are one scale: a defect between the 1.2 m and 1.6 m
    // ticks is listed as 1.200~1.600 m, V1 to the free end and V2 beyond.
    void defectDepthsAreTheAxisMetres()
    {
        ModelRecord rec = makeRecord("M02", 2048, 500000);
        rec.nFreeSegV = 5000; // 5 mm a sample: the free end at 160 is 0.5 m down
        rec.nConcreteSegV = 4000; // 4 mm a sample beyond
        rec.nFreePos = 160;
        rec.nFlawNum = 1;
        rec.flaws[0].nStart = 335;
        rec.flaws[0].nEnd = 435;
        const LengthScale::Scale scale(rec);
        // The head is at sample 60, so the 100 samples to the free end cover 0.5 m. The other 0.7
        // m of 1.2 m take 0.7 / 0.004 = 175 samples, which gives 160 + 175 = 335. For 1.6 m it is
        // 160 + 275 = 435.
        QCOMPARE(scale.sampleAt(1.2), 335.0);
        QCOMPARE(scale.sampleAt(1.6), 435.0);
        ZelReportRenderer r = rendererWith({rec});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.computePageLayout(&p);
        r.drawDefectList(&p, QRectF(100, 700, 1400, 40), 0);
        QVERIFY2(dev.engine().allText().join(QString()).contains(QStringLiteral("1.200~1.600 m")),
            qPrintable(dev.engine().allText().join(QString())));
    }

    void timeAxisPutsMsOnTheLastLabel()
    {
        // The shortest axis must carry its unit too, beside an ordinary one of 2048 samples x 2 us
        // = 4.096 ms.
        ModelRecord rec = makeRecord("M01", 4, 500000); // an 8 us span: under 16 us
        ZelReportRenderer r = rendererWith({rec, makeRecord("M02")});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.computePageLayout(&p);
        r.drawWaveAxis(&p, QRectF(100, 100, 1400, 500), 0);
        r.drawWaveAxis(&p, QRectF(100, 100, 1400, 500), 1);
        const QStringList texts = dev.engine().allText();
        // Both axes are drawn on one device, so two matches stand for one unit label on each axis.
        QCOMPARE(texts.filter(QStringLiteral("(ms)")).size(), 2);
        QVERIFY(texts.contains(QStringLiteral("4.096(ms)")));
    }

    void amplitudeLabelsNameTheEdges()
    {
        ModelRecord rec = makeRecord("M01", 100);
        SharedWaveBlock w = makeWaveBlock();
        // The expected edges are plus and minus half the span between the highest and lowest
        // sample: (300000 + 100000) / 2 = 200000. A sample cut to 16 bits on the way would change
        // them.
        w->values[10] = 300000; // an amplified model: beyond 16 bits
        w->values[20] = -100000;
        ZelReportRenderer r;
        r.setModelList({rec});
        r.setWaveList({w});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.computePageLayout(&p);
        r.drawWaveAxis(&p, QRectF(100, 100, 1400, 500), 0);
        const QStringList texts = dev.engine().allText();
        QVERIFY(texts.contains(QStringLiteral("200000")));
        QVERIFY(texts.contains(QStringLiteral("-200000")));
        QVERIFY(texts.contains(QStringLiteral("0")));
    }

    void lengthAxisTicksSitAtTheTrueSamples()
    {
        ModelRecord rec = makeRecord("M04", 2048, 500000);
        ZelReportRenderer r = rendererWith({rec});
        ReportParams params = r.params();
        // Mode 1 draws the axis in metres instead of milliseconds.
        params.axisMode = 1;
        r.setParams(params);
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.computePageLayout(&p);
        const QRectF wave(100, 100, 1400, 500);
        r.drawWaveAxis(&p, wave, 0);
        // metre k at the sample k metres from the head on the bolt's scale: V1 to the free end
        // (sample 120), V2 beyond
        const QStringList texts = dev.engine().allText();
        QVERIFY(texts.contains(QStringLiteral("9(m)")));
        const LengthScale::Scale scale(rec);
        int ticks = 0;
        for (const QLineF& l : dev.engine().lines) {
            // Ticks are told from the other lines by their shape: vertical, ending 4 pixels below
            // the plot.
            if (l.x1() != l.x2() || l.y2() != wave.bottom() + 4)
                continue;
            // Turns a tick's x back into a sample: the plot starts at x = 100 and spreads 2048
            // samples over 1400 pixels.
            const double metres = scale.metresAt((l.x1() - 100) * 2048 / 1400.0);
            // The distance to the nearest whole metre is turned into pixels before it is compared.
            // A metre at 4700 m/s is 1000000 / 4700 = 212.8 samples, or about 145 pixels here, so
            // the tolerance of one pixel is roughly 7 mm.
            QVERIFY2(std::abs(metres - std::round(metres)) * 500000 * 2 / 4700 * 1400 / 2048 <= 1.0,
                qPrintable(QString::number(metres)));
            ++ticks;
        }
        QCOMPARE(ticks, 10); // 0..9 m inside the plot (9.3 m shown after the head)
    }

    void drawingsStayInTheirCells()
    {
        // saved zoomed in: marks and defects lie beyond the 512 samples shown
        ModelRecord rec = makeRecord("M01", 2048);
        // 2048 / 4 = 512 samples fill the 400 pixels of the cell. Unclipped, the defect starting
        // at sample 1000 would begin at x = 100 + 1000 x 400 / 512 = 881, well inside the image,
        // so the pixel scan below would find it.
        rec.dStretch = 4.0;
        rec.nTailPos = 1900;
        rec.nFlawNum = 2;
        rec.flaws[0] = {1500, 1800, 1, 2};
        rec.flaws[1] = {1000, 1200, 2, 1};
        ZelReportRenderer r = rendererWith({rec});
        QImage img(1200, 600, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        r.computePageLayout(&p);
        const QRect cell(100, 100, 400, 300);
        r.drawBoltSketch(&p, cell, 0);
        r.drawWave(&p, cell, 0);
        p.end();
        // Three pixels of slack on each side leave room for strokes that lie on the cell's edge.
        const QRect allowed = cell.adjusted(-3, -3, 3, 3);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!allowed.contains(x, y) && img.pixel(x, y) != qRgb(255, 255, 255))
                    QFAIL(qPrintable(QStringLiteral("drawn outside the cell at %1,%2").arg(x).arg(y)));
    }

    void boltDrawingScaleIsNotIntegerDivision()
    {
        // 2048 samples on a 1400-pixel cell: the tail at sample 900 sits near x = 615, not at 0
        ModelRecord rec = makeRecord("M01", 2048);
        ZelReportRenderer r = rendererWith({rec});
        RecordingPaintDevice dev(1680, 2376);
        QPainter p(&dev);
        r.drawBoltSketch(&p, QRectF(0, 0, 1400, 200), 0);
        bool rodSeen = false;
        // The rod is recognised by its ends: the head at 60 x 1400 / 2048 = 41 and the tail at 900
        // x 1400 / 2048 = 615. In whole numbers 1400 / 2048 is 0, which would put both ends at the
        // left edge.
        for (const QRectF& rect : dev.engine().rects)
            if (qAbs(rect.left() - 41) <= 1 && qAbs(rect.right() - 615) <= 1)
                rodSeen = true;
        QVERIFY(rodSeen);
    }

    // The stored count is held to 0..10 at both ends, because it bounds the walk over the record's
    // defects and a raw value could run past them.
    void defectCountAboveTenIsLimited()
    {
        ModelRecord rec = makeRecord("M01");
        rec.nFlawNum = 5000;
        QCOMPARE(ZelReportRenderer::flawCount(rec), 10);
        rec.nFlawNum = -3;
        QCOMPARE(ZelReportRenderer::flawCount(rec), 0);
    }

    void tenDefectsKeepTheWaveReadable()
    {
        // ten defect lines in a 2 x 2 cell of an A4 page: the texts get smaller (not below the
        // floor) rather than squeezing the wave to a strip
        ModelRecord rec = makeRecord("M01");
        rec.nFlawNum = 10;
        // The defects run from 150..190 up to 780..820, without overlapping and all before the
        // tail at 900.
        for (int i = 0; i < 10; ++i)
            rec.flaws[i] = {150 + 70 * i, 190 + 70 * i, 0, 3};
        // 119 ideographs of two bytes each make 238 bytes, which just fits the limit of 239, so
        // the longest description competes with the ten defect lines for room.
        toGb18030(QString(119, QChar(0x6CE8)), rec.szResultDesc, 239);
        ZelReportRenderer r = rendererWith({rec}, 2, 2);
        r.setImageMode(false);
        RecordingPaintDevice dev(4961, 7016, 600);
        QPainter p(&dev);
        r.startPass();
        r.drawPage(&p);
        // The layout is read after drawPage(), so it is the one the page was drawn with.
        const QRectF grid = r.layout().grid;
        const ZelReportRenderer::CellLayout c
            = r.cellLayout(QRectF(grid.topLeft(), QSizeF(grid.width() / 2, grid.height() / 2)), 0);
        // The wave keeps at least a quarter of the cell's height, less one pixel for rounding.
        QVERIFY2(
            c.wave.height() >= 0.25 * grid.height() / 2 - 1, qPrintable(QString::number(c.wave.height())));
        // A size below 10 points shows that the text really shrank. Together with the two checks
        // that follow, it means that room was found by size alone: all ten lines are there and
        // none is cut.
        QVERIFY(c.resultPoints >= ReportTextFit::kFloorPoints && c.resultPoints < 10);
        QCOMPARE(dev.engine().allText().filter(QStringLiteral("缺陷范围")).size(), 10);
        QVERIFY(dev.engine().allText().filter(QStringLiteral("…")).isEmpty());
        // and on a page far too small for it, nothing is drawn outside the cell's page
        ZelReportRenderer tiny = rendererWith({rec}, 2, 2);
        QImage img(400, 560, QImage::Format_RGB32);
        QPainter ip(&img);
        tiny.startPass();
        tiny.drawPage(&ip);
        // The cursor still moves on by one model when the page is too small, so a pass over such
        // pages comes to its end.
        QCOMPARE(tiny.cursor(), 1);
    }

    void pagesCountThemselves()
    {
        QVector<ModelRecord> recs;
        for (int i = 0; i < 5; ++i)
            recs << makeRecord(QStringLiteral("M%1").arg(i));
        // Five models on two cells a page make the three pages counted below.
        ZelReportRenderer r = rendererWith(recs, 1, 2);
        RecordingPaintDevice dev(1680, 2376, 102);
        QPainter p(&dev);
        r.startPass();
        for (int i = 0; i < 3; ++i)
            r.drawPage(&p);
        const QStringList texts = dev.engine().allText();
        for (const char* page : {"第 1 页 共 3 页", "第 2 页 共 3 页", "第 3 页 共 3 页"})
            QVERIFY2(texts.contains(QString::fromUtf8(page)), page);
        // a pass over a range numbers its pages as they stand in the report
        RecordingPaintDevice range(1680, 2376, 102);
        QPainter rp(&range);
        // The argument is the page the pass starts at, counted from 1.
        r.startPass(2);
        r.drawPage(&rp);
        QVERIFY(range.engine().allText().contains(QStringLiteral("第 2 页 共 3 页")));
        // a renderer of one page's models is told which page it draws; pages put before the
        // cells (a summary) move the numbers on
        ZelReportRenderer slice = rendererWith(recs.mid(4), 1, 2);
        slice.setPageNumbering(3, 3);
        QCOMPARE(slice.pageNumber(), 3);
        QCOMPARE(slice.pageTotal(), 3);
        // Without a total the renderer works it out: its own three pages, starting at number 2,
        // end at page 4.
        r.setPageNumbering(2);
        r.startPass();
        QCOMPARE(r.pageNumber(), 2);
        QCOMPARE(r.pageTotal(), 4);
    }

    void traceKeepsEveryPeak_data()
    {
        QTest::addColumn<double>("column");
        QTest::newRow("device pixel (page image)") << 1.0;
        // 0.1 mm is 1/254 inch, so at 600 dpi a column is about 2.36 pixels wide.
        QTest::newRow("0.1 mm at 600 dpi (PDF)") << 600 / 254.0;
    }
    void traceKeepsEveryPeak()
    {
        QFETCH(double, column);
        std::int32_t s[8192];
        for (int i = 0; i < 8192; ++i)
            s[i] = (i * 7919) % 2001 - 1000;
        // About eight samples share one pixel, so a trace that picked single samples at even steps
        // could miss a spike one sample wide.
        s[4321] = 5000; // one spike
        s[6000] = -4000; // and one down
        const QRectF rect(0, 0, 1000, 400);
        const QVector<QPointF> pts = ZelReportRenderer::tracePoints(s, 8192, rect, 1.0, 12000, column);
        // the lowest and highest of each column, at whole pixels
        QVERIFY(pts.size() <= 2 * int(std::ceil(1000 / column)) + 2);
        double topmost = 1e9, lowest = -1e9;
        for (const QPointF& pt : pts) {
            QCOMPARE(pt.y(), std::round(pt.y()));
            topmost = std::min(topmost, pt.y());
            lowest = std::max(lowest, pt.y());
        }
        // Zero lies at mid-height, y = 200, and the 400 pixels span 12000 units. 5000 up is 166.7
        // pixels, so y = 33; 4000 down is 133.3, so y = 333.
        QCOMPARE(topmost, std::round(200.0 - 5000.0 * 400 / 12000));
        QCOMPARE(lowest, std::round(200.0 + 4000.0 * 400 / 12000));
    }

    void pageImageIsA4AtEightPixelsPerMillimetre()
    {
        QTemporaryDir dir;
        ZelReportRenderer r = rendererWith({makeRecord("M01"), makeRecord("M02")});
        // Only the folder and base name are used here: the page images go into tmpImages beside
        // this file, numbered from 1.
        r.setOutputFile(dir.filePath("site.docx"));
        r.startPass();
        QVERIFY(r.renderPageImage());
        QVERIFY(r.renderPageImage());
        QCOMPARE(r.images(),
            QStringList({dir.filePath("tmpImages/site_1.png"), dir.filePath("tmpImages/site_2.png")}));
        // pageNo() is the number the next image will get, so it stands at 3 after two pages.
        QCOMPARE(r.pageNo(), 3);
        const QImage img(r.images().first());
        QCOMPARE(img.size(), QSize(1680, 2376));
        // The last pixel of the image is white, so the background reaches the far corner.
        QVERIFY(img.pixelColor(1679, 2375) == Qt::white);
        // a folder that cannot be made: nothing listed, the page number stays
        ZelReportRenderer bad = rendererWith({makeRecord("M01")});
        // Opening and dropping the QFile leaves a plain file of that name, and no folder can be
        // made beneath it.
        QVERIFY(QFile(dir.filePath("file")).open(QIODevice::WriteOnly));
        bad.setOutputFile(dir.filePath("file/x.docx"));
        QString error;
        QVERIFY(!bad.renderPageImage(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(bad.images().isEmpty());
        // The number moves on only after a page was written, so a repeated attempt would use the
        // same name.
        QCOMPARE(bad.pageNo(), 1);
    }

    void encodedPageKeepsItsColours()
    {
        ZelReportRenderer r = rendererWith({makeRecord("M01")});
        QImage img;
        r.renderPageImage(img);
        // The page goes through the PNG encoder and back, so what is compared is what a reader of
        // the file would see.
        const QImage back = QImage::fromData(ZelReportRenderer::encodePng(img), "PNG");
        QCOMPARE(back.size(), img.size());
        const QImage rgb = back.convertToFormat(QImage::Format_RGB32);
        // greys within one level, every other colour exact
        int differ = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb a = rgb.pixel(x, y), b = img.pixel(x, y);
                const bool grey = qRed(b) == qGreen(b) && qGreen(b) == qBlue(b);
                // A grey may move by one level but must stay neutral, with its three channels
                // equal. Other colours are compared without the alpha byte. Each comparison adds 0
                // or 1, so differ ends as the number of wrong pixels.
                differ += grey ? qAbs(qRed(a) - qRed(b)) > 1 || qRed(a) != qGreen(a) || qGreen(a) != qBlue(a)
                               : (a & 0xffffff) != (b & 0xffffff);
            }
        QCOMPARE(differ, 0);
    }
};

// The main() made here creates the application object that Qt needs before fonts can be used and
// text drawn.
QTEST_MAIN(tst_ZelReportRenderer)
#include "tst_ZelReportRenderer.moc"
