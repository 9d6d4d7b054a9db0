// SPDX-License-Identifier: GPL-3.0-or-later
// The page of the report: layout, head block, grid, footer band, page images. The cell parts are
// in ZelReportRendererCell.cpp.
#include "report/ZelReportRenderer.h"

#include "report/ReportData.h"
#include "report/SiteSummaryPage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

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
    // A page holds black, white, a few greys, red and the antialiased edges of text: a palette
    // of the colours met (greys to within one level) makes PNG encoding several times faster
    // than RGB.
    QImage indexed;
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        QHash<QRgb, int> index;
        QVector<QRgb> table;
        indexed = QImage(image.size(), QImage::Format_Indexed8);
        indexed.setDotsPerMeterX(image.dotsPerMeterX());
        indexed.setDotsPerMeterY(image.dotsPerMeterY());
        // Most of a page is white: whole white rows are one memset, and within a row a small
        // direct-mapped cache spares the hash lookups.
        const std::vector<QRgb> whiteRow(size_t(image.width()), qRgb(255, 255, 255));
        int white = -1;
        QRgb cacheKey[64];
        int cacheValue[64];
        std::fill(std::begin(cacheValue), std::end(cacheValue), -1);
        bool fits = true;
        auto lookup = [&](QRgb c) {
            const int slot = int((c ^ (c >> 7) ^ (c >> 15)) & 63);
            if (cacheValue[slot] >= 0 && cacheKey[slot] == c)
                return cacheValue[slot];
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                if (table.size() == 256)
                    return -1;
                it = index.insert(c, table.size());
                table.append(c);
            }
            cacheKey[slot] = c;
            cacheValue[slot] = it.value();
            return it.value();
        };
        for (int y = 0; y < image.height() && fits; ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* dst = indexed.scanLine(y);
            if (std::memcmp(src, whiteRow.data(), whiteRow.size() * sizeof(QRgb)) == 0) {
                if (white < 0)
                    white = lookup(qRgb(255, 255, 255));
                std::memset(dst, white, size_t(image.width()));
                continue;
            }
            for (int x = 0; x < image.width(); ++x) {
                QRgb c = src[x] | 0xff000000u;
                // Antialiased text alone can use all 256 greys: odd greys take their even
                // neighbour (a step of 1/255, invisible), leaving room for the other colours.
                const int v = qRed(c);
                if (v == qGreen(c) && v == qBlue(c) && v != 255)
                    c = qRgb(v & ~1, v & ~1, v & ~1);
                const int i = lookup(c);
                if (i < 0) {
                    fits = false;
                    break;
                }
                dst[x] = uchar(i);
            }
        }
        if (fits)
            indexed.setColorTable(table);
        else // more colours than a palette holds (a face drawn with colour fringes): Qt's nearest
            indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt maps quality q to zlib level (100 - q) * 9 / 91: 70 is level 2, see bench/README.md.
    writer.setQuality(70);
    if (!writer.write(indexed.isNull() ? image : indexed))
        return QByteArray();
    return bytes;
}

bool ZelReportRenderer::renderPageImage(QString* error)
{
    const QString folder = imageFolder();
    QImage image;
    renderPageImage(image);
    const QString path = QStringLiteral("%1/%2_%3.png").arg(folder, m_strBaseName).arg(m_nPageNo);
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QCoreApplication::translate("ZelReportRenderer", "无法创建文件夹“%1”。")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QByteArray png = encodePng(image);
    QSaveFile file(path);
    if (png.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(png) != png.size()
        || !file.commit()) {
        if (error)
            *error = QCoreApplication::translate("ZelReportRenderer", "无法写入页面图片“%1”。")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_listImages.append(path);
    ++m_nPageNo;
    return true;
}
