// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/WaveViewMath.h"
#include "views/ZelSingleWaveAssistantWidget.h"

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
    double dx = 0;
    const std::int32_t* s = nullptr;
    WaveViewMath::ValueRange raw; // of the shown raw samples
    double yScale = 1.0;
    double stretch = 1.0;
};
