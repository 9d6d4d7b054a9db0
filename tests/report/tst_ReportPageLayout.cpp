// SPDX-License-Identifier: GPL-3.0-or-later
// The report pages with every text as long as its field takes, in every grid: nothing cut or
// clipped, no two texts on top of each other, the PDF's text layer whole, and the Word file's
// page images the same drawing as the PDF.
#include "LongTexts.h"
#include "RecordingPaintDevice.h"

#include "base/Fonts.h"
#include "report/ReportPdf.h"
#include "report/ZelReportRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Text = RecordingPaintEngine::Text;

// The box a drawn text covers on its device: from its ascent to its descent, its advance wide.
QRectF boxOf(const Text& t, QPaintDevice* dev)
{
    const QFontMetricsF fm(t.font, dev);
    return QRectF(
        t.pos.x(), t.pos.y() - fm.ascent(), fm.horizontalAdvance(t.text), fm.ascent() + fm.descent());
}

// A device as each output is: an A4 PDF page at 600 dpi, or a Word page image (1680 x 2376,
// drawn at 102 dpi with fonts doubled).
struct Device {
    bool image;
    int w, h, dpi;
};
const Device kPdfPage{false, 4961, 7016, 600};
const Device kImagePage{true, 1680, 2376, 102};

ZelReportRenderer rendererFor(const ReportData& data, int rows, int cols, bool image, int axisMode = 0)
{
    ZelReportRenderer r;
    ReportParams p = ReportParams::defaults();
    p.rows = rows;
    p.cols = cols;
    p.axisMode = axisMode;
    r.setParams(p);
    r.setReportData(data);
    r.setImageMode(image);
    r.startPass();
    return r;
}

QString pdfPageText(const QString& pdf, int page)
{
    QProcess p;
    // In content order: the lines of one wrapped text come one after the other.
    p.start(QStringLiteral("pdftotext"),
        {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, QStringLiteral("-")});
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

void addGrids()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("latin");
    for (bool latin : {false, true})
        for (const auto& g : {std::pair<int, int>{1, 1}, {1, 2}, {2, 1}, {2, 2}})
            QTest::addRow("%dx%d %s", g.first, g.second, latin ? "latin" : "ideographs")
                << g.first << g.second << latin;
}

} // namespace

class tst_ReportPageLayout : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    ReportData m_data[2]; // ideographs, wide Latin letters

