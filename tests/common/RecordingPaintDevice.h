// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A paint device that keeps what was drawn on it instead of pixels: the texts with their font,
// position and the clip in force, the lines, the rectangles and the polylines. Tests check a
// drawing routine's output through it rather than through pixels.

#include "report/MetricsDevice.h"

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

// Captures painter output as lists of geometry in device coordinates, one list per kind of shape.
// A QPainter opened on the device gets the engine from paintEngine(), passes state changes to
// updateState() and then calls the draw overrides, which map their arguments through the stored
// transform and append them. Order is kept within a list but not between lists. Results are read
// through engine(), and the device must outlive that reference.
class RecordingPaintDevice;

class RecordingPaintEngine : public QPaintEngine {
public:
    // The font is kept as the painter passed it, so a scaling transform changes pos and clip but
    // not the font size.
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
    // Nothing is cleared here, so a second painter on the same device appends to what the first
    // one recorded.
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
        // clipBoundingRect() is in logical coordinates; mapping it makes it comparable with pos.
        // Under rotation the result is the bounding box.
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
        // A two-point polyline is filed as a line: (0,0), (10,0) lands in lines, while three
        // points, or a closed polygon, go to polylines.
        if (mode == PolylineMode && n == 2)
            lines.append(QLineF(poly[0], poly[1]));
        else
            polylines.append(poly);
    }
    // Shapes that reach the engine as paths leave no trace in the lists.
    void drawPath(const QPainterPath&) override { }

    QStringList allText() const
    {
        QStringList out;
        // Qt may split one drawText() call into several items, each a separate entry here.
        for (const Text& t : texts)
            out << t.text;
        return out;
    }
};

class RecordingPaintDevice : public MetricsDevice {
public:
    RecordingPaintDevice(int width, int height, int dpi = 96)
        : MetricsDevice(width, height, dpi)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingPaintEngine& engine() const { return m_engine; }

private:
    // Mutable because paintEngine() is const yet must hand out a writable engine.
    mutable RecordingPaintEngine m_engine;
};
