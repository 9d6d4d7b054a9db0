// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynSpectrumWidget.h"

#include "lowstrain/VynPlotMath.h"
#include "lowstrain/ui/VynPlotPaint.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

// Draws the spectrum of one wave as a curve over a frequency axis. setWave() computes the spectrum
// once and stores it, and each repaint only scales the stored bins to the current size. The paint
// code first fixes the axis ends and margins, since the curve, the ticks and the labels are all
// placed from them.
VynSpectrumWidget::VynSpectrumWidget(QWidget* parent)
    : QWidget(parent)
{
    // Without this the white window colour of the palette would not be painted behind the plot.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void VynSpectrumWidget::setWave(const QVector<int>& samples, int intervalMicros, const QString& caption)
{
    m_spectrum = vynSpectrum(samples, intervalMicros);
    m_strCaption = caption;
    // A notice is dropped with each new wave, so one meant to stay must be set after this call.
    m_strNotice.clear();
    update();
}

void VynSpectrumWidget::clear()
{
    m_spectrum = VynSpectrum();
    m_strCaption.clear();
    m_strNotice.clear();
    update();
}

void VynSpectrumWidget::setNotice(const QString& notice)
{
    m_strNotice = notice;
    update();
}

void VynSpectrumWidget::paintEvent(QPaintEvent*)
{
    const int bins = m_spectrum.binsUpTo(kMaxHz);
    // One bin makes no line, and its highest frequency, (1 - 1) * df, would leave the axis without
    // a range.
    if (bins < 2) {
        VynPlotPaint::drawNotice(this, m_strNotice);
        return;
    }
    QPainter p(this);
    const QFontMetrics fm = p.fontMetrics();

    QVector<double> amp(bins);
    double peak = 0.0;
    for (int i = 0; i < bins; ++i) {
        // A power of 144 is drawn as 12. Values below zero count as zero, since their root would
        // be NaN.
        amp[i] = std::sqrt(std::max(0.0, m_spectrum.power[i]));
        peak = std::max(peak, amp[i]);
    }
    // Both axes end on a labelled tick: the amplitude scale at the first nice value above the
    // peak, the frequency axis at the first one past the last bin.
    const double ampEnd = VynPlotMath::axisEnd(peak, 4);
    const double endHz = VynPlotMath::axisEnd((bins - 1) * m_spectrum.df, 10);
    // Half a text line more, because the topmost amplitude label is centred on its tick and would
    // otherwise reach into the caption.
    const double top = VynPlotMath::plotTopBelowCaption(kTop, fm.height()) + fm.height() / 2.0;
    const double h = std::max(1.0, height() - top - kBottom);
    // Ticks from origin 0 over length h: t.x is then a distance along the scale, which the drawing
    // below measures upwards from the axis.
    const QVector<VynPlotMath::Tick> ampTicks = VynPlotMath::ticks(ampEnd, 0.0, h, 4, QString());
    int labelWidth = 0;
    for (const VynPlotMath::Tick& t : ampTicks)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(t.label));
    // Wide labels push the plot to the right: 52 pixels of text give a margin of 62, while 20
    // pixels keep kLeft.
    const double left = std::max(kLeft, labelWidth + 10);
    const double w = std::max(1.0, width() - left - kRight);
    const double axisY = top + h;

    QPolygonF line;
    for (int i = 0; i < bins; ++i) {
        // An amplitude of 30 on a scale ending at 40 and 200 pixels high lies 150 above the axis.
        // With no scale the line runs along the axis.
        const double y = ampEnd > 0.0 ? axisY - amp[i] / ampEnd * h : axisY;
        line << QPointF(left + i * m_spectrum.df / endHz * w, y);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xb0, 0x3a, 0x2e), 1.4));
    p.drawPolyline(line);
    p.setRenderHint(QPainter::Antialiasing, false);

    p.setPen(Qt::black);
    p.drawLine(QPointF(left, axisY), QPointF(left + w, axisY));
    p.drawLine(QPointF(left, top), QPointF(left, axisY));
    for (const VynPlotMath::Tick& t : ampTicks) {
        const double y = axisY - t.x;
        p.drawLine(QPointF(left - 5, y), QPointF(left, y));
        const int tw = fm.horizontalAdvance(t.label);
        p.drawText(QPointF(left - 7 - tw, y + fm.ascent() / 2.0 - 1), t.label);
    }
    for (const VynPlotMath::Tick& t : VynPlotMath::ticks(endHz, left, w, 10, QStringLiteral("(Hz)"))) {
        p.drawLine(QPointF(t.x, axisY), QPointF(t.x, axisY + 5));
        const int tw = fm.horizontalAdvance(t.label);
        // Centred under its tick but kept inside the plot's right edge: a 50 pixel label for a
        // tick at the edge x = 400 starts at 350, not 375.
        p.drawText(QPointF(std::clamp(t.x - tw / 2.0, 0.0, left + w - tw), axisY + 6 + fm.ascent()), t.label);
    }
    if (!m_strCaption.isEmpty())
        p.drawText(QRectF(left + 6, kTop, w - 12, fm.height()), Qt::AlignLeft | Qt::AlignTop, m_strCaption);
}
