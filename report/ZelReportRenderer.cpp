// SPDX-License-Identifier: GPL-3.0-or-later
// The page of the report: layout, head block, grid, footer band, page images. The cell parts are
// in ZelReportRendererCell.cpp.
#include "report/ZelReportRenderer.h"

#include "datafiles/SafeFile.h"
#include "evaluation/LengthScale.h"
#include "project/ProjectIo.h"
#include "report/OfficeFile.h"
#include "report/PagePng.h"
#include "report/ReportData.h"
#include "report/SiteSummaryPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Paints the report page by page on whatever device the painter is open on, paper or image.
// Models, waves, parameters and summary are set first; each drawPage() then lays out the sheet and
// draws the head, the summary or the next cells, the footer and the page number. m_nCursor and
// m_bSummaryNext carry the pass from one page to the next. Text is fitted in millimetres with
// paper fonts and scaled to the device when drawn, and renderPageImage() sends the same page to a
// PNG.
ZelReportRenderer::ZelReportRenderer()
    : m_params(ReportParams::defaults())
{
}

// Rows and columns are held to 1..2, which keeps the grid's divisions away from zero. Whether a
// summary page comes first is decided again only while the cursor is at 0, so a change in mid-pass
// cannot slip one in between the cells.
void ZelReportRenderer::setParams(const ReportParams& params)
{
    m_params = params;
    m_params.rows = std::clamp(m_params.rows, 1, 2);
    m_params.cols = std::clamp(m_params.cols, 1, 2);
    m_bLayoutValid = false;
    if (m_nCursor == 0)
        m_bSummaryNext = hasSummaryPage();
}

void ZelReportRenderer::setModelList(const QVector<ModelRecord>& models)
{
    m_listModels = models;
}

// Call it after setModelList(): the number of samples searched for each minimum comes from the
// model of the same index. An entry without samples or without a model keeps 0. The pass starts
// over.
void ZelReportRenderer::setWaveList(const QVector<SharedWaveBlock>& waves)
{
    m_listWaves = waves;
    m_nCursor = 0;
    // One entry per model, 32 bits: amplified models exceed 16 bits, and a report may hold more
    // than 100 models.
    m_minAmps.fill(0, m_listWaves.size());
    for (int k = 0; k < m_listWaves.size(); ++k) {
        const std::int32_t* s = samples(k);
        if (!s || k >= m_listModels.size())
            continue;
        // At least 1, so the range is never empty and the result of min_element can be
        // dereferenced.
        const int n = shownCount(k);
        m_minAmps[k] = *std::min_element(s, s + n);
    }
    m_nCursor = 0;
    m_bSummaryNext = hasSummaryPage();
}

// The models go in before the waves, which need them. The block is written past setParams(), so
// the layout has to be dropped here. The summary comes last, when setWaveList() has put the cursor
// back to 0, and so gets the first page.
void ZelReportRenderer::setReportData(const ReportData& data)
{
    setModelList(data.records);
    setWaveList(data.waves);
    m_params.block = data.block;
    m_bLayoutValid = false;
    setSummary(data.summary);
}

// The pen is halved along with the resolution, and a layout made for the other mode no longer
// fits.
void ZelReportRenderer::setImageMode(bool image)
{
    m_bImageMode = image;
    m_nPenWidth = image ? 2 : 4;
    m_bLayoutValid = false;
}

// Rounds up, so a part-filled page counts: 5 models at 2 by 2 give (5 + 3) / 4 = 2 pages. No
// models give 0.
int ZelReportRenderer::pageCount(int models, int rows, int cols)
{
    const int k = std::max(1, rows * cols);
    return models <= 0 ? 0 : (models + k - 1) / k;
}

int ZelReportRenderer::pageCount() const
{
    return (hasSummaryPage() ? 1 : 0) + pageCount(modelCount(), m_params.rows, m_params.cols);
}