private slots:
    void initTestCase()
    {
        installCjkFontSubstitutes();
        m_data[0] = longtexts::report(m_tmp.filePath(QStringLiteral("cjk")), false);
        m_data[1] = longtexts::report(m_tmp.filePath(QStringLiteral("latin")), true);
    }

    void longestTextsFitEveryGrid_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<bool>("latin");
        QTest::addColumn<bool>("image");
        QTest::addColumn<int>("axisMode");
        for (bool latin : {false, true})
            for (bool image : {false, true})
                for (const auto& g : {std::pair<int, int>{1, 1}, {1, 2}, {2, 1}, {2, 2}})
                    for (int axis : {0, 1})
                        QTest::addRow("%dx%d %s %s %s", g.first, g.second, latin ? "latin" : "ideographs",
                            image ? "image" : "pdf", axis ? "length" : "time")
                            << g.first << g.second << latin << image << axis;
    }
    void longestTextsFitEveryGrid()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(bool, latin);
        QFETCH(bool, image);
        QFETCH(int, axisMode);
        const ReportData& data = m_data[latin];
        ZelReportRenderer r = rendererFor(data, rows, cols, image, axisMode);
        const Device d = image ? kImagePage : kPdfPage;
        const int perPage = rows * cols;
        for (int page = 0; page < r.pageCount(); ++page) {
            RecordingPaintDevice dev(d.w, d.h, d.dpi);
            QPainter painter(&dev);
            r.drawPage(&painter);
            painter.end();
            const QVector<Text>& texts = dev.engine().texts;

            // Every text whole: no "…", every field's characters in the order drawn. The one
            // exception: a description of 239 bytes of Latin text beside ten defects, under head
            // fields and a title of wide capitals, cannot fit a 2 x 2 cell even at the floor size;
            // it is cut, and only it.
            const bool descriptionCut = latin && perPage == 4;
            QString drawn;
            for (const Text& t : texts) {
                QVERIFY2(!t.text.contains(QStringLiteral("…")) || descriptionCut, qPrintable(t.text));
                drawn += t.text;
            }
            drawn = longtexts::squeezed(drawn);
            for (QString field : longtexts::pageTexts(data, page * perPage, perPage)) {
                if (descriptionCut && field.size() > 100)
                    field = field.left(60);
                QVERIFY2(drawn.contains(longtexts::squeezed(field)), qPrintable(field));
            }
            QVERIFY(drawn.contains(
                longtexts::squeezed(ZelReportRenderer::pageNumberText(page + 1, r.pageCount()))));
            QCOMPARE(dev.engine().allText().filter(QStringLiteral("缺陷范围")).size(),
                10 * std::min(perPage, data.count() - page * perPage));

            // Each text inside the clip it was drawn under (so none is cut off) and on the page
            // within its margins; no two of them overlapping, nor closer than 0.3 mm side by side.
            const double gap = 0.15 * r.layout().pxPerMm;
            const QRectF content = r.layout().content.adjusted(-1, -1, 1, 1);
            QVector<QRectF> boxes;
            QStringList names;
            for (const Text& t : texts) {
                if (t.text.trimmed().isEmpty())
                    continue;
                const QRectF box = boxOf(t, &dev);
                QVERIFY2(content.contains(box), qPrintable(t.text));
                if (!t.clip.isNull())
                    QVERIFY2(t.clip.adjusted(-1, -1, 1, 1).contains(box), qPrintable(t.text));
                // Qt draws a line of mixed scripts in runs: a run that goes on where the last one
                // ended is the same text.
                if (!boxes.isEmpty() && qAbs(boxes.last().right() - gap - box.left()) < 1
                    && qAbs(boxes.last().bottom() - box.bottom()) < 1) {
                    boxes.last().setRight(box.right() + gap);
                    names.last() += t.text;
                    continue;
                }
                boxes << box.adjusted(-gap, 0, gap, 0);
                names << t.text;
            }
            for (int i = 0; i < boxes.size(); ++i)
                for (int j = i + 1; j < boxes.size(); ++j)
                    QVERIFY2(!boxes[i].intersects(boxes[j]),
                        qPrintable(QStringLiteral("“%1” and “%2”").arg(names[i], names[j])));

            // The wave keeps at least a quarter of its cell beside ten defects and the longest
            // description.
            const QRectF grid = r.layout().grid;
            const QRectF cell(grid.topLeft(), QSizeF(grid.width() / cols, grid.height() / rows));
            const auto c = r.rowLayout(cell, {page * perPage});
            QVERIFY2(
                c.wave.height() >= 0.25 * cell.height() - 1, qPrintable(QString::number(c.wave.height())));
        }
    }

    void pdfTextLayerIsWhole_data() { addGrids(); }
    void pdfTextLayerIsWhole()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed (scripts/setup installs it)");
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(bool, latin);
        const ReportData& data = m_data[latin];
        ZelReportRenderer r = rendererFor(data, rows, cols, false);
        const QString pdf = m_tmp.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        QString error;
        QVERIFY2(ReportPdf::write(r, pdf, &error), qPrintable(error));
        const int perPage = rows * cols;
        const bool descriptionCut = latin && perPage == 4; // as above
        for (int page = 1; page <= r.pageCount(); ++page) {
            const QString text = pdfPageText(pdf, page);
            QVERIFY(!text.contains(QStringLiteral("…")) || descriptionCut);
            const QString flat = longtexts::squeezed(text);
            for (QString field : longtexts::pageTexts(data, (page - 1) * perPage, perPage)) {
                if (descriptionCut && field.size() > 100)
                    field = field.left(60);
                QVERIFY2(
                    flat.contains(longtexts::squeezed(field)), qPrintable(field + QLatin1Char('\n') + text));
            }
            QVERIFY(text.contains(ZelReportRenderer::pageNumberText(page, r.pageCount())));
        }
    }

    void wordPagesAreThePdfsDrawing_data() { addGrids(); }
    void wordPagesAreThePdfsDrawing()
    {
        // The same texts, broken into the same lines at the same places of the sheet (to within
        // the half millimetre that two resolutions' font hinting may move a line).
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(bool, latin);
        ZelReportRenderer pdf = rendererFor(m_data[latin], rows, cols, false);
        ZelReportRenderer word = rendererFor(m_data[latin], rows, cols, true);
        RecordingPaintDevice pdfPage(kPdfPage.w, kPdfPage.h, kPdfPage.dpi);
        RecordingPaintDevice wordPage(kImagePage.w, kImagePage.h, kImagePage.dpi);
        QPainter a(&pdfPage), b(&wordPage);
        pdf.drawPage(&a);
        word.drawPage(&b);
        QCOMPARE(pdfPage.engine().allText(), wordPage.engine().allText());
        // Where each line starts (Qt draws a line of mixed scripts in runs; a run placed after
        // the one before depends on the device's glyph advances, the line's start on the layout).
        const QVector<Text>& ta = pdfPage.engine().texts;
        const QVector<Text>& tb = wordPage.engine().texts;
        for (int i = 0; i < ta.size(); ++i) {
            if (i > 0 && qAbs(ta[i].pos.y() - ta[i - 1].pos.y()) < 1 && ta[i].pos.x() > ta[i - 1].pos.x())
                continue;
            const QPointF pa = ta[i].pos / pdf.layout().pxPerMm, pb = tb[i].pos / word.layout().pxPerMm;
            QVERIFY2((pa - pb).manhattanLength() < 0.5,
                qPrintable(
                    QStringLiteral("%1: %2 mm apart").arg(ta[i].text).arg((pa - pb).manhattanLength())));
        }
    }
};

QTEST_MAIN(tst_ReportPageLayout)
#include "tst_ReportPageLayout.moc"
