// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/WaveViewMath.h"
#include "views/ZelSingleWaveAssistantWidget.h"

#include <QString>
#include <QVector>

class QPainter;
class SettingsStore;

// What one paint pass of the wave painter works with, computed once at its start. Integers are
// the plot rectangle truncated; dx is pixels per shown sample.
struct ZelSingleWaveAssistantWidget::Frame {
    SettingsStore* st = nullptr;
    int left = 0;
    int top = 0;
    int w = 0;
    int h = 0;
    int bottom = 0;
    int n = 1;
    int first = 0; // the first sample shown: s points at it
    double dx = 0;
    const std::int32_t* s = nullptr;
    WaveViewMath::ValueRange raw; // of the shown raw samples
    double yScale = 1.0;
    double stretch = 1.0;
};

// A value written in the margin left of the plot (or, with `right`, inside its right edge): its
// text centred on row y (kept within the plot's rows), on a white ground so that it stays legible
// where it reaches over a fill or a trace.
struct WaveValueLabel {
    int y = 0;
    QString text;
    bool right = false; // at the plot's right edge (the quantity's name, clear of the onset)
};
// firstRow: no label above this row (a list row's wave number sits above it).
void drawWaveValueLabels(
    QPainter& p, int left, int top, int w, int h, const QVector<WaveValueLabel>& labels, int firstRow = 0);
// The three labels of a centred trace of this range: the top edge, 0 on the centre line, the
// bottom edge, values times `unit`; and `what` (the quantity and unit), when given, at the right
// end of the centre line.
QVector<WaveValueLabel> centredTraceLabels(
    int top, int h, double yScale, int range, double unit = 1.0, const QString& what = QString());
