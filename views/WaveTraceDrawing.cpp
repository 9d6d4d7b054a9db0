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
void centredTrace(QPainter& p, const T* v, int n, double range, int left, int top, int w, int h,
    double yScale, int fillMode)
{
    if (n <= 0)
        return;
    if (range == 0)
        range = 1;
    const int bottom = top + h;
    const int yMid = int(std::floor(h * 0.5 + top));
    // The fill lines end on the centre line. Written as top + (range / 2) * h / range in integers
    // it lands on the top edge for a range of 1 (a flat wave), painting the whole upper half
    // black; yMid is the same line for every real wave.
    const int centre = yMid;
    const double dx = double(w) / n;
    const bool fillUp = fillMode == 0 || fillMode == 2;
    const bool fillDown = fillMode == 1 || fillMode == 2;

    QPolygon pts(n);
    QVector<QRect> fills;
    fills.reserve(w + 2);
    // Every fill line runs from its point to the centre line, so the fill lines of one column
    // cover exactly the span from the lowest to the highest of their ends and the centre: one
    // 1-pixel-wide rectangle per column gives the same pixels, and rectangles fill far faster
    // than the stroker draws vertical lines.
    int col = INT32_MIN;
    int lowY = INT32_MAX;
    int highY = INT32_MIN;
    auto flush = [&] {
        if (lowY <= highY) {
            const int y0 = std::min(lowY, centre);
            fills.append(QRect(col, y0, 1, std::max(highY, centre) - y0 + 1));
        }
        lowY = INT32_MAX;
        highY = INT32_MIN;
    };
    for (int i = 0; i < n; ++i) {
        const int y = WaveViewMath::traceY(double(v[i]), yMid, h, yScale, range, top, bottom);
        const int x = int(std::floor(i * dx + left));
        pts[i] = QPoint(x, y);
        if (x != col) {
            flush();
            col = x;
        }
        if ((fillUp && y <= yMid) || (fillDown && y >= yMid)) {
            lowY = std::min(lowY, y);
            highY = std::max(highY, y);
        }
    }
    flush();

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (!fills.isEmpty())
        p.drawRects(fills);
    QVector<QRect> runs;
    if (polylineRuns(pts, runs)) {
        p.drawRects(runs);
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(pts);
    }
}

} // namespace

void drawCentredTrace(QPainter& p, const std::int32_t* v, int n, double range, int left, int top, int w,
    int h, double yScale, int fillMode)
{
    centredTrace(p, v, n, range, left, top, w, h, yScale, fillMode);
}

void drawCentredTrace(QPainter& p, const double* v, int n, double range, int left, int top, int w, int h,
    double yScale, int fillMode)
{
    centredTrace(p, v, n, range, left, top, w, h, yScale, fillMode);
}

bool polylineRuns(const QPolygon& pts, QVector<QRect>& runs)
{
    for (int i = 1; i < pts.size(); ++i) {
        const int step = pts[i].x() - pts[i - 1].x();
        if (step < 0 || step > 1)
            return false;
    }
    runs.clear();
    if (pts.isEmpty())
        return true;
    runs.reserve(pts.last().x() - pts.first().x() + 1);
    int col = pts[0].x();
    int lo = pts[0].y();
    int hi = lo;
    for (int i = 1; i < pts.size(); ++i) {
        const QPoint a = pts[i - 1];
        const QPoint b = pts[i];
        if (b.x() == col) {
            lo = std::min(lo, b.y());
            hi = std::max(hi, b.y());
            continue;
        }
        // A step to the next column is drawn in this column up to the row before b; the next
        // column starts with b's own pixel (what the line drawing does at a 1-column step).
        const int dy = b.y() - a.y();
        const int last = dy > 0 ? b.y() - 1 : (dy < 0 ? b.y() + 1 : a.y());
        lo = std::min(lo, last);
        hi = std::max(hi, last);
        runs.append(QRect(col, lo, 1, hi - lo + 1));
        col = b.x();
        lo = hi = b.y();
    }
    runs.append(QRect(col, lo, 1, hi - lo + 1));
    return true;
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
