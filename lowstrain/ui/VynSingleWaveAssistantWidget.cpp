// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynSingleWaveAssistantWidget.h"

#include "lowstrain/VynPlotMath.h"
#include "lowstrain/ui/VynPlotPaint.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cstdlib>

VynSingleWaveAssistantWidget::VynSingleWaveAssistantWidget(QWidget* parent)
    : QWidget(parent)
{
}

void VynSingleWaveAssistantWidget::setWave(
    const QVector<int>& samples, int intervalMicros, const QString& caption)
{
    m_samples = samples;
    m_nIntervalMicros = intervalMicros;
    m_strCaption = caption;
    update();
}

void VynSingleWaveAssistantWidget::clear()
{
    m_samples.clear();
    m_strCaption.clear();
    update();
}

void VynSingleWaveAssistantWidget::setNotice(const QString& notice)
{
    m_strNotice = notice;
    update();
}

void VynSingleWaveAssistantWidget::paintEvent(QPaintEvent*)
{
    if (m_samples.isEmpty()) {
        VynPlotPaint::drawNotice(this, m_strNotice);
        return;
    }
    QPainter p(this);
    const QFontMetrics fm = p.fontMetrics();
    const double left = kLeft;
    // The trace starts below its caption, so that no peak strikes through the text.
    const double top = VynPlotMath::plotTopBelowCaption(kTop, m_strCaption.isEmpty() ? 0 : fm.height());
    const double w = std::max(1, width() - kLeft - kRight);
    const double h = std::max(1.0, height() - top - kBottom);
    const int n = m_samples.size();

    double maxAbs = 0.0;
    for (int v : m_samples)
        maxAbs = std::max(maxAbs, std::abs(double(v)));

    p.setPen(QColor(0xc8, 0xd2, 0xe0));
    const double mid = VynPlotMath::valueY(0.0, maxAbs, top, h);
    p.drawLine(QPointF(left, mid), QPointF(left + w, mid));

    QPolygonF trace;
    trace.reserve(n);
    for (int i = 0; i < n; ++i)
        trace << QPointF(
            VynPlotMath::sampleX(i, n, left, w), VynPlotMath::valueY(m_samples[i], maxAbs, top, h));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x9a), 1.2));
    p.drawPolyline(trace);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The time axis along the bottom.
    p.setPen(Qt::black);
    const double axisY = top + h;
    p.drawLine(QPointF(left, axisY), QPointF(left + w, axisY));
    const double end = VynPlotMath::timeEndMillis(n, m_nIntervalMicros);
    for (const VynPlotMath::Tick& t : VynPlotMath::ticks(end, left, w, 12, QStringLiteral("(ms)"))) {
        p.drawLine(QPointF(t.x, axisY), QPointF(t.x, axisY + 5));
        const int tw = fm.horizontalAdvance(t.label);
        const double x = std::min(t.x - tw / 2.0, left + w - tw);
        p.drawText(QPointF(std::max(0.0, x), axisY + 6 + fm.ascent()), t.label);
    }
    if (!m_strCaption.isEmpty())
        p.drawText(QRectF(left + 6, kTop, w - 12, fm.height()), Qt::AlignLeft | Qt::AlignTop, m_strCaption);
}
