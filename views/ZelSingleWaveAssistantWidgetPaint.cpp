// SPDX-License-Identifier: GPL-3.0-or-later
// The axes and the trace of the wave painter: the parts every role draws.
#include "views/ZelSingleWaveAssistantWidget.h"

#include "views/WaveAxisLabels.h"
#include "views/WaveTraceDrawing.h"
#include "views/WaveViewMath.h"
#include "views/ZelSingleWaveAssistantWidgetFrame.h"

#include "base/SettingsStore.h"

#include "signal/SignalParams.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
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
    if (m_nViewRole == 2 && f.st->nAnalysisMode == 100 && !f.st->bGrayMode) {
        // The spectrum is drawn against frequency, bin i at left + i * dx * stretch * 4.
        const SignalParams sp = SignalParams::fromStore();
        const int m = sp.visibleCount() > 0 ? sp.visibleCount() : f.n;
        const FrequencyAxis axis
            = frequencyAxis(sp.dSampleFreq, m, f.dx * f.stretch * 4.0 * m / f.n, f.left, f.w);
        const int unitW = fm.horizontalAdvance(axis.unit) + 4;
        for (const FrequencyAxis::Tick& t : axis.ticks) {
            p.drawLine(t.x, yAxis, t.x, yAxis + 10);
            const int lw = fm.horizontalAdvance(t.label);
            if (t.x + lw / 2 + 4 > f.left + f.w - unitW)
                continue; // the unit's place
            const int lx = std::max(t.x - lw / 2, f.left + 2);
            p.drawText(QRect(lx, yAxis + 10, lw + 2, labelH), Qt::AlignCenter, t.label);
        }
        p.drawText(QRect(f.left + f.w - unitW, yAxis + 10, unitW, labelH), Qt::AlignCenter, axis.unit);
    } else if (f.st->nAxisMode == 0) {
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
        const LengthAxis axis = lengthAxis(lengthScale(), 0, f.left, f.w, f.n);
        for (const AxisTick& t : axis.ticks) {
            p.drawLine(t.x, yAxis + 10, t.x, yAxis);
            const int lw = fm.horizontalAdvance(t.label);
            const int lx = lengthLabelLeft(t.x, lw, t.last);
            p.drawText(QRect(lx, yAxis + 10, lw + 10, labelH), Qt::AlignCenter, t.label);
        }
    }

    // The value labels come after the trace (drawTrace, drawAnalysis): they say what its edges
    // stand for, which depends on how the trace is scaled.
    p.restore();
}

QVector<WaveValueLabel> centredTraceLabels(
    int top, int h, double yScale, int range, double unit, const QString& what)
{
    const EdgeValues e = centredEdgeValues(top, h, yScale, range);
    const int yMid = int(std::floor(h * 0.5 + top));
    // The edges first: where a short row has room for two labels, they are the ones kept.
    QVector<WaveValueLabel> labels = {{top, axisValueText(e.top * unit)},
        {top + h, axisValueText(e.bottom * unit)}, {yMid, QStringLiteral("0")}};
    if (!what.isEmpty())
        labels.append({yMid, what, true});
    return labels;
}

void drawWaveValueLabels(
    QPainter& p, int left, int top, int w, int h, const QVector<WaveValueLabel>& labels, int firstRow)
{
    if (h <= 0 || w <= 0)
        return;
    const int bottom = top + h;
    p.save();
    QFont font = p.font();
    font.setPixelSize(13);
    font.setWeight(75);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm(font);
    const int lineH = fm.height();
    const int minTop = std::max(top + 1, firstRow);
    QVector<int> centres;
    for (const WaveValueLabel& l : labels)
        if (!l.right)
            centres.append(l.y);
    const QVector<int> rows = valueLabelRows(centres, lineH, minTop, bottom);
    int next = 0;
    for (const WaveValueLabel& l : labels) {
        const int tw = fm.horizontalAdvance(l.text) + 2;
        QRect box;
        if (l.right) {
            // The quantity's name above its line, so the line does not run through it.
            const int bw = std::min(tw + 2, std::max(w - 4, 0));
            box = QRect(left + w - 2 - bw, titleRow(l.y, lineH, minTop, bottom), bw, lineH);
        } else {
            const int y = rows.at(next++);
            if (y < 0)
                continue; // no room beside the labels already drawn
            // In the margin left of the plot, against its edge, so that no label hides the
            // onset; a text wider than the margin reaches into the plot.
            box = QRect(std::max(left - 2 - tw, 0), y, tw, lineH);
        }
        p.fillRect(box, Qt::white);
        p.drawText(box, (l.right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, l.text);
    }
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
    // A list row keeps its wave number's box in the top corner of the margin.
    drawWaveValueLabels(p, f.left, f.top, f.w, f.h, centredTraceLabels(f.top, f.h, f.yScale, f.raw.range()),
        m_nViewRole == 0 ? 21 : 0);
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
