// SPDX-License-Identifier: GPL-3.0-or-later
// The page of the report: layout, head block, grid, footer band, page images. The cell parts are
// in ZelReportRendererCell.cpp.
#include "report/ZelReportRenderer.h"

#include "datafiles/SafeFile.h"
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
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Two common ideographs: only the line height of the face is wanted.
const char* const kSampleText = "测试";

QString blockText(const ProjectInfoBlock& b, ProjectInfoBlock::Slot slot)
{
    return b.text(slot);
}

// A framed cell with one line of text, cut with "…" where it does not fit.
void cellText(QPainter* p, const QRectF& r, const QString& text, Qt::Alignment align, bool frame)
{
    if (frame)
        p->drawRect(r);
    p->save();
    p->setClipRect(r, Qt::IntersectClip);
    // A long name first gets a smaller face (down to 60 %), and only then loses its end.
    QFont font = p->font();
    const double size = font.pointSizeF();
    for (double f = 0.9;
         size > 0 && f >= 0.6 && QFontMetricsF(font, p->device()).horizontalAdvance(text) > r.width();
         f -= 0.1)
        font.setPointSizeF(size * f);
    p->setFont(font);
    const QFontMetricsF fm(font, p->device());
    p->drawText(r, int(align | Qt::AlignVCenter), fm.elidedText(text, Qt::ElideRight, r.width()));
    p->restore();
}

} // namespace

ZelReportRenderer::ZelReportRenderer()
    : m_params(ReportParams::defaults())
{
}

void ZelReportRenderer::setParams(const ReportParams& params)
{
    m_params = params;
    m_params.rows = std::clamp(m_params.rows, 1, 2);
    m_params.cols = std::clamp(m_params.cols, 1, 2);
    if (m_nCursor == 0)
        m_bSummaryNext = hasSummaryPage();
}

void ZelReportRenderer::setModelList(const QVector<ModelRecord>& models)
{
    m_listModels = models;
}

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
        const int n = shownCount(k);
        m_minAmps[k] = *std::min_element(s, s + n);
    }
    m_nCursor = 0;
    m_bSummaryNext = hasSummaryPage();
}

void ZelReportRenderer::setReportData(const ReportData& data)
{
    setModelList(data.records);
    setWaveList(data.waves);
    m_params.block = data.block;
    setSummary(data.summary);
}

void ZelReportRenderer::setImageMode(bool image)
{
    m_bImageMode = image;
    m_nPenWidth = image ? 2 : 4;
}

int ZelReportRenderer::pageCount(int models, int rows, int cols)
{
    const int k = std::max(1, rows * cols);
    return models <= 0 ? 0 : (models + k - 1) / k;
}

int ZelReportRenderer::pageCount() const
{
    return (hasSummaryPage() ? 1 : 0) + pageCount(modelCount(), m_params.rows, m_params.cols);
}

void ZelReportRenderer::setSummary(std::shared_ptr<const SiteSummary> summary)
{
    m_pSummary = std::move(summary);
    m_bSummaryNext = hasSummaryPage() && m_nCursor == 0;
}

void ZelReportRenderer::startPassAtPage(int page)
{
    const int summaryPages = hasSummaryPage() ? 1 : 0;
    startPass(std::max(0, page - 1 - summaryPages) * m_params.cellsPerPage());
    m_bSummaryNext = summaryPages > 0 && page <= 1;
}

const std::int32_t* ZelReportRenderer::samples(int k) const
{
    if (k < 0 || k >= m_listWaves.size() || !m_listWaves.at(k))
        return nullptr;
    return m_listWaves.at(k)->values;
}

int ZelReportRenderer::shownCount(int k) const
{
    const ModelRecord& r = m_listModels.at(k);
    double stretch = r.dStretch;
    if (!(stretch > 0.0) || !std::isfinite(stretch))
        stretch = 1.0;
    const double n = std::trunc(double(std::uint32_t(r.nSampleNum)) / stretch);
    return int(std::clamp(n, 1.0, double(kMaxSamples)));
}

int ZelReportRenderer::flawCount(const ModelRecord& rec)
{
    return std::clamp(int(rec.nFlawNum), 0, kMaxFlaws);
}