// Once cells have been drawn, a summary set now does not become the next page of the running pass.
void ZelReportRenderer::setSummary(std::shared_ptr<const SiteSummary> summary)
{
    m_pSummary = std::move(summary);
    m_bSummaryNext = hasSummaryPage() && m_nCursor == 0;
}

// Pages count from 1 and the summary, if there is one, is page 1. With it and four cells a page,
// page 3 starts at model index (3 - 1 - 1) * 4 = 4. A page below 1 is taken as the first. The flag
// is set after startPass() so that this value is the one that holds.
void ZelReportRenderer::startPassAtPage(int page)
{
    const int summaryPages = hasSummaryPage() ? 1 : 0;
    startPass(std::max(0, page - 1 - summaryPages) * m_params.cellsPerPage());
    m_bSummaryNext = summaryPages > 0 && page <= 1;
}

// Null for an index outside the list and for an entry without a block; callers test for it.
const std::int32_t* ZelReportRenderer::samples(int k) const
{
    if (k < 0 || k >= m_listWaves.size() || !m_listWaves.at(k))
        return nullptr;
    return m_listWaves.at(k)->values;
}

// The samples divided by the stretch, fraction dropped: 100 at 1.5 give 66, if kMaxSamples allows.
// k must be a valid model index.
int ZelReportRenderer::shownCount(int k) const
{
    const ModelRecord& r = m_listModels.at(k);
    double stretch = r.dStretch;
    // Written as a negated comparison so that NaN is caught too, along with zero and negative
    // values.
    if (!(stretch > 0.0) || !std::isfinite(stretch))
        stretch = 1.0;
    // A negative count turns into a huge one here and ends at kMaxSamples. Clamping while still a
    // double keeps the conversion to int in range.
    const double n = std::trunc(double(std::uint32_t(r.nSampleNum)) / stretch);
    return int(std::clamp(n, 1.0, double(kMaxSamples)));
}

int ZelReportRenderer::flawCount(const ModelRecord& rec)
{
    return std::clamp(int(rec.nFlawNum), 0, kMaxFlaws);
}

double ZelReportRenderer::depthMetres(const ModelRecord& rec, int s)
{
    return LengthScale::Scale(rec).metresAt(s);
}

// The font at its size on paper, the one used for measuring. A key without an entry gets the
// fallback family at 10 points. With a stored size of 0 or less the size is left to QFont and
// extraPoints has no effect.
QFont ZelReportRenderer::paperFont(int key, int extraPoints) const
{
    const auto entry
        = m_params.fonts.value(qint16(key), qMakePair(QString::fromUtf8("微软雅黑"), qint16(10)));
    QFont font(ReportParams::printFamily(entry.first));
    // Grey edges only: coloured sub-pixel fringes would fill a page image's palette.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    if (entry.second > 0)
        font.setPointSize(entry.second + extraPoints);
    return font;
}

// For drawing only: a 10 point paper font becomes 20 points on a page image. Measuring with it
// would double the fitted sizes.
QFont ZelReportRenderer::deviceFont(const QFont& paper) const
{
    return m_bImageMode ? ReportTextFit::withPoints(paper, 2 * ReportTextFit::points(paper)) : paper;
}

// Qt reports a point size of -1 for a font sized in pixels; there is nothing to double then.
QFont ZelReportRenderer::reportFont(int key, int extraPoints) const
{
    const QFont paper = paperFont(key, extraPoints);
    return paper.pointSizeF() > 0 ? deviceFont(paper) : paper;
}

// For a report whose pages are numbered as part of a longer run. A total of 0 or less means
// pageTotal() works it out.
void ZelReportRenderer::setPageNumbering(int first, int total)
{
    m_nFirstPageNumber = std::max(1, first);
    m_nPageTotal = std::max(0, total);
}

// The number of the page about to be drawn, so ask before the cells move the cursor. With first
// number 1, a summary and four cells a page, cursor 8 gives 1 + 1 + 2 = 4.
int ZelReportRenderer::pageNumber() const
{
    if (m_bSummaryNext)
        return m_nFirstPageNumber;
    return m_nFirstPageNumber + (hasSummaryPage() ? 1 : 0) + m_nCursor / std::max(1, m_params.cellsPerPage());
}

