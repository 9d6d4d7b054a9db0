// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis result view (role 2): the raw wave run through the current analysis routine on
// every paint, and its result drawn in place of the wave.
#include "views/ZelSingleWaveAssistantWidget.h"

#include "views/WaveTraceDrawing.h"
#include "views/WaveViewMath.h"
#include "views/ZelSingleWaveAssistantWidgetFrame.h"

#include "app/SettingsStore.h"
#include "signal/AnalysisMode.h"
#include "signal/ReflectionExtraction.h"
#include "signal/SignalRoutines.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace WaveViewMath;

namespace {

// Input and output of the routines. They are sized for the longest wave, whatever the view
// shows, because the routines take their count from the settings store and not from us.
struct AnalysisBuffers {
    std::vector<double> x = std::vector<double>(kMaxSamples, 0.0);
    std::vector<double> out = std::vector<double>(kMaxSamples, 0.0);
    std::vector<double> filtered = std::vector<double>(kMaxSamples, 0.0);
    const double* traces[3] = {nullptr, nullptr, nullptr};
};

// The routines read their count, rate and filter from the settings store, as the window set it
// when the analysis command ran.
void runAnalysis(int mode, AnalysisBuffers& b)
{
    switch (mode) {
    case kSpectrum:
        calcPowerSpectrum(b.x.data(), b.out.data());
        break;
    case kPhase:
        calcPhase(b.x.data(), b.out.data());
        break;
    case kFilter:
        runDigitalFilter(b.x.data(), b.out.data());
        break;
    case kDifferential:
        calcDifferential(b.x.data(), b.out.data());
        break;
    case kIntegral:
        calcIntegral(b.x.data(), b.out.data());
        break;
    case kReflection:
        extractReflection(b.x.data(), 0);
        break;
    case kFilteredReflection:
        runDigitalFilter(b.x.data(), b.filtered.data()); // a 500 .. 10000 Hz band pass in this mode
        extractReflection(b.filtered.data(), 3);
        break;
    default:
        return;
    }
    if (mode == kReflection || mode == kFilteredReflection) {
        for (int t = 0; t < 3; ++t)
            b.traces[t] = g_dReflectTrace[t];
    }
}

// Smallest and largest of the first n values, each truncated toward zero; never a zero range.
ValueRange truncatedRange(const double* v, int n)
{
    ValueRange r;
    if (n <= 0)
        return r;
    const auto mm = std::minmax_element(v, v + n);
    auto toInt = [](double d) {
        return std::isfinite(d) ? int(std::clamp(std::trunc(d), double(INT32_MIN), double(INT32_MAX))) : 0;
    };
    r.lo = toInt(*mm.first);
    r.hi = toInt(*mm.second);
    if (r.hi == r.lo)
        r.hi = flatHigh(r.lo);
    return r;
}

} // namespace

void ZelSingleWaveAssistantWidget::drawAnalysis(QPainter& p, const Frame& f) const
{
    const int mode = f.st->nAnalysisMode;
    if (mode < kSpectrum || mode > kFilteredReflection)
        return;
    AnalysisBuffers b;
    std::copy(f.s, f.s + f.n, b.x.begin());
    runAnalysis(mode, b);
    // A routine fed a damaged wave may leave a NaN or an infinity; draw it as 0.
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    std::transform(b.out.begin(), b.out.begin() + f.n, b.out.begin(), finite);

    p.save();
    const bool fill = f.st->nFillMode == 0 || f.st->nFillMode == 2;
    if (mode == kSpectrum) {
        const int count = f.n / 2;
        if (count > 0) {
            const ValueRange r = truncatedRange(b.out.data(), count); // never a zero range
            const double span = r.range();
            const int y0 = int(std::floor(f.bottom - f.h / 10.0));
            const double xStep = f.dx * f.stretch * 4;
            QPolygonF pts(count);
            for (int i = 0; i < count; ++i) {
                double y = y0 - std::floor(b.out[size_t(i)]) * (2.0 * f.h / 3.0) * f.yScale / span;
                y = std::clamp(y, double(f.top), double(f.bottom));
                pts[i] = QPointF(i * xStep + f.left, y);
            }
            WaveTraceDrawing::drawBaseLineTrace(p, pts, QPointF(f.left, y0), y0, fill);
        }
    } else if (mode == kReflection || mode == kFilteredReflection) {
        const int h3 = f.h / 3;
        const int h6 = f.h / 6;
        const double rawRange = f.raw.range();
        for (int band = 0; band < 3; ++band) {
            const double* trace = b.traces[band];
            if (!trace)
                continue;
            const int bandTop = band * h3 + f.top;
            const int yc = (2 * band + 1) * h6 + f.top;
            const int bandBottom = (2 * band + 2) * h6 + f.top;
            QPolygonF pts(f.n);
            for (int i = 0; i < f.n; ++i) {
                double y = yc - 3.0 * std::floor(finite(trace[i])) * f.h * f.yScale / rawRange;
                y = std::clamp(y, double(bandTop), double(bandBottom));
                pts[i] = QPointF(i * f.dx + f.left, y);
            }
            WaveTraceDrawing::drawBaseLineTrace(p, pts, QPointF(f.left, yc), yc, fill);
        }
    } else {
        if (mode == kIntegral) {
            for (int i = 0; i < f.n; ++i)
                b.out[size_t(i)] *= 10000.0;
        }
        const ValueRange r = valueRange(b.out.data(), f.n);
        WaveTraceDrawing::drawCentredTrace(
            p, b.out.data(), f.n, r.range(), f.left, f.top, f.w, f.h, f.yScale, f.st->nFillMode);
    }
    p.restore();
}