double ZelReportRenderer::depthMetres(const ModelRecord& rec, int s)
{
    const double fs = double(std::uint32_t(rec.nSampleRate));
    if (fs <= 0.0)
        return std::nan("");
    const double free = rec.nFreePos, head = rec.nHeadPos;
    return (s - free) * double(std::uint32_t(rec.nConcreteSegV)) / fs * 0.5
        + (free - head) * double(std::uint32_t(rec.nFreeSegV)) / fs * 0.5;
}

QFont ZelReportRenderer::reportFont(int key, int extraPoints) const
{
    const auto entry
        = m_params.fonts.value(qint16(key), qMakePair(QString::fromUtf8("微软雅黑"), qint16(10)));
    QFont font(ReportParams::printFamily(entry.first));
    // Grey edges only: coloured sub-pixel fringes would fill a page image's palette.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    if (entry.second > 0)
        font.setPointSize(entry.second * (m_bImageMode ? 2 : 1) + extraPoints);
    return font;
}

void ZelReportRenderer::computePageLayout(QPainter* painter)
{
    PageLayout& l = m_layout;
    QPaintDevice* dev = painter->device();
    const QString face = ReportParams::cjkPrintFace();
    const QString sample = QString::fromUtf8(kSampleText);
    const QFontMetricsF fm13(QFont(face, 13), dev);
    const QFontMetricsF fm10(QFont(face, 10), dev);
    const double h13 = fm13.boundingRect(sample).height();
    const double w13 = fm13.boundingRect(QStringLiteral("12.45")).width();
    const double h10 = fm10.boundingRect(sample).height();
    l.fSpacing = 20;
    l.dMarginLeft = w13 * l.fScaleX + 100;
    l.dMarginTop = 200;
    l.dMarginRight = w13 * l.fScaleX + 100;
    l.dMarginBottom = 100;
    const QRect win = painter->window();
    l.sizeContent
        = QSizeF(win.width() - l.dMarginLeft - l.dMarginRight, win.height() - l.dMarginTop - l.dMarginBottom);
    l.fHeadH = float(l.fSpacing + h13 * l.fScaleY);
    l.fProjectH = float(3 * (l.fSpacing + h10 * l.fScaleY));
    l.fFooterH = float(2 * (l.fSpacing + h10 * l.fScaleY));
    l.fFooterRowH = float(l.fSpacing + h13 * l.fScaleY);
    l.fGridH = float(l.sizeContent.height() - l.fHeadH - l.fFooterH - l.fProjectH);
}

void ZelReportRenderer::drawHeadBlock(QPainter* painter)
{
    if (!m_bPrintProject)
        return;
    const PageLayout& l = m_layout;
    const ProjectInfoBlock& b = m_params.block;
    painter->save();
    painter->setPen(QPen(Qt::black, m_nPenWidth));

    QString number = blockText(b, ProjectInfoBlock::ReportNo);
    if (number.isEmpty())
        number = QString(12, QLatin1Char(' '));
    painter->setFont(reportFont(ReportParams::ProjectFont, 2));
    painter->drawText(QRectF(l.dMarginLeft, l.dMarginTop, l.sizeContent.width(), l.fHeadH),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("报告编号：") + number);

    painter->setFont(reportFont(ReportParams::ProjectFont));
    const double w = l.sizeContent.width() / 6.0, u = l.u();
    const double x0 = l.dMarginLeft, y0 = l.dMarginTop + l.fHeadH;
    struct Cell {
        int row;
        double x, width;
        const char* label;
        int slot; // -1: a label cell
    };
    using S = ProjectInfoBlock;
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
    for (const Cell& c : cells) {
        const QRectF r(x0 + c.x, y0 + c.row * u, c.width, u);
        if (c.slot < 0)
            cellText(painter, r, QString::fromUtf8(c.label), Qt::AlignHCenter, true);
        else
            cellText(painter, r, QStringLiteral("  ") + blockText(b, S::Slot(c.slot)), Qt::AlignLeft, true);
    }
    painter->restore();
}

