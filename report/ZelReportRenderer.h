// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "report/ReportParams.h"
#include "report/ReportTextFit.h"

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
// test point cells (title, wave with its axis, bolt drawing, defect list, result description), a
// footer band with the testing organisation and the people responsible, and the page number
// ("第 x 页 共 y 页"). It paints with QPainter on whatever device it is given (a printer, a PDF
// writer, an image).
//
// The page is laid out in millimetres from the paper's edges: the same layout on a 600 dpi PDF, a
// printer of any resolution, the print preview and the Word export's page images (which draw at
// half their resolution with every font doubled, so that a font's point size is its size on the
// A4 sheet). Texts are fitted by ReportTextFit, measured on one reference whatever the device, so
// that every output breaks the same lines: a text wraps to more lines and its box grows, shrinks
// only down to a legible floor, and is cut with "…" only when even that cannot fit.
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
    // Page images draw at half this: 102 dpi (what Qt makes of 4000 dots per metre) with fonts
    // doubled is the page's 8 pixels per millimetre.
    static constexpr int kImageDotsPerMetre = 4000;

    // Margins from the paper's edges, in millimetres.
    static constexpr double kMarginLeftMm = 18, kMarginRightMm = 18, kMarginTopMm = 18, kMarginBottomMm = 12;
    // Space between a text and its frame.
    static constexpr double kPadXMm = 1.0, kPadYMm = 0.6;

    // One fitted text and the box it is drawn in (device pixels).
    struct TextBox {
        QRectF rect;
        ReportTextFit::Fit fit;
        Qt::Alignment align = Qt::AlignLeft;
        bool frame = false;
    };

    // Layout of the last page drawn, in device pixels.
    struct PageLayout {
        double pxPerMm = 1.0;
        QRectF paper; // the sheet, in the painter's coordinates
        QRectF content; // inside the margins
        QRectF head; // the report number line
        QRectF project; // the project table (empty when it is not printed)
        QRectF grid; // the test point cells
        QRectF footer; // the footer band
        QRectF pageNumber;
        double u = 0; // one row of the project font: the unit of the cells' parts
        QVector<TextBox> headTexts; // report number and project table
        QVector<TextBox> footerTexts;
    };

    // Where the parts of one cell go (device pixels) and the size of its result texts.
    struct CellLayout {
        QRectF title, wave, axis, bolt, defects, conclusion;
        double titleFirstRow = 0; // height of the title's test number row
        double resultPoints = 0; // of the defect lines and the description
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

    // Page numbers: this renderer's first page (the summary page when it has one, else the page
    // holding model 0 of its list) is page `first` of `total` (0: first - 1 + pageCount(), its
    // pages after first - 1 pages of others). A renderer given one page's models says which page
    // that is.
    void setPageNumbering(int first, int total = 0);
    int pageNumber() const; // of the next page drawn
    int pageTotal() const;
    static QString pageNumberText(int page, int total); // "第 1 页 共 4 页"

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
    // place), drawFooterBand, drawPageNumber.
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
    // Draws the next page into a 1680 x 2376 image (white first); an image of that size is drawn
    // over rather than made anew.
    void renderPageImage(QImage& image);
    // Draws the next page and saves it as PNG; on success lists the file and advances the page
    // number. False (nothing listed) when the folder or the file cannot be written. The file is
    // written whole or not at all, replacing what had its name (a link itself, never the file
    // it points to); an image folder that is a link is refused.
    bool renderPageImage(QString* error = nullptr);
    // The PNG bytes of a page image (PagePng.h).
    static QByteArray encodePng(const QImage& image);
    // The image folder made where it is missing; false with *error when it cannot be, or when
    // it is a symbolic link.
    static bool makeImageFolder(const QString& folder, QString* error);

    // Layout and routines, public so that a test can check one part of a page.
    const PageLayout& layout() const { return m_layout; }
    void computePageLayout(QPainter* painter);
    void drawHeadBlock(QPainter* painter);
    void drawTestPointGrid(QPainter* painter);
    void drawFooterBand(QPainter* painter);
    // "第 page 页 共 pageTotal() 页" under the footer band.
    void drawPageNumber(QPainter* painter, int page);
    // The parts of model k's cell in `cell` (after computePageLayout).
    CellLayout cellLayout(const QRectF& cell, int k) const;
    // The parts shared by the cells of one row of the grid (models ks, the first one in `cell`):
    // each as high as the cell that needs most, so that the rows of the grid line up.
    CellLayout rowLayout(const QRectF& cell, const QVector<int>& ks) const;
    // Cell parts of model k, each clipped to its rectangle.
    // firstRow: where the test number row ends (0: the rows share the rectangle).
    void drawCellTitle(QPainter* painter, const QRectF& rect, int k, double firstRow = 0);
    void drawWave(QPainter* painter, const QRectF& rect, int k);
    void drawWaveAxis(QPainter* painter, const QRectF& rect, int k);
    void drawBoltSketch(QPainter* painter, const QRectF& rect, int k);
    // The defect lines and the description at their font's size, or at most maxPoints; smaller
    // where they do not fit otherwise, down to the floor.
    void drawDefectList(QPainter* painter, const QRectF& rect, int k, double maxPoints = 0);
    void drawConclusion(QPainter* painter, const QRectF& rect, int k, double maxPoints = 0);
    // One whole cell (the parts above, stacked).
    void drawCell(QPainter* painter, const QRectF& cell, int k);
    void drawCell(QPainter* painter, const CellLayout& layout, int k);

    // Print font `key` for this mode: its family (Windows faces mapped to the print face), its
    // size doubled in image mode, plus extraPoints. A size of 0 or less keeps Qt's default size.
    QFont reportFont(int key, int extraPoints = 0) const;
    // The same at its size on paper (never doubled): what the layout measures.
    QFont paperFont(int key, int extraPoints = 0) const;
    // A font of the layout as this mode draws it (doubled in image mode).
    QFont deviceFont(const QFont& paper) const;

    // Samples the report shows of model k: nSampleNum / dStretch, clamped to 1..8192.
    int shownCount(int k) const;
    // Depth in metres of sample position s of a record on the bolt's length scale (LengthScale:
    // the axis and the printed lengths use the same). Not finite for a sampling rate of 0.
    static double depthMetres(const ModelRecord& rec, int s);
    // Defect count the drawing reads: nFlawNum limited to 0..10.
    static int flawCount(const ModelRecord& rec);
    // The trace of n samples in (left, top, w, h), reduced to what a line can show: the lowest and
    // the highest sample of every column `column` device pixels wide, in their order, at whole
    // device pixels, the points between two others on one row left out. No peak is lost, and a
    // PDF of a long wave stays small.
    static QVector<QPointF> tracePoints(
        const std::int32_t* s, int n, const QRectF& rect, double g, int range, double column = 1.0);

private:
    ReportParams m_params;
    QVector<ModelRecord> m_listModels;
    QVector<SharedWaveBlock> m_listWaves;
    QVector<qint32> m_minAmps;

    int m_nCursor = 0;
    std::shared_ptr<const SiteSummary> m_pSummary;
    bool m_bSummaryNext = false;
    int m_nPageNo = 1;
    int m_nFirstPageNumber = 1;
    int m_nPageTotal = 0;
    bool m_bImageMode = true;
    int m_nPenWidth = 2;
    bool m_bPrintProject = true;
    QString m_strOutDir;
    QString m_strBaseName;
    QStringList m_listImages;
    PageLayout m_layout;
    bool m_bLayoutValid = false; // m_layout's head block and footer are those of these parameters

    const std::int32_t* samples(int k) const;
    double mm(double millimetres) const { return millimetres * m_layout.pxPerMm; }
    void drawTexts(QPainter* painter, const QVector<TextBox>& boxes) const;
    void drawFitted(
        QPainter* painter, const QRectF& rect, const ReportTextFit::Fit& fit, Qt::Alignment align) const;
    void layoutHeadBlock();
    void layoutFooterBand();
    // The defect lines of a record fitted to widthMm at pt points; their height in millimetres.
    QVector<ReportTextFit::Fit> defectFits(const ModelRecord& rec, double widthMm, double pt) const;
    static double blockHeightMm(const QVector<ReportTextFit::Fit>& fits);
    QString defectText(const ModelRecord& rec, int i) const;
    struct TitleFits {
        double labelW = 0; // px
        ReportTextFit::Fit fits[4]; // label and value of the test number, then of the position
        double rowH[2] = {0, 0}; // px
    };
    TitleFits titleFits(double widthPx, int k) const;
    // The fill of drawWave under (or over) the trace points, to the base line yb.
    void drawWaveFill(
        QPainter* painter, const QVector<QPointF>& pts, const QRectF& rect, double mid, double yb, int fill);
};