// Without a set total, the number of the last page: first number 5 and 3 pages give 5 - 1 + 3 = 7.
int ZelReportRenderer::pageTotal() const
{
    return m_nPageTotal > 0 ? m_nPageTotal : m_nFirstPageNumber - 1 + pageCount();
}

QString ZelReportRenderer::pageNumberText(int page, int total)
{
    return QCoreApplication::translate("ZelReportRenderer", "第 %1 页 共 %2 页").arg(page).arg(total);
}

// Works inwards from both ends of the sheet: the head block is stacked from the top, the page
// number and footer from the bottom, and the grid gets what is left. The painter must already be
// open on its device, which supplies the scale.
void ZelReportRenderer::computePageLayout(QPainter* painter)
{
    PageLayout& l = m_layout;
    QPaintDevice* dev = painter->device();
    const QRectF window(painter->window());
    // The geometry of the page before, compared further down to see whether the boxes already in l
    // can stay.
    const PageLayout before = l;
    // Image mode draws at half the image's resolution with doubled fonts.
    l.pxPerMm = (m_bImageMode ? 2.0 : 1.0) * dev->logicalDpiY() / 25.4;
    l.paper = window;
    // A page image is the sheet at 8 pixels per millimetre: the same millimetres as on paper,
    // even where the image's resolution is not exactly half of that.
    if (m_bImageMode)
        l.paper.setSize(window.size() * (kImageWidth > 0 ? l.pxPerMm * 210.0 / kImageWidth : 1.0));
    // A printer or PDF writer paints inside its printable area: the sheet starts before it.
    if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(dev); paged && !m_bImageMode) {
        const QPageLayout page = paged->pageLayout();
        const int dpi = dev->logicalDpiX();
        // If the printable area starts 100 pixels in from the left and top, the sheet's corner
        // lies at (-100, -100), so the margins count from the paper's edge.
        l.paper = QRectF(page.fullRectPixels(dpi)).translated(-page.paintRectPixels(dpi).topLeft());
    }
    l.content
        = l.paper.adjusted(mm(kMarginLeftMm), mm(kMarginTopMm), -mm(kMarginRightMm), -mm(kMarginBottomMm));
    // A printer whose margins are wider than ours cannot print there.
    l.content = l.content.intersected(window);
    // The head block and footer are the same on every page of a pass: laid out once.
    if (m_bLayoutValid && before.pxPerMm == l.pxPerMm && before.paper == l.paper
        && before.content == l.content)
        return;
    m_bLayoutValid = true;
    // The height of one line with its padding, the least a table or footer row gets.
    l.u = mm(ReportTextFit::lineSpacingMm(paperFont(ReportParams::ProjectFont)) + 2 * kPadYMm);

    layoutHeadBlock();
    layoutFooterBand();
    const QFont numberFont = paperFont(ReportParams::ProjectFont);
    const double numberH = mm(ReportTextFit::lineSpacingMm(numberFont) + 2 * kPadYMm);
    l.pageNumber = QRectF(l.content.left(), l.content.bottom() - numberH, l.content.width(), numberH);
    // The footer was laid out from y = 0 because its height had to be known first; it and its
    // boxes now move down together to sit on the page number.
    l.footer.moveBottom(l.pageNumber.top());
    for (TextBox& t : l.footerTexts)
        t.rect.translate(0, l.footer.top());
    // A head and footer too tall for the sheet leave a grid of height 0, not a negative one.
    const double gridTop = m_bPrintProject ? l.project.bottom() : l.head.bottom();
    l.grid = QRectF(l.content.left(), gridTop, l.content.width(), std::max(0.0, l.footer.top() - gridTop));
}

