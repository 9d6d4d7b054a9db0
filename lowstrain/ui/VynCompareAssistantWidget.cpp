// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynCompareAssistantWidget.h"

#include "lowstrain/VynPlotMath.h"
#include "lowstrain/VynPlotPainter.h"
#include "lowstrain/ui/VynPlotPaint.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

// Draws several piles as lanes stacked over one another, with a common depth range so that equal
// depths line up. setPiles() works out that range, then builds one plot and one problem text per
// pile; paintEvent() shares the height among the lanes and draws either the plot or the problem.
// Without piles the notice is shown instead.
VynCompareAssistantWidget::VynCompareAssistantWidget(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

double VynCompareAssistantWidget::commonDepthEnd(const QVector<VynPileTrace>& piles)
{
    double longest = 0.0, deepest = 0.0;
    for (const VynPileTrace& t : piles) {
        // A pile without a velocity or with fewer than two samples has no say in the common range.
        if (!t.hasDepth() || t.samples() < 2)
            continue;
        longest = std::max(longest, double(t.pileLength()));
        deepest = std::max(deepest, t.depthAt(t.samples() - 1));
    }
    // The range ends at 1.25 times the longest pile, or sooner if the records do, but never above
    // its toe. For a 12 m pile, records reaching 30 m give 15, and records reaching 10 m give 12.
    // With no pile length known, the deepest record decides.
    const double end = longest > 0.0 ? std::min(1.25 * longest, std::max(deepest, longest)) : deepest;
    return end > 0.0 ? VynPlotMath::axisEnd(end, 12) : 0.0;
}

void VynCompareAssistantWidget::setPiles(const QVector<VynPileTrace>& piles, const QStringList& problems)
{
    m_lanes.clear();
    m_problems.clear();
    m_dDepthEnd = commonDepthEnd(piles);
    for (int i = 0; i < piles.size(); ++i) {
        const VynPileTrace& t = piles[i];
        // A problem handed in by the caller wins over the one found here; a list shorter than
        // piles reads as no problem.
        QString problem = problems.value(i);
        if (problem.isEmpty() && !t.hasDepth())
            problem = tr("%1 没有波速，无法按深度画出。").arg(t.fileName);
        VynPlot lane = VynPlot::ofPile(t, -1, true, true);
        lane.dDepthFrom = 0.0;
        lane.dDepthTo = m_dDepthEnd;
        lane.caption = tr("%1  桩长 %2 m").arg(t.fileName).arg(t.pileLength());
        // A lane is added even for a pile that cannot be drawn, because paintEvent() uses one
        // index for both lists.
        m_lanes << lane;
        m_problems << problem;
    }
    // Since the lanes share their range, the depth labels are needed only under the last one.
    for (int i = 0; i < m_lanes.size(); ++i)
        m_lanes[i].bAxisLabels = i == m_lanes.size() - 1;
    setMinimumHeight(int(m_lanes.size()) * kMinLaneHeight + VynPlotPainter::kBottom);
    updateGeometry();
    update();
}

void VynCompareAssistantWidget::clear()
{
    setPiles({}, {});
}

QSize VynCompareAssistantWidget::sizeHint() const
{
    return QSize(600, std::max(1, int(m_lanes.size())) * kMinLaneHeight + 30);
}

void VynCompareAssistantWidget::paintEvent(QPaintEvent*)
{
    if (m_lanes.isEmpty()) {
        VynPlotPaint::drawNotice(this, m_strNotice);
        return;
    }
    QPainter p(this);
    const QFontMetricsF fm(p.font());
    const int count = m_lanes.size();
    // The last lane also holds the depth axis.
    const double laneHeight
        = std::max<double>(kMinLaneHeight, (height() - VynPlotPainter::kBottom) / double(count));
    double top = 0.0;
    for (int i = 0; i < count; ++i) {
        // kBottom was taken off before the height was divided, and the last lane gets it back less
        // 6 pixels.
        const double h = laneHeight + (i == count - 1 ? VynPlotPainter::kBottom - 6 : 0);
        const QRectF area(0, top, width(), h);
        if (i > 0) {
            p.setPen(QColor(0xe0, 0xe6, 0xee));
            p.drawLine(QPointF(0, top), QPointF(width(), top));
        }
        if (!m_problems[i].isEmpty() || m_dDepthEnd <= 0.0) {
            p.setPen(QColor(0x80, 0x30, 0x30));
            p.drawText(area.adjusted(48, 4, -4, -4), Qt::AlignLeft | Qt::AlignVCenter,
                m_problems[i].isEmpty() ? tr("无法按深度画出") : m_problems[i]);
        } else
            VynPlotPainter(m_lanes[i], area, fm).paint(p, true);
        top += h;
    }
}
