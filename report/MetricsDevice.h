// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPaintDevice>

#include <climits>

// A paint device of a given size and resolution that only answers for its metrics: what fonts
// and texts are measured against (ReportTextFit's 600 dpi reference). A subclass that records
// what is drawn gives it a paint engine.
class MetricsDevice : public QPaintDevice {
public:
    MetricsDevice(int width, int height, int dpi)
        : m_w(width)
        , m_h(height)
        , m_dpi(dpi)
    {
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_w;
        case PdmHeight:
            return m_h;
        case PdmWidthMM:
            return int(qint64(m_w) * 254 / (10 * m_dpi));
        case PdmHeightMM:
            return int(qint64(m_h) * 254 / (10 * m_dpi));
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_w, m_h, m_dpi;
};