// Every text is fitted in millimetres first and the heights are turned into pixels afterwards.
// Without the project table, l.project stays an empty strip under the head line.
void ZelReportRenderer::layoutHeadBlock()
{
    using ReportTextFit::fitLines;
    PageLayout& l = m_layout;
    const ProjectInfoBlock& b = m_params.block;
    l.headTexts.clear();
    const double widthMm = l.content.width() / l.pxPerMm;

    QString number = b.text(ProjectInfoBlock::ReportNo);
    if (number.isEmpty())
        number = QString(12, QLatin1Char(' '));
    TextBox head;
    head.fit = fitLines(paperFont(ReportParams::ProjectFont, 2), QStringLiteral("报告编号：") + number,
        widthMm - 2 * kPadXMm, 2);
    head.align = Qt::AlignRight;
    const double headH = mm(head.fit.heightMm() + 2 * kPadYMm);
    l.head = QRectF(l.content.left(), l.content.top(), l.content.width(), headH);
    head.rect = l.head;
    l.headTexts.append(head);
    l.project = QRectF(l.content.left(), l.head.bottom(), l.content.width(), 0);
    if (!m_bPrintProject)
        return;

    // Six columns of w: labels 2w/3 wide, the values in between.
    const QFont font = paperFont(ReportParams::ProjectFont);
    // On a content 180 mm wide, w is 30 mm and a label 20 mm.
    const double w = l.content.width() / 6.0;
    struct Cell {
        int row;
        double x, width;
        const char* label;
        int slot; // -1: a label cell
    };
    using S = ProjectInfoBlock;
    // The widths of each row add up to 6w, as in row 0: 2/3 + 10/3 + 2/3 + 4/3 = 6. Widening one
    // cell means narrowing another and moving the x of those between.
    const Cell cells[] = {
        {0, 0, 2 * w / 3, "工程名称", -1},
        {0, 2 * w / 3, 10 * w / 3, nullptr, S::ProjectName},
        {0, 4 * w, 2 * w / 3, "检测依据", -1},
        {0, 14 * w / 3, 4 * w / 3, nullptr, S::Standard},
        {1, 0, 2 * w / 3, "项目名称", -1},
        {1, 2 * w / 3, 4 * w / 3, nullptr, S::ItemName},
        {1, 2 * w, 2 * w / 3, "单元名称", -1},
        {1, 8 * w / 3, 4 * w / 3, nullptr, S::UnitName},
        {1, 4 * w, 2 * w / 3, "仪器型号", -1},
        {1, 14 * w / 3, 4 * w / 3, nullptr, S::Instrument},
        {2, 0, 2 * w / 3, "施工单位", -1},
        {2, 2 * w / 3, 4 * w / 3, nullptr, S::Constructor},
        {2, 2 * w, 2 * w / 3, "监理单位", -1},
        {2, 8 * w / 3, 10 * w / 3, nullptr, S::Supervisor},
    };
    double rowH[3] = {l.u, l.u, l.u};
    // The report number's box comes before the table, so cells[i] belongs to headTexts[first + i].
    const int first = l.headTexts.size();
    for (const Cell& c : cells) {
        TextBox t;
        t.frame = true;
        const double inner = c.width / l.pxPerMm - 2 * kPadXMm;
        if (c.slot < 0) {
            t.fit = fitLines(font, QCoreApplication::translate("ZelReportRenderer", c.label), inner, 2);
            t.align = Qt::AlignHCenter;
        } else {
            t.fit = fitLines(font, b.text(S::Slot(c.slot)), inner, 3);
        }
        rowH[c.row] = std::max(rowH[c.row], mm(t.fit.heightMm() + 2 * kPadYMm));
        t.rect = QRectF(l.content.left() + c.x, 0, c.width, 0);
        l.headTexts.append(t);
    }
    // Tops can be set only now: a row is as high as its tallest cell, known once all of them are
    // fitted.
    const double rowTop[3]
        = {l.head.bottom(), l.head.bottom() + rowH[0], l.head.bottom() + rowH[0] + rowH[1]};
    for (int i = 0; i < int(std::size(cells)); ++i) {
        QRectF& r = l.headTexts[first + i].rect;
        // setTop() keeps the bottom edge and so changes the height; setHeight() has to come
        // second.
        r.setTop(rowTop[cells[i].row]);
        r.setHeight(rowH[cells[i].row]);
    }
    l.project.setHeight(rowH[0] + rowH[1] + rowH[2]);
}

