// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A paint device that keeps what was drawn on it instead of pixels: the texts with their font,
// position and the clip in force, the lines, the rectangles and the polylines. Tests check a
// drawing routine's output through it rather than through pixels.

#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTextItem>
#include <QVector>

class RecordingPaintDevice;

class RecordingPaintEngine : public QPaintEngine {
public:
    struct Text {
        QString text;
        QFont font;
        QPointF pos; // start of the baseline
        QRectF clip; // the painter's clip when it was drawn; null without one
    };
    QVector<Text> texts;
    QVector<QLineF> lines;
    QVector<QRectF> rects;
    QVector<QPolygonF> polylines;
    QVector<QRectF> ellipses;
    QTransform transform;

    RecordingPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QRectF clip;
        if (painter() && painter()->hasClipping())
            clip = transform.mapRect(painter()->clipBoundingRect());
        texts.append({item.text(), item.font(), transform.map(p), clip});
    }
    void drawLines(const QLineF* l, int n) override
    {
        for (int i = 0; i < n; ++i)
            lines.append(transform.map(l[i]));
    }
    void drawLines(const QLine* l, int n) override
    {
        for (int i = 0; i < n; ++i)
            lines.append(transform.map(QLineF(l[i])));
    }
    void drawRects(const QRectF* r, int n) override
    {
        for (int i = 0; i < n; ++i)
            rects.append(transform.mapRect(r[i]));
    }
    void drawRects(const QRect* r, int n) override
    {
        for (int i = 0; i < n; ++i)
            rects.append(transform.mapRect(QRectF(r[i])));
    }
    void drawEllipse(const QRectF& r) override { ellipses.append(transform.mapRect(r)); }
    void drawPolygon(const QPointF* pts, int n, PolygonDrawMode mode) override
    {
        QPolygonF poly;
        for (int i = 0; i < n; ++i)
            poly << transform.map(pts[i]);
        if (mode == PolylineMode && n == 2)
            lines.append(QLineF(poly[0], poly[1]));
        else
            polylines.append(poly);
    }
    void drawPath(const QPainterPath&) override { }

    QStringList allText() const
    {
        QStringList out;
        for (const Text& t : texts)
            out << t.text;
        return out;
    }
};

class RecordingPaintDevice : public QPaintDevice {
public:
    RecordingPaintDevice(int width, int height, int dpi = 96)
        : m_w(width)
        , m_h(height)
        , m_dpi(dpi)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingPaintEngine& engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_w;
        case PdmHeight:
            return m_h;
        case PdmWidthMM:
            return m_w * 254 / (10 * m_dpi);
        case PdmHeightMM:
            return m_h * 254 / (10 * m_dpi);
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
    mutable RecordingPaintEngine m_engine;
};
