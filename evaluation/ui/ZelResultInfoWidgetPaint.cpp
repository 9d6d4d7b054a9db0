// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the result view: three bands under the wave, all starting at x = 40 like the
// wave's plot, so that the bolt drawing stands under the trace it was marked on.
#include "evaluation/ui/ZelResultInfoWidget.h"
#include "evaluation/ui/ZelResultInfoWidgetText.h"

#include "base/SettingsStore.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kLeft = 40;
constexpr int kSchematicHeight = 130;

QFont listFont()
{
    return QFont(QStringLiteral("Microsoft Yahei"), 14);
}

// Samples the wave view shows: N / stretch, clamped to 1..8192 before it becomes an integer
// (a stretch of 0 or a damaged one must not overflow the conversion).
int shownSamples(const ModelRecord& rec)
{
    const double n = std::trunc(double(std::uint32_t(rec.nSampleNum)) / double(rec.dStretch));
    if (!(n >= 1.0))
        return 1; // also NaN
    return int(std::min(n, 8192.0));
}

// A sample index as a pixel column; far-off marks of a damaged record stay inside int.
int columnOf(double s, float px)
{
    const double x = s * double(px) + kLeft;
    return int(std::clamp(x, -1.0e6, 1.0e6));
}
} // namespace

QSize ZelResultInfoWidget::minimumSizeHint() const
{
    // Lines start a quarter line down the band (paintFlawList), so the last one needs that too.
    const int rows = int(m_vecFlaws.size());
    const int fh = QFontMetrics(listFont()).height();
    return QSize(0, 2 * kSchematicHeight + (rows > 0 ? rows * fh + fh / 4 : 0));
}

int ZelResultInfoWidget::schematicColumn(int sample) const
{
    return columnOf(double(sample) - m_nFirstSample, float(width() - 41) / float(shownSamples(m_record)));
}

void ZelResultInfoWidget::setFirstSample(int first)
{
    if (first == m_nFirstSample)
        return;
    m_nFirstSample = first;
    update();
}

void ZelResultInfoWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int w = width() - 41;
    const int h = height();
    paintSchematic(p, QRect(kLeft, 1, w, kSchematicHeight));
    paintFlawList(p, QRect(kLeft, kSchematicHeight, w, h - 260));
    paintDescription(p, QRect(kLeft, h - 130, w, 129));
}

void ZelResultInfoWidget::paintSchematic(QPainter& p, const QRect& band)
{
    p.save();
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(band);
    p.setPen(QPen(Qt::black, 1));

    const int h = kSchematicHeight;
    const float px = float(band.width()) / float(shownSamples(m_record));
    // Panned with the wave view: what lies before its first shown sample is off the band.
    const double first = m_nFirstSample;
    p.setClipRect(band.adjusted(-1, -1, 1, 1));
    const int xHead = columnOf(std::int32_t(m_record.nHeadPos) - first, px);
    const int xFree = columnOf(std::int32_t(m_record.nFreePos) - first, px);
    const int xTail = columnOf(std::int32_t(m_record.nTailPos) - first, px);
    const int xTube = columnOf(std::int16_t(m_record.nTubePos) - first, px);

    // The ground round the anchored part, then the grout body inside it.
    p.fillRect(QRect(xFree, 0, band.left() + band.width() - xFree, h).normalized(),
        QBrush(Qt::black, Qt::Dense6Pattern));
    p.fillRect(QRect(xFree, h / 5, xTail - xFree, (h / 5) * 3).normalized(), QBrush(Qt::gray));

    for (const FlawEntity& f : m_vecFlaws) {
        const int x1 = columnOf(f.nStartPos - first, px);
        const int x2 = columnOf(f.nEndPos - first, px);
        const double cx = (x1 + x2) / 2.0;
        const double rx = std::abs(x2 - x1) / 2.0; // a right-to-left drag is the same stretch
        switch (f.nFlawType) {
        case 0: // 不密实: a lighter patch in the grout
            p.setBrush(QBrush(Qt::lightGray));
            p.drawEllipse(QPointF(cx, (h / 5) * 2), rx, h / 12);
            break;
        case 1: // 空浆: a void, as tall as half the band
            p.setBrush(QBrush(Qt::white));
            p.drawEllipse(QPointF(cx, std::trunc(h / 5.0 * 2.5)), rx, h / 4);
            break;
        case 2: // 接缝
            p.save();
            p.setPen(QPen(Qt::red, 2));
            p.drawLine(x1, (h / 5) * 4, x2, h / 5);
            p.restore();
            break;
        default:
            break;
        }
    }

    if (SettingsStore::instance()->nProjectType == 1) {
        p.setBrush(QBrush(Qt::white));
        p.drawRect(QRect(xFree, (h / 5) * 2 - 3, xTube - xFree, h / 5 + 6).normalized());
    }

    // The bar goes on last, over everything.
    p.fillRect(QRect(xHead, (h / 5) * 2, xTail - xHead, h / 5).normalized(), QBrush(Qt::black));
    p.restore();
}

void ZelResultInfoWidget::paintFlawList(QPainter& p, const QRect& band)
{
    p.save();
    p.setPen(Qt::black);
    p.setFont(listFont());
    p.drawRect(band);
    const int fh = QFontMetrics(p.font()).height();
    const int lines = fh > 0 ? band.height() / fh : 0;
    const QStringList texts = ZelResultText::flawLines(m_vecFlaws, m_record, lines);
    for (int i = 0; i < texts.size(); ++i)
        p.drawText(QRect(band.left(), band.top() + i * fh + fh / 4, band.width(), fh),
            Qt::AlignLeft | Qt::AlignVCenter, texts[i]);
    p.restore();
}

void ZelResultInfoWidget::paintDescription(QPainter& p, const QRect& band)
{
    p.save();
    p.setPen(Qt::black);
    p.drawRect(band);
    p.setFont(listFont());
    const QString text = ZelResultText::descriptionText(m_record, SettingsStore::instance()->nMarkMode);
    p.drawText(QRect(band.left() + 10, band.top(), band.width(), band.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    p.restore();
}
