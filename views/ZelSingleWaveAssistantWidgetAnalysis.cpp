// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis result view (role 2): the raw wave run through the current analysis routine on
// every paint, and its result drawn in place of the wave.
#include "views/ZelSingleWaveAssistantWidget.h"

#include "views/ReflectionTraceCache.h"
#include "views/WaveAxisLabels.h"
#include "views/WaveTraceDrawing.h"
#include "views/WaveViewMath.h"
#include "views/ZelSingleWaveAssistantWidgetFrame.h"

#include "base/SettingsStore.h"
#include "signal/AnalysisMode.h"
#include "signal/SignalRoutines.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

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
    default:
        return; // the reflection modes come from the view's cache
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

// While the reflection search runs: the three bands' centre lines and a word on what is coming.
void drawSearchPending(QPainter& p, int left, int top, int w, int h)
{
    p.save();
    p.setPen(Qt::gray);
    const int h6 = h / 6;
    for (int band = 0; band < 3; ++band) {
        const int yc = (2 * band + 1) * h6 + top;
        p.drawLine(left, yc, left + w, yc);
    }
    p.setPen(Qt::black);
    p.drawText(QRect(left, top, w, h), Qt::AlignCenter,
        QCoreApplication::translate("ZelSingleWaveAssistantWidget", "正在提取反射信号…"));
    p.restore();
}

} // namespace

void ZelSingleWaveAssistantWidget::drawAnalysis(QPainter& p, const Frame& f) const
{
    const int mode = f.st->nAnalysisMode;
    if (mode < kSpectrum || mode > kFilteredReflection)
        return;
    AnalysisBuffers b;
    std::copy(f.s, f.s + f.n, b.x.begin());
    if (mode == kReflection || mode == kFilteredReflection) {
        if (!m_pReflectCache)
            m_pReflectCache = std::make_unique<ReflectionTraceCache>();
        const ReflectionTraceCache::Traces* traces = m_pReflectCache->traces(
            mode, SignalParams::fromStore(), b.x.data(), ReflectionTraceCache::sliceBudgetMs());
        if (!traces) {
            drawSearchPending(p, f.left, f.top, f.w, f.h);
            // The search goes on at the next paint, which comes after the events waiting now.
            auto* self = const_cast<ZelSingleWaveAssistantWidget*>(this);
            QTimer::singleShot(0, self, [self] { self->update(); });
            return;
        }
        for (int t = 0; t < 3; ++t)
            b.traces[t] = (*traces)[size_t(t)].data();
    } else {
        runAnalysis(mode, b);
    }
    // A routine fed a damaged wave may leave a NaN or an infinity; draw it as 0.
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    std::transform(b.out.begin(), b.out.begin() + f.n, b.out.begin(), finite);

    QVector<WaveValueLabel> labels;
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
            labels = {{f.top, axisValueText(baseLineTopValue(f.top, y0, f.h, f.yScale, span))},
                {y0, QStringLiteral("0")}, {y0, tr("功率谱(mV²)"), true}};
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
            // Just under the band's top, clear of the band above.
            labels.append({bandTop + 9, axisValueText(bandTopValue(bandTop, yc, f.h, f.yScale, rawRange))});
            labels.append({yc, QStringLiteral("0")});
        }
    } else {
        if (mode == kIntegral) {
            for (int i = 0; i < f.n; ++i)
                b.out[size_t(i)] *= 10000.0;
        }
        const ValueRange r = valueRange(b.out.data(), f.n);
        WaveTraceDrawing::drawCentredTrace(
            p, b.out.data(), f.n, r.range(), f.left, f.top, f.w, f.h, f.yScale, f.st->nFillMode);
        // Each in the routine's own unit: phase in mrad, the filtered wave in mV, the derivative
        // (mV/s from the routine) in mV/ms, the integral (drawn times 10000, mV s) in mV ms.
        switch (mode) {
        case kPhase:
            labels = centredTraceLabels(f.top, f.h, f.yScale, r.range(), 1.0, tr("相位(mrad)"));
            break;
        case kFilter:
            labels = centredTraceLabels(f.top, f.h, f.yScale, r.range(), 1.0, tr("滤波(mV)"));
            break;
        case kDifferential:
            labels = centredTraceLabels(f.top, f.h, f.yScale, r.range(), 1e-3, tr("微分(mV/ms)"));
            break;
        default:
            labels = centredTraceLabels(f.top, f.h, f.yScale, r.range(), 0.1, tr("积分(mV·ms)"));
            break;
        }
    }
    p.restore();
    drawWaveValueLabels(p, f.left, f.top, f.w, f.h, labels);
}
