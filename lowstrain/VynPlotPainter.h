// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPlot.h"

#include <QRectF>

class QPainter;
class QFontMetricsF;

// Lays a low-strain plot out in an area and draws it: the traces, the amplitude scale at the
// left, the time or depth axis at the bottom, the toe mark with its label, the cursor with its
// read-out and the caption. The same drawing serves the window (decimated to the pixel columns)
// and the printed page (every sample, as vector paths). The plot must outlive the painter.
class VynPlotPainter {
public:
    static constexpr int kMinLeft = 40;
    static constexpr int kTop = 2;
    static constexpr int kRight = 2;
    static constexpr int kBottom = 30;

    VynPlotPainter(const VynPlot& plot, const QRectF& area, const QFontMetricsF& metrics);

    QRectF plotRect() const { return m_plot; }
    double maxAbs() const { return m_dMaxAbs; }
    double xOfSample(double sample) const;
    double sampleOfX(double x) const;
    double yOfValue(double value) const;

    // decimate: at most two points per pixel column (the column's extremes in their order), for
    // the screen; false draws every sample.
    void paint(QPainter& p, bool decimate) const;

private:
    void paintTraces(QPainter& p, bool decimate) const;
    void paintFaintLayer(QPainter& p, int first, int end) const;
    void paintAxes(QPainter& p) const;
    void paintToe(QPainter& p) const;
    void paintCursor(QPainter& p) const;

    const VynPlot& m_p;
    QRectF m_area;
    QRectF m_plot;
    double m_dMaxAbs = 0.0;
    double m_dLineHeight = 0.0;
};
