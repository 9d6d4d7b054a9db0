// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynSpectrumWidget.h"

#include "lowstrain/VynPlotMath.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

VynSpectrumWidget::VynSpectrumWidget(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void VynSpectrumWidget::setWave(const QVector<int>& samples, int intervalMicros, const QString& caption)
{
    m_spectrum = vynSpectrum(samples, intervalMicros);
    m_strCaption = caption;
    update();
}

void VynSpectrumWidget::clear()
{
    m_spectrum = VynSpectrum();
    m_strCaption.clear();
    update();
}

void VynSpectrumWidget::paintEvent(QPaintEvent*)
{
    const int bins = m_spectrum.binsUpTo(kMaxHz);
    if (bins < 2)
        return;
    QPainter p(this);
    const double left = kLeft;
    const double top = kTop;
    const double w = std::max(1, width() - kLeft - kRight);
    const double h = std::max(1, height() - kTop - kBottom);
    const double endHz = (bins - 1) * m_spectrum.df;

    QVector<double> amp(bins);
    double peak = 0.0;
    for (int i = 0; i < bins; ++i) {
        amp[i] = std::sqrt(std::max(0.0, m_spectrum.power[i]));
        peak = std::max(peak, amp[i]);
    }
    QPolygonF line;
    for (int i = 0; i < bins; ++i) {
        const double y = peak > 0.0 ? top + h - amp[i] / peak * h : top + h;
        line << QPointF(left + i * m_spectrum.df / endHz * w, y);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xb0, 0x3a, 0x2e), 1.4));
    p.drawPolyline(line);
    p.setRenderHint(QPainter::Antialiasing, false);

    p.setPen(Qt::black);
    const double axisY = top + h;
    p.drawLine(QPointF(left, axisY), QPointF(left + w, axisY));
    p.drawLine(QPointF(left, top), QPointF(left, axisY));
    const QFontMetrics fm = p.fontMetrics();
    for (const VynPlotMath::Tick& t : VynPlotMath::ticks(endHz, left, w, 10, QStringLiteral("(Hz)"))) {
        p.drawLine(QPointF(t.x, axisY), QPointF(t.x, axisY + 5));
        const int tw = fm.horizontalAdvance(t.label);
        p.drawText(QPointF(std::clamp(t.x - tw / 2.0, 0.0, left + w - tw), axisY + 6 + fm.ascent()), t.label);
    }
    if (!m_strCaption.isEmpty())
        p.drawText(QRectF(left + 6, 2, w - 12, fm.height()), Qt::AlignLeft | Qt::AlignTop, m_strCaption);
}
