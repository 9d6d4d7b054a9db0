// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WaveTraceDrawing.h"

#include "views/WaveViewMath.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace WaveTraceDrawing {

namespace {

template <typename T>
void centredTrace(QPainter& p, const T* v, int n, int range, int left, int top, int w, int h, double yScale,
    int fillMode)
{
    if (n <= 0)
        return;
    if (range == 0)
        range = 1;
    const int bottom = top + h;
    const int yMid = int(std::floor(h * 0.5 + top));
    const int half = range / 2;
    const int centre = int(top + qint64(half) * h / range);
    const double dx = double(w) / n;
    const bool fillUp = fillMode == 0 || fillMode == 2;
    const bool fillDown = fillMode == 1 || fillMode == 2;

    QPolygon pts(n);
    QVector<QLine> fills;
    fills.reserve(2 * (w + 2));
    // Every fill line of a column ends on the centre line, so their union is one line from the
    // farthest point to the centre: drawing that one is the same pixels and far fewer calls.
    int col = INT32_MIN;
    int upY = INT32_MAX;
    int downY = INT32_MIN;
    auto flush = [&] {
        if (upY != INT32_MAX)
            fills.append(QLine(col, upY, col, centre));
        if (downY != INT32_MIN)
            fills.append(QLine(col, downY, col, centre));
        upY = INT32_MAX;
        downY = INT32_MIN;
    };
    for (int i = 0; i < n; ++i) {
        const int y = WaveViewMath::traceY(double(v[i]), yMid, h, yScale, range, top, bottom);
        const int x = int(std::floor(i * dx + left));
        pts[i] = QPoint(x, y);
        if (x != col) {
            flush();
            col = x;
        }
        if (fillUp && y <= yMid)
            upY = std::min(upY, y);
        if (fillDown && y >= yMid)
            downY = std::max(downY, y);
    }
    flush();

    p.setPen(QPen(Qt::black, 1));
    if (!fills.isEmpty())
        p.drawLines(fills);
    p.drawPolyline(pts);
}

} // namespace

void drawCentredTrace(QPainter& p, const std::int32_t* v, int n, int range, int left, int top, int w, int h,
    double yScale, int fillMode)
{
    centredTrace(p, v, n, range, left, top, w, h, yScale, fillMode);
}

void drawCentredTrace(QPainter& p, const double* v, int n, int range, int left, int top, int w, int h,
    double yScale, int fillMode)
{
    centredTrace(p, v, n, range, left, top, w, h, yScale, fillMode);
}

void drawBaseLineTrace(QPainter& p, const QPolygonF& pts, QPointF start, double baseY, bool fill)
{
    if (pts.isEmpty())
        return;
    if (fill) {
        QPainterPath path(start);
        for (const QPointF& pt : pts) {
            if (pt.y() <= baseY)
                path.lineTo(pt);
        }
        p.fillPath(path, Qt::black);
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawPolyline(pts);
}

} // namespace WaveTraceDrawing