// Builds the band both ways and keeps the lower one, with its top at y = 0 until
// computePageLayout() places it.
void ZelReportRenderer::layoutFooterBand()
{
    PageLayout& l = m_layout;
    const ProjectInfoBlock& b = m_params.block;
    const QFont font = paperFont(ReportParams::ProjectFont);
    using S = ProjectInfoBlock;
    const struct {
        const char* label;
        S::Slot slot;
    } pairs[] = {
        {"检测单位:", S::TestingOrg}, {"检测:", S::Tester}, {"解释:", S::Interpreter}, {"校核:", S::Checker}};
    // One row of label and name pairs from y: labels as wide as their text, the names sharing
    // the rest, each as wide as it needs where they all fit in one line, else the long ones wrap
    // in equal shares. Its height.
    auto row = [&](int from, int to, double y, QVector<TextBox>& out) {
        double labelsMm = 0;
        QVector<double> labelW, wanted;
        QStringList labels, values;
        for (int i = from; i < to; ++i) {
            labels << QCoreApplication::translate("ZelReportRenderer", pairs[i].label);
            values << b.text(pairs[i].slot);
            // The padding is part of the width here and is taken off again when the text is
            // fitted.
            labelW << ReportTextFit::widthMm(font, labels.last()) + 2 * kPadXMm;
            labelsMm += labelW.last();
            wanted << ReportTextFit::widthMm(font, values.last()) + 2 * kPadXMm;
        }
        const QVector<double> valueW
            = ReportTextFit::shareWidth(wanted, l.content.width() / l.pxPerMm - labelsMm);
        // out may already hold an earlier row, whose boxes must keep their own height.
        const int first = out.size();
        double x = l.content.left(), height = l.u;
        for (int i = 0; i < labels.size(); ++i) {
            TextBox label;
            label.fit = ReportTextFit::fitLines(font, labels[i], labelW[i] - 2 * kPadXMm, 1);
            label.align = Qt::AlignHCenter;
            label.rect = QRectF(x, y, mm(labelW[i]), 0);
            x += label.rect.width();
            TextBox value;
            value.fit = ReportTextFit::fitLines(font, values[i], valueW[i] - 2 * kPadXMm, 3);
            value.rect = QRectF(x, y, mm(valueW[i]), 0);
            x += value.rect.width();
            height = std::max(height, mm(value.fit.heightMm() + 2 * kPadYMm));
            out << label << value;
        }
        for (int i = first; i < out.size(); ++i)
            out[i].rect.setHeight(height);
        return height;
    };
    // All four in one row, or, where that wraps more, two rows of two (a long organisation's
    // name then gets half the page).
    QVector<TextBox> one, two;
    const double oneH = row(0, 4, 0, one);
    double twoH = row(0, 2, 0, two);
    // The first row's height is the second row's y, and the sum is the height of the band.
    twoH += row(2, 4, twoH, two);
    // A tie keeps one row. With rows of at least 20 pixels, one row grown to 60 loses to 20 + 20 =
    // 40, while a single unwrapped row always wins.
    const bool split = twoH < oneH;
    l.footerTexts = split ? two : one;
    l.footer = QRectF(l.content.left(), 0, l.content.width(), split ? twoH : oneH);
}

// Draws the lines as the layout broke them, centred as a block: centre 100, spacing 20 and 3 lines
// start at 70, 90 and 110. The spacing comes from the paper font, as the box height did. It leaves
// the painter's font changed, so callers save and restore around it.
void ZelReportRenderer::drawFitted(
    QPainter* painter, const QRectF& rect, const ReportTextFit::Fit& fit, Qt::Alignment align) const
{
    if (fit.lines.isEmpty())
        return;
    painter->setFont(deviceFont(fit.font));
    const double ls = mm(ReportTextFit::lineSpacingMm(fit.font));
    const QRectF inner = rect.adjusted(mm(kPadXMm), 0, -mm(kPadXMm), 0);
    double y = rect.center().y() - ls * fit.lines.size() / 2;
    for (const QString& line : fit.lines) {
        painter->drawText(QRectF(inner.left(), y, inner.width(), ls), int(align | Qt::AlignVCenter), line);
        y += ls;
    }
}

