// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QVector>

#include <cstdint>

class QPainter;

// Drawing of one trace, shared by the plain wave and the analysis results.
namespace WaveTraceDrawing {

// A trace around the plot's centre line: value s sits at yMid - s * h * yScale / range (clamped
// to the plot), with the fill lines to the centre that fillMode asks for (0 above, 1 below,
// 2 both, 3 none) and a black polyline through all points.
void drawCentredTrace(QPainter& p, const std::int32_t* v, int n, double range, int left, int top, int w,
    int h, double yScale, int fillMode);
void drawCentredTrace(QPainter& p, const double* v, int n, double range, int left, int top, int w, int h,
    double yScale, int fillMode);

// A trace over a base line: a path from `start` through every point at or above baseY, filled
// black when `fill` is set, then the polyline through all points.
void drawBaseLineTrace(QPainter& p, const QPolygonF& pts, QPointF start, double baseY, bool fill);

// A 1-pixel polyline through integer points as one vertical run of pixels per column, when no
// step between neighbours is wider than one column (a wave of more samples than pixels): the
// samples of a column make one run from their lowest to their highest point, and a step to the
// next column is split at its middle row between the two. The pixels are those of the line
// drawing within a pixel at the steps, at a small fraction of its cost: QPainter's stroker
// spends per pixel of every segment, and 8192 samples of a ringing wave are millions of them.
// False (runs untouched) when a step is wider or goes back; draw the polyline then.
bool polylineRuns(const QPolygon& pts, QVector<QRect>& runs);

} // namespace WaveTraceDrawing
