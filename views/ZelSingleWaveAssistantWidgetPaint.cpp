// SPDX-License-Identifier: GPL-3.0-or-later
// The axes and the trace of the wave painter: the parts every role draws.
#include "views/ZelSingleWaveAssistantWidget.h"

#include "views/WaveTraceDrawing.h"
#include "views/WaveViewMath.h"
#include "views/ZelSingleWaveAssistantWidgetFrame.h"

#include "app/SettingsStore.h"

#include <QImage>
#include <QPainter>

#include <vector>

using namespace WaveViewMath;

void ZelSingleWaveAssistantWidget::drawAxes(QPainter& p, const Frame& f) const
{
    const int rightMargin = m_margins[2];
    const int bottomMargin = m_margins[3];
    const int widgetW = p.window().width();

    p.save();
    p.fillRect(p.window(), Qt::white);
    QFont font = p.font();
    font.setPixelSize(13);
    font.setWeight(75);
    p.setFont(font);
    const QFontMetrics fm(font);

    if (m_nViewRole == 0) {
        if (m_bFocused) {
            p.fillRect(0, 0, f.left - 1, 19, Qt::yellow);
            p.setPen(QPen(Qt::red, 2, Qt::DashLine));
            p.drawRect(0, 2, f.left + f.w, f.top + f.h + 30 - 3);
        }
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(0, 0, f.left, 20);
        p.drawText(QRect(0, 4, 40, 20), Qt::AlignHCenter, QString::asprintf("%d/%d", m_nWaveIndex + 1, 6));
        if (m_nWaveIndex == 0)
            p.drawLine(40, 0, widgetW, 0);
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(40, 0, widgetW, 0);
    }

    p.setPen(QPen(Qt::black, 1));
    p.drawLine(f.left, 0, f.left, f.bottom + bottomMargin);
    p.drawLine(f.left + f.w, 0, f.left + f.w, f.bottom + bottomMargin);
    const int yAxis = f.bottom + 2;
    p.drawLine(f.left, yAxis, f.left + f.w + rightMargin, yAxis);

    const int labelH = bottomMargin - 10;
    if (f.st->nAxisMode == 0) {
        const TimeAxis axis = timeAxis(m_fTimeStart, m_fTimeEnd, f.left, f.w);
        for (const AxisTick& t : axis.ticks) {
            p.drawLine(t.x, yAxis, t.x, yAxis + (t.major ? 10 : 5));
            if (!t.major)
                continue;
            const int lx = timeLabelLeft(t.x, fm.horizontalAdvance(t.label), f.left, f.w);
            p.drawText(QRect(lx, yAxis + 10, 50, labelH), Qt::AlignCenter, t.label);
        }
        p.drawText(QRect(f.left + 2, yAxis + 10, f.left, labelH), Qt::AlignCenter,
            QString::asprintf("%.3f", double(m_fTimeStart)));
    } else {
        const LengthAxis axis = lengthAxis(m_fLengthStart, m_fLengthEnd, m_nHeadPos, f.left, f.w, f.n);
        for (const AxisTick& t : axis.ticks) {
            p.drawLine(t.x, yAxis + 10, t.x, yAxis);
            const int lw = fm.horizontalAdvance(t.label);
            const int lx = lengthLabelLeft(t.x, lw, t.last);
            p.drawText(QRect(lx, yAxis + 10, lw + 10, labelH), Qt::AlignCenter, t.label);
        }
    }

    const int lineH = fm.height();
    p.drawText(
        QRect(f.left, f.top + 2, 40, lineH), Qt::AlignHCenter, QString::number(std::abs(qint64(m_nMinAmp))));
    p.drawText(QRect(f.left + 2, f.top + f.h / 2 - lineH, 40, lineH), Qt::AlignLeft, QStringLiteral("0"));
    p.drawText(QRect(f.left, f.bottom - lineH, 40, lineH), Qt::AlignHCenter, QString::number(m_nMinAmp));
    p.restore();
}

void ZelSingleWaveAssistantWidget::drawTrace(QPainter& p, const Frame& f) const
{
    if (f.st->bGrayMode) {
        drawGrayImage(p, f);
        return;
    }
    p.save();
    WaveTraceDrawing::drawCentredTrace(
        p, f.s, f.n, f.raw.range(), f.left, f.top, f.w, f.h, f.yScale, f.st->nFillMode);
    p.restore();
}

void ZelSingleWaveAssistantWidget::drawGrayImage(QPainter& p, const Frame& f) const
{
    if (f.w <= 0 || f.h <= 0)
        return;
    p.save();
    QImage img(f.w, f.h, QImage::Format_Grayscale8);
    img.fill(0);
    // Later samples overwrite earlier ones in a column, so only the last grey of each column
    // matters: find those first, then write the image row by row.
    std::vector<int> column(size_t(f.w), -1);
    for (int j = 0; j < f.n; ++j) {
        const int x = int(qint64(j) * f.w / f.n);
        column[size_t(x)] = grayLevel(f.s[j], f.raw.lo, f.raw.hi);
    }
    std::vector<uchar> row(size_t(f.w), 0);
    for (int x = 0; x < f.w; ++x)
        row[size_t(x)] = uchar(column[size_t(x)] < 0 ? 0 : std::min(column[size_t(x)], 255));
    for (int y = 0; y < f.h; ++y)
        std::copy(row.begin(), row.end(), img.scanLine(y));
    p.drawImage(40, 0, img);
    p.restore();
}