void ZelReportRenderer::drawTexts(QPainter* painter, const QVector<TextBox>& boxes) const
{
    for (const TextBox& t : boxes) {
        if (t.frame)
            painter->drawRect(t.rect);
        drawFitted(painter, t.rect, t.fit, t.align);
    }
}

void ZelReportRenderer::drawHeadBlock(QPainter* painter)
{
    painter->save();
    painter->setPen(QPen(Qt::black, m_nPenWidth));
    // drawRect() would otherwise fill the frames with whatever brush the caller had set.
    painter->setBrush(Qt::NoBrush);
    drawTexts(painter, m_layout.headTexts);
    painter->restore();
}

// Draws the next page of cells and moves the cursor past them. From cursor 4 with 7 models at 2 by
// 2 it draws 4 and 5, then 6, leaves the last place blank and ends at 7.
void ZelReportRenderer::drawTestPointGrid(QPainter* painter)
{
    const QRectF grid = m_layout.grid;
    painter->save();
    painter->setPen(QPen(Qt::black, m_nPenWidth));
    painter->drawRect(grid);
    painter->restore();

    const int rows = m_params.rows, cols = m_params.cols;
    const double cellH = grid.height() / rows, cellW = grid.width() / cols;
    for (int row = 0; row < rows && m_nCursor < modelCount(); ++row) {
        // The models of this row, gathered before the cursor moves. They are laid out together, so
        // the parts of neighbouring cells line up.
        QVector<int> ks;
        for (int col = 0; col < cols && m_nCursor + col < modelCount(); ++col)
            ks << m_nCursor + col;
        const QRectF first(grid.left(), grid.top() + row * cellH, cellW, cellH);
        const CellLayout shared = rowLayout(first, ks);
        for (int col = 0; col < ks.size(); ++col) {
            // A copy for each column, as the shift is counted from the first one. A rectangle of
            // the cell left out of the list below would stay in the first column.
            CellLayout c = shared;
            for (QRectF* r : {&c.title, &c.wave, &c.axis, &c.bolt, &c.defects, &c.conclusion})
                r->translate(col * cellW, 0);
            drawCell(painter, c, m_nCursor);
            ++m_nCursor;
        }
    }
}

void ZelReportRenderer::drawFooterBand(QPainter* painter)
{
    painter->save();
    painter->setPen(Qt::black);
    drawTexts(painter, m_layout.footerTexts);
    painter->restore();
}

// The page comes as an argument because the cursor has already moved on when this is drawn.
void ZelReportRenderer::drawPageNumber(QPainter* painter, int page)
{
    ReportTextFit::Fit fit;
    fit.font = paperFont(ReportParams::ProjectFont);
    fit.lines << pageNumberText(page, pageTotal());
    painter->save();
    painter->setPen(Qt::black);
    drawFitted(painter, m_layout.pageNumber, fit, Qt::AlignHCenter);
    painter->restore();
}

// One call, one page; the caller decides how many, usually by pageCount(). The layout comes first
// since the other steps read it. Past the last model it still draws head, empty grid and footer.
void ZelReportRenderer::drawPage(QPainter* painter)
{
    computePageLayout(painter);
    const int number = pageNumber(); // before the cursor moves on with the cells
    drawHeadBlock(painter);
    if (m_bSummaryNext) {
        // Cleared so that the next call goes on with the cells; the cursor does not move for the
        // summary.
        m_bSummaryNext = false;
        drawSummary(painter);
    } else {
        drawTestPointGrid(painter);
    }
    drawFooterBand(painter);
    drawPageNumber(painter, number);
}

