// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "report/ReportParams.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QImage;
class QPainter;
struct ReportData;
struct SiteSummary;

// The report pages: a head block (report number and project table), a grid of one, two or four
// test point cells (title, wave with its axis, bolt drawing, defect list, result description) and
// a footer band with the testing organisation and the people responsible. It paints with QPainter
// on whatever device it is given (a printer, a PDF writer, an image), in that device's pixels;
// font sizes are points, so the look follows the device's resolution.
//
// Two modes: printer mode (4-pixel frames, the set font sizes) and image mode for the page images
// of the Word export (2-pixel frames, every font twice its size on the 1680 x 2376 image).
//
// The object is a value: a rendering pass works on its own copy of the report data and state, so
// a preview, a print and an export job never share a cursor. Waves are shared read-only.
class ZelReportRenderer {
public:
    static constexpr int kImageWidth = 1680; // A4 at 8 pixels per millimetre
    static constexpr int kImageHeight = 2376;

    // Layout of the last page drawn, in device pixels.
    struct PageLayout {
        double dMarginLeft = 0, dMarginTop = 0, dMarginRight = 0, dMarginBottom = 0;
        QSizeF sizeContent;
        float fHeadH = 0; // report number line
        float fProjectH = 0; // project table, three rows of u
        float fFooterH = 0; // two footer rows, subtracted from the grid
        float fFooterRowH = 0; // the footer band
        float fGridH = 0; // test point grid
        float fSpacing = 20;
        float fScaleX = 1.0f, fScaleY = 1.0f;
        double u() const { return fProjectH / 3.0; }
    };

    ZelReportRenderer();

    void setParams(const ReportParams& params);
    const ReportParams& params() const { return m_params; }

    // The report data: records and waves in the same order (a null wave: drawn without wave and
    // axis). setModelList comes first, since the minimum table uses each model's stretch.
    void setModelList(const QVector<ModelRecord>& models);
    void setWaveList(const QVector<SharedWaveBlock>& waves);
    // Both lists and the project block of data, in that order.
    void setReportData(const ReportData& data);
    int modelCount() const { return m_listModels.size(); }
    // Smallest shown sample of each model, 32-bit, one entry per model (no limit of 100).
    const QVector<qint32>& minAmps() const { return m_minAmps; }

    void setImageMode(bool image);
    bool imageMode() const { return m_bImageMode; }
    int penWidth() const { return m_nPenWidth; }

    // Pages of a report: ceil(models / (rows * cols)), 0 without models.
    static int pageCount(int models, int rows, int cols);
    // With the summary page (when one is set) before the model pages.
    int pageCount() const;

    // The optional first page "检测结果汇总" (SiteSummaryPage.h), there when the parameters ask
    // for it (summaryPage) and a summary is set: drawn by the first drawPage of a pass that starts
    // at the first page, and counted in pageCount().
    void setSummary(std::shared_ptr<const SiteSummary> summary);
    bool hasSummaryPage() const { return m_pSummary && m_params.summaryPage; }

    // A pass starts at the first model (or at firstModel, for a page range); every cell drawn
    // advances the cursor. It starts with the summary page when there is one and firstModel is 0.
    void startPass(int firstModel = 0)
    {
        m_nCursor = firstModel;
        m_bSummaryNext = hasSummaryPage() && firstModel == 0;
    }
    // A pass that starts at page (1-based, the summary page counted).
    void startPassAtPage(int page);
    int cursor() const { return m_nCursor; }

    // The next page: computePageLayout, drawHeadBlock, drawTestPointGrid (or the summary in its
    // place), drawFooterBand.
    void drawPage(QPainter* painter);
    // The summary in the place of the grid.
    void drawSummary(QPainter* painter);

    // Page images: "<folder of fileName>/tmpImages/<base name>_<page>.png".
    void setOutputFile(const QString& fileName);
    QString imageFolder() const;
    void setPageNo(int pageNo) { m_nPageNo = pageNo; }
    int pageNo() const { return m_nPageNo; }
    const QStringList& images() const { return m_listImages; }
    void clearImages() { m_listImages.clear(); }
    // Draws the next page into a new 1680 x 2376 image (white first).
    void renderPageImage(QImage& image);
    // Draws the next page and saves it as PNG; on success lists the file and advances the page
    // number. False (nothing listed) when the folder or the file cannot be written.
    bool renderPageImage(QString* error = nullptr);
    // The PNG bytes of a page image: palette of the colours used, zlib level measured in bench/.
    static QByteArray encodePng(const QImage& image);

    // Layout and routines, public so that a test can check one part of a page.
    const PageLayout& layout() const { return m_layout; }
    void computePageLayout(QPainter* painter);
    void drawHeadBlock(QPainter* painter);
    void drawTestPointGrid(QPainter* painter);
    void drawFooterBand(QPainter* painter);
    // Cell parts of model k, each clipped to its rectangle.
    void drawCellTitle(QPainter* painter, const QRectF& rect, int k);
    void drawWave(QPainter* painter, const QRectF& rect, int k);
    void drawWaveAxis(QPainter* painter, const QRectF& rect, int k);
    void drawBoltSketch(QPainter* painter, const QRectF& rect, int k);
    void drawDefectList(QPainter* painter, const QRectF& rect, int k);
    void drawConclusion(QPainter* painter, const QRectF& rect, int k);
    // One whole cell (the parts above, stacked).
    void drawCell(QPainter* painter, const QRectF& cell, int k);

    // Print font `key` for this mode: its family (Windows faces mapped to the print face), its
    // size doubled in image mode, plus extraPoints. A size of 0 or less keeps Qt's default size.
    QFont reportFont(int key, int extraPoints = 0) const;

    // Samples the report shows of model k: nSampleNum / dStretch, clamped to 1..8192.
    int shownCount(int k) const;
    // Depth in metres of sample position s of a record, from the head mark through the free
    // segment at V1 and beyond the free end at V2. Not finite for a sampling rate of 0.
    static double depthMetres(const ModelRecord& rec, int s);
    // Defect count the drawing reads: nFlawNum limited to 0..10.
    static int flawCount(const ModelRecord& rec);
    // The trace of n samples in (left, top, w, h), reduced to the first, lowest, highest and last
    // point of every device-pixel column so that no peak is lost and a PDF stays small.
    static QVector<QPointF> tracePoints(
        const std::int32_t* s, int n, const QRectF& rect, double g, int range);

private:
    ReportParams m_params;
    QVector<ModelRecord> m_listModels;
    QVector<SharedWaveBlock> m_listWaves;
    QVector<qint32> m_minAmps;

    int m_nCursor = 0;
    std::shared_ptr<const SiteSummary> m_pSummary;
    bool m_bSummaryNext = false;
    int m_nPageNo = 1;
    bool m_bImageMode = true;
    int m_nPenWidth = 2;
    bool m_bPrintProject = true;
    QString m_strOutDir;
    QString m_strBaseName;
    QStringList m_listImages;
    PageLayout m_layout;

    const std::int32_t* samples(int k) const;
};