void ZelReportRenderer::drawTestPointGrid(QPainter* painter)
{
    const PageLayout& l = m_layout;
    const double y0 = l.dMarginTop + l.fHeadH + (m_bPrintProject ? l.fProjectH : 0.0f);
    const QRectF grid(l.dMarginLeft, y0, l.sizeContent.width(), l.fGridH);
    painter->save();
    painter->setPen(QPen(Qt::black, m_nPenWidth));
    painter->drawRect(grid);
    painter->restore();

    const int rows = m_params.rows, cols = m_params.cols;
    const double cellH = grid.height() / rows, cellW = grid.width() / cols;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            if (m_nCursor >= modelCount())
                return;
            drawCell(painter, QRectF(grid.left() + col * cellW, y0 + row * cellH, cellW, cellH), m_nCursor);
            ++m_nCursor;
        }
    }
}

void ZelReportRenderer::drawFooterBand(QPainter* painter)
{
    const PageLayout& l = m_layout;
    const ProjectInfoBlock& b = m_params.block;
    const double y = l.dMarginTop + l.fHeadH + l.fGridH + l.fProjectH;
    const double w = l.sizeContent.width() * 0.125;
    using S = ProjectInfoBlock;
    const struct {
        const char* label;
        S::Slot slot;
    } cells[] = {
        {"检测单位:", S::TestingOrg}, {"检测:", S::Tester}, {"解释:", S::Interpreter}, {"校核:", S::Checker}};
    painter->save();
    painter->setPen(Qt::black);
    painter->setFont(reportFont(ReportParams::ProjectFont));
    for (int i = 0; i < 4; ++i) {
        const double x = l.dMarginLeft + 2 * i * w;
        cellText(painter, QRectF(x, y, w, l.fFooterRowH), QString::fromUtf8(cells[i].label), Qt::AlignHCenter,
            false);
        cellText(painter, QRectF(x + w, y, w, l.fFooterRowH),
            QStringLiteral("  ") + blockText(b, cells[i].slot), Qt::AlignLeft, false);
    }
    painter->restore();
}

void ZelReportRenderer::drawPage(QPainter* painter)
{
    computePageLayout(painter);
    drawHeadBlock(painter);
    if (m_bSummaryNext) {
        m_bSummaryNext = false;
        drawSummary(painter);
    } else {
        drawTestPointGrid(painter);
    }
    drawFooterBand(painter);
}

void ZelReportRenderer::drawSummary(QPainter* painter)
{
    if (!m_pSummary)
        return;
    const PageLayout& l = m_layout;
    const double y0 = l.dMarginTop + l.fHeadH + (m_bPrintProject ? l.fProjectH : 0.0f);
    SiteSummaryPage::Fonts fonts;
    fonts.title = reportFont(ReportParams::ProjectFont, 6);
    fonts.title.setBold(true);
    fonts.table = reportFont(ReportParams::ProjectFont);
    fonts.text = reportFont(ReportParams::ResultFont);
    SiteSummaryPage::draw(painter, QRectF(l.dMarginLeft, y0, l.sizeContent.width(), l.fGridH), l.u(),
        *m_pSummary, fonts, m_nPenWidth);
}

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

void ZelReportRenderer::renderPageImage(QImage& image)
{
    // An image of the right size is drawn over: a job's threads keep one each.
    if (image.size() != QSize(kImageWidth, kImageHeight) || image.format() != QImage::Format_RGB32)
        image = QImage(kImageWidth, kImageHeight, QImage::Format_RGB32);
    // 96 dpi whatever the screen: the fonts, doubled, then look on the image as on an A4 sheet.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(&painter);
}

QByteArray ZelReportRenderer::encodePng(const QImage& image)
{
    return pagepng::encode(image);
}

bool ZelReportRenderer::makeImageFolder(const QString& folder, QString* error)
{
    // The folder is the user's; a link there could send the pages anywhere.
    if (SafeFile::isLink(folder)) {
        *error = QObject::tr("“%1”是一个符号链接，不能在其中写入页面图片。")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (!QDir().mkpath(folder) || !SafeFile::isDir(folder)) {
        *error = QObject::tr("无法创建图片文件夹“%1”。").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
}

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
    m_listImages.append(path);
    ++m_nPageNo;
    return true;
}