void ZelReportRenderer::drawSummary(QPainter* painter)
{
    if (!m_pSummary)
        return;
    const PageLayout& l = m_layout;
    // These fonts are already scaled for the device, unlike those in the text boxes, which
    // drawFitted() scales itself.
    SiteSummaryPage::Fonts fonts;
    fonts.title = reportFont(ReportParams::ProjectFont, 6);
    fonts.title.setBold(true);
    fonts.table = reportFont(ReportParams::ProjectFont);
    fonts.text = reportFont(ReportParams::ResultFont);
    SiteSummaryPage::draw(painter, l.grid, l.u, *m_pSummary, fonts, m_nPenWidth);
}

// Only the last suffix goes: "a.b.docx" has its first image in tmpImages as "a.b_1.png" when the
// page count starts at 1.
void ZelReportRenderer::setOutputFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    m_strOutDir = info.absolutePath();
    m_strBaseName = info.completeBaseName();
}

QString ZelReportRenderer::imageFolder() const
{
    return m_strOutDir + QStringLiteral("/tmpImages");
}

// Image mode must be on already, or neither fonts nor sheet are scaled for the image. Each call
// draws the next page of the pass.
void ZelReportRenderer::renderPageImage(QImage& image)
{
    // An image of the right size is drawn over: a job's threads keep one each.
    if (image.size() != QSize(kImageWidth, kImageHeight) || image.format() != QImage::Format_RGB32)
        image = QImage(kImageWidth, kImageHeight, QImage::Format_RGB32);
    // Half the page's resolution whatever the screen: the fonts, doubled, then have their size
    // on the A4 sheet.
    image.setDotsPerMeterX(kImageDotsPerMetre);
    image.setDotsPerMeterY(kImageDotsPerMetre);
    // A reused image still shows the page drawn on it before.
    image.fill(Qt::white);
    // Opened after the dots per metre are set, because the layout takes its scale from them
    // through logicalDpiY().
    QPainter painter(&image);
    drawPage(&painter);
}

QByteArray ZelReportRenderer::encodePng(const QImage& image)
{
    return pagepng::encode(image);
}

// error must not be null here; it is written without a test.
bool ZelReportRenderer::makeImageFolder(const QString& folder, QString* error)
{
    // The folder is the user's; a link there could send the pages anywhere.
    if (SafeFile::isLink(folder)) {
        *error = QObject::tr("“%1”是一个符号链接，不能在其中写入页面图片。")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // mkpath() also succeeds for a folder that is already there, so later pages pass through here
    // as well.
    if (!QDir().mkpath(folder) || !SafeFile::isDir(folder)) {
        *error = QObject::tr("无法创建图片文件夹“%1”。").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
}

// Draws the next page and writes it to its own file; error may be null.
bool ZelReportRenderer::renderPageImage(QString* error)
{
    QString message;
    const QString folder = imageFolder();
    const QString path = QStringLiteral("%1/%2_%3.png").arg(folder, m_strBaseName).arg(m_nPageNo);
    bool ok = makeImageFolder(folder, &message);
    if (ok) {
        QImage image;
        renderPageImage(image);
        const QByteArray png = encodePng(image);
        // Whole or not at all, and never through a link at the name.
        officefile::Draft draft(path, ProjectIo::system());
        // An empty encoding stops before the draft is begun, and a short write stops before the
        // commit.
        ok = !png.isEmpty() && draft.begin(&message);
        if (ok && draft.device()->write(png) != png.size())
            ok = false, message = officefile::writeFailedText();
        ok = ok && draft.commit(&message);
        if (!ok)
            message = QCoreApplication::translate("ZelReportRenderer", "无法写入页面图片“%1”（%2）。")
                          .arg(QDir::toNativeSeparators(path), officefile::reasonText(message));
    }
    if (!ok) {
        if (error)
            *error = message;
        return false;
    }
    // Reached only after the commit, so the list names just the images that were written, and the
    // next file gets the next number.
    m_listImages.append(path);
    ++m_nPageNo;
    return true;
}
