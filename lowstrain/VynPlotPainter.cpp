// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynPlotPainter.h"

#include "lowstrain/VynPlotMath.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Turns sample values into pixels and draws them as a waveform plot with axes, a toe mark, a
// cursor read-out and a caption. The constructor scans the traces for the largest magnitude and
// fixes the plot rectangle; xOfSample, sampleOfX and yOfValue then map through those two results,
// so a changed plot needs a new painter. paint runs the steps from back to front, and later steps
// rely on the pen, brush and hints that earlier ones leave. Dense traces on the screen take a
// shorter path, in which the fainter ones are written straight into an image and the lead trace is
// stroked over it.
QString tr(const char* text)
{
    return QCoreApplication::translate("VynPlotPainter", text);
}

const QColor kLeadColor(0x1f, 0x4e, 0x9a);
const QColor kBlowColor(0x9d, 0xb4, 0xd8);
const QColor kLeftOutColor(0xc8, 0xc8, 0xc8);
const QColor kPickedColor(0xe0, 0x8a, 0x1e);
const QColor kToeColor(0xc0, 0x28, 0x28);

} // namespace

VynPlotPainter::VynPlotPainter(const VynPlot& plot, const QRectF& area, const QFontMetricsF& fm)
    : m_p(plot)
    , m_area(area)
{
    // One scale serves all traces, so their heights can be compared. A NaN loses the comparison
    // inside std::max and is skipped, but an infinite value gets through and sets the scale back
    // to 0 below.
    for (const VynPlot::Trace& t : plot.traces)
        for (double v : t.values)
            m_dMaxAbs = std::max(m_dMaxAbs, std::abs(v));
    if (!std::isfinite(m_dMaxAbs))
        m_dMaxAbs = 0.0;
    m_dLineHeight = fm.height();
    // Room for the amplitude labels at the left, the caption (or the toe's label) above.
    double labelWidth = 0.0;
    // Asks for the same range and tick count as paintAxes, so the widths measured here are those
    // of the labels drawn later; the positions 1.0 and 0.0 are not used. This holds as long as fm
    // belongs to the font the painter has in paint.
    for (const VynPlotMath::Tick& t : VynPlotMath::rangeTicks(-m_dMaxAbs, m_dMaxAbs, 1.0, 0.0, 4, QString()))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(t.label));
    // Labels end 6 pixels left of the axis, so 10 leaves 4 to spare: a label 38 pixels wide moves
    // the axis 48 in, a narrow one leaves it at kMinLeft.
    const double left = area.left() + std::max<double>(kMinLeft, labelWidth + 10.0);
    const bool above = !plot.caption.isEmpty() || !plot.toeLabel.isEmpty();
    const double top
        = VynPlotMath::plotTopBelowCaption(area.top() + kTop, above ? int(std::ceil(fm.height())) : 0);
    const double right = area.right() - kRight;
    const double bottom = area.bottom() - (plot.bAxisLabels ? kBottom : 6);
    // An area too small for its margins still gives a plot one pixel wide and high, which keeps
    // the division by the width in sampleOfX away from zero.
    m_plot = QRectF(QPointF(left, top), QPointF(std::max(left + 1.0, right), std::max(top + 1.0, bottom)));
}

double VynPlotPainter::xOfSample(double sample) const
{
    // With a depth window the plot's width spans the window, not the record: for 0 to 10 m on 500
    // pixels, 2.5 m lies 125 from the left. Samples outside the window get an x outside the plot,
    // so callers have to limit what they draw.
    if (m_p.hasDepthWindow() && m_p.hasDepth())
        return m_plot.left()
            + (m_p.depthAt(sample) - m_p.dDepthFrom) / (m_p.dDepthTo - m_p.dDepthFrom) * m_plot.width();
    if (m_p.nSamples <= 1)
        return m_plot.left();
    // The first and last samples fall on the two edges, so n samples make n - 1 steps: of 1001
    // samples on 500 pixels, sample 500 lies at 250.
    return m_plot.left() + sample * m_plot.width() / (m_p.nSamples - 1);
}

double VynPlotPainter::sampleOfX(double x) const
{
    if (m_p.hasDepthWindow() && m_p.hasDepth()) {
        const double depth
            = m_p.dDepthFrom + (x - m_plot.left()) / m_plot.width() * (m_p.dDepthTo - m_p.dDepthFrom);
        // Solves the depth for the sample, starting at the onset. With a velocity of 4000 and
        // 0.025 ms per sample, one metre is 20 samples, so 5 m after an onset at 100 is sample
        // 200.
        const double s = m_p.nOnset + depth * 2000.0 / (m_p.dVelocity * m_p.dSampleMillis);
        // Positions beyond the record give its first or last sample. The inner max keeps the upper
        // bound from falling below the lower one when there are no samples, which std::clamp does
        // not allow.
        return std::clamp(s, 0.0, double(std::max(0, m_p.nSamples - 1)));
    }
    return VynPlotMath::sampleAtX(x, m_p.nSamples, m_plot.left(), m_plot.width());
}

double VynPlotPainter::yOfValue(double value) const
{
    return VynPlotMath::valueY(value, m_dMaxAbs, m_plot.top(), m_plot.height());
}

void VynPlotPainter::paint(QPainter& p, bool decimate) const
{
    // The steps below change pen, brush and render hints without putting them back; save and
    // restore keep that from the caller.
    p.save();
    p.setPen(QColor(0xc8, 0xd2, 0xe0));
    // The zero line comes first so that the traces cover it.
    p.drawLine(QPointF(m_plot.left(), yOfValue(0.0)), QPointF(m_plot.right(), yOfValue(0.0)));
    paintTraces(p, decimate);
    paintAxes(p);
    paintToe(p);
    paintCursor(p);
    if (!m_p.caption.isEmpty()) {
        p.setPen(Qt::black);
        // The caption shares its band with the toe's label, so it is held to the left 55 % of the
        // plot's width.
        p.drawText(QRectF(m_plot.left() + 6, m_area.top() + kTop, m_plot.width() * 0.55, m_dLineHeight),
            Qt::AlignLeft | Qt::AlignTop, m_p.caption);
    }
    p.restore();
}

namespace {

QColor roleColor(VynPlot::Role role)
{
    switch (role) {
    case VynPlot::Lead:
        return kLeadColor;
    case VynPlot::Blow:
        return kBlowColor;
    case VynPlot::Picked:
        return kPickedColor;
    // Leaves the switch for the grey below, which also serves a value outside the enumeration.
    case VynPlot::LeftOut:
        break;
    }
    return kLeftOutColor;
}

// Faint blows first, so that the lead trace lies on top.
const VynPlot::Role kDrawingOrder[] = {VynPlot::LeftOut, VynPlot::Blow, VynPlot::Picked, VynPlot::Lead};

} // namespace

void VynPlotPainter::paintTraces(QPainter& p, bool decimate) const
{
    const int n = m_p.nSamples;
    if (n < 1)
        return;
    // The samples inside the plot: all of them, or those of the depth window.
    int first = 0, end = n;
    if (m_p.hasDepthWindow() && m_p.hasDepth()) {
        // Rounding outwards takes in one sample beyond each edge, so the line reaches the border.
        // Edges at samples 99.6 and 300.2 give first 99 and end 302, that is samples 99 to 301.
        first = int(std::floor(sampleOfX(m_plot.left())));
        end = std::min(n, int(std::ceil(sampleOfX(m_plot.right()))) + 1);
    }
    // Decimation leaves up to two points per column, so it pays from more than two samples per
    // pixel on: over 1000 samples on a plot 500 wide.
    const bool dense = decimate && end - first > 2 * m_plot.width();
    bool lead = false, faint = false;
    for (const VynPlot::Trace& t : m_p.traces)
        (t.role == VynPlot::Lead ? lead : faint) = true;
    // Under a lead trace on the screen, the blows go into one image, column by column: through
    // QPainter, sixteen blows of 8192 samples cost most of a frame however they are decimated.
    const bool layered = dense && lead && faint;
    if (layered)
        paintFaintLayer(p, first, end);
    // Decimated, a trace is a dense run of short steps that antialiasing only blurs, at several
    // times the cost.
    p.setRenderHint(QPainter::Antialiasing, !dense);
    for (VynPlot::Role role : kDrawingOrder) {
        if (layered && role != VynPlot::Lead)
            continue;
        for (const VynPlot::Trace& t : m_p.traces) {
            if (t.role != role)
                continue;
            // A trace may hold fewer values than nSamples; it then stops at its own last one.
            const int count = std::min(end, int(t.values.size()));
            QPolygonF line;
            if (dense) {
                // Each pixel column's lowest and highest value, in the order they come; one point
                // where they are less than a pixel apart. The line stroker's cost goes with the
                // number of segments, so a flat stretch should not cost two per column.
                line.reserve(int(2 * m_plot.width()) + 4);
                // lo and hi are sample indices, not values, so that flush can tell which extreme
                // came first; column -1 means that nothing has been gathered yet.
                int column = -1, lo = 0, hi = 0;
                auto flush = [&] {
                    if (column < 0)
                        return;
                    // Puts the extremes back in time order: with the lowest value at sample 45 and
                    // the highest at 41, the line goes through 41 and then 45.
                    const int a = std::min(lo, hi), b = std::max(lo, hi);
                    const double ya = yOfValue(t.values[a]), yb = yOfValue(t.values[b]);
                    if (std::abs(ya - yb) < 1.0) {
                        line << QPointF(xOfSample(a), (ya + yb) / 2.0);
                        return;
                    }
                    line << QPointF(xOfSample(a), ya) << QPointF(xOfSample(b), yb);
                };
                for (int i = first; i < count; ++i) {
                    const int c = int(xOfSample(i));
                    if (c != column) {
                        // Must run before the three variables are overwritten, since flush reads
                        // the finished column from them.
                        flush();
                        column = c;
                        lo = hi = i;
                    } else if (t.values[i] < t.values[lo])
                        lo = i;
                    else if (t.values[i] > t.values[hi])
                        hi = i;
                }
                // No later sample closes the last column, so it is written out here.
                flush();
            } else {
                line.reserve(std::max(0, count - first));
                for (int i = first; i < count; ++i)
                    line << QPointF(xOfSample(i), yOfValue(t.values[i]));
            }
            // One-pixel cosmetic pens on the screen: Qt draws them with its fast line stroker,
            // where a wider pen makes it outline and fill every segment (tens of ms for 17 traces).
            // The page draws the lead trace a little heavier, in device-independent width.
            QPen pen(roleColor(role), decimate ? 1.0 : (role == VynPlot::Lead ? 1.4 : 1.0));
            pen.setCosmetic(decimate);
            if (role == VynPlot::LeftOut)
                pen.setStyle(Qt::DashLine);
            p.setPen(pen);
            p.drawPolyline(line);
        }
    }
    // The axes and marks drawn next are straight lines that should stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
}

void VynPlotPainter::paintFaintLayer(QPainter& p, int first, int end) const
{
    // The image is built in physical pixels: at a ratio of 2, a sample 10 units right of the
    // plot's edge goes to column 20.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QRect r = m_plot.toAlignedRect();
    QImage layer(r.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    const int w = layer.width(), h = layer.height();
    uchar* bits = layer.bits();
    // Rows are addressed by the image's own line length in bytes, which may include padding after
    // the last pixel.
    const qsizetype stride = layer.bytesPerLine();
    for (VynPlot::Role role : kDrawingOrder) {
        if (role == VynPlot::Lead)
            continue;
        // The role colours are opaque, so their plain value is also their premultiplied one and
        // can be stored without conversion. Later roles overwrite earlier ones pixel by pixel.
        const QRgb rgb = roleColor(role).rgba();
        for (const VynPlot::Trace& t : m_p.traces) {
            if (t.role != role)
                continue;
            const int count = std::min(end, int(t.values.size()));
            // Each column from its lowest to its highest value, joined to the last value of the
            // column before.
            int column = -1;
            // before is the row where the previous column ended; -1 marks a trace's first column,
            // which has nothing to join.
            double lo = 0.0, hi = 0.0, columnLast = 0.0, before = -1.0;
            auto flush = [&] {
                // The range holds a sample beyond each edge of a depth window, whose column may
                // lie outside the image; writing it would leave the row.
                if (column < 0 || column >= w)
                    return;
                // Without the join a steep flank would break into separate dashes. A column from
                // row 10 to 14 after one that ended at row 6 is filled from 6 to 14.
                const double top = before >= 0.0 ? std::min(lo, before) : lo;
                const double bottom = before >= 0.0 ? std::max(hi, before) : hi;
                const int y0 = std::clamp(int(std::floor(top)), 0, h - 1);
                const int y1 = std::clamp(int(std::ceil(bottom)), 0, h - 1);
                for (int y = y0; y <= y1; ++y)
                    reinterpret_cast<QRgb*>(bits + y * stride)[column] = rgb;
            };
            for (int i = first; i < count; ++i) {
                const int c = int((xOfSample(i) - r.left()) * dpr);
                const double y = (yOfValue(t.values[i]) - r.top()) * dpr;
                if (c != column) {
                    // flush still needs the old value of before, so it comes first; columnLast
                    // then holds the finished column's last row, because it is updated at the end
                    // of each pass.
                    flush();
                    before = column >= 0 ? columnLast : -1.0;
                    column = c;
                    lo = hi = y;
                } else {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
                columnLast = y;
            }
            flush();
        }
    }
    // Tells drawImage to show the image at the plot's logical size instead of enlarging it by the
    // ratio.
    layer.setDevicePixelRatio(dpr);
    p.drawImage(QPointF(r.topLeft()), layer);
}

void VynPlotPainter::paintAxes(QPainter& p) const
{
    const QFontMetricsF fm(p.font());
    p.setPen(Qt::black);
    const double axisY = m_plot.bottom();
    p.drawLine(QPointF(m_plot.left(), axisY), QPointF(m_plot.right(), axisY));
    p.drawLine(QPointF(m_plot.left(), m_plot.top()), QPointF(m_plot.left(), axisY));

    // The amplitude scale, in the units of the samples as processed.
    for (const VynPlotMath::Tick& t :
        VynPlotMath::rangeTicks(-m_dMaxAbs, m_dMaxAbs, m_plot.bottom(), m_plot.top(), 4, QString())) {
        p.drawLine(QPointF(m_plot.left() - 4, t.x), QPointF(m_plot.left(), t.x));
        const double tw = fm.horizontalAdvance(t.label);
        // Centres the text on its tick, then keeps the outermost labels from rising above the plot
        // or sinking below the axis.
        const double y = std::clamp(t.x + fm.ascent() / 2.0 - 1.0, m_plot.top() + fm.ascent() - 2.0, axisY);
        p.drawText(QPointF(m_plot.left() - 6 - tw, y), t.label);
    }

    QVector<VynPlotMath::Tick> ticks;
    // The three cases follow xOfSample: the window's depths, the depths of the whole record, or
    // time. Time covers n - 1 intervals, so 1001 samples of 0.025 ms end at 25 ms.
    if (m_p.hasDepthWindow() && m_p.hasDepth())
        ticks = VynPlotMath::rangeTicks(
            m_p.dDepthFrom, m_p.dDepthTo, m_plot.left(), m_plot.right(), 12, tr("(m)"), 0.0);
    else if (m_p.showsDepth())
        ticks = VynPlotMath::rangeTicks(m_p.depthAt(0), m_p.depthAt(std::max(0, m_p.nSamples - 1)),
            m_plot.left(), m_plot.right(), 12, tr("(m)"), 0.0);
    else
        ticks = VynPlotMath::ticks(
            std::max(0, m_p.nSamples - 1) * m_p.dSampleMillis, m_plot.left(), m_plot.width(), 12, tr("(ms)"));
    for (const VynPlotMath::Tick& t : ticks) {
        // Without labels the constructor reserves just 6 pixels below the axis, hence the shorter
        // ticks.
        p.drawLine(QPointF(t.x, axisY), QPointF(t.x, axisY + (m_p.bAxisLabels ? 5 : 3)));
        if (!m_p.bAxisLabels)
            continue;
        const double tw = fm.horizontalAdvance(t.label);
        // A label at the left end may reach into the margin, but one at the right end is pushed
        // back inside the plot.
        const double x = std::clamp(t.x - tw / 2.0, m_area.left(), m_plot.right() - tw);
        p.drawText(QPointF(x, axisY + 6 + fm.ascent()), t.label);
    }
}

void VynPlotPainter::paintToe(QPainter& p) const
{
    if (m_p.dToeSample < 0.0 || m_p.nSamples < 2)
        return;
    // A toe past the end of the record is drawn at its last sample. The test below drops one
    // outside the depth window, with half a pixel of tolerance for rounding at the edges.
    const double x = xOfSample(std::min(m_p.dToeSample, double(m_p.nSamples - 1)));
    if (x < m_plot.left() - 0.5 || x > m_plot.right() + 0.5)
        return;
    QPen pen(kToeColor, 1.5, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(x, m_plot.top()), QPointF(x, m_plot.bottom()));
    // A handle on the axis to take hold of.
    p.setPen(Qt::NoPen);
    p.setBrush(kToeColor);
    const double y = m_plot.bottom();
    p.drawPolygon(QPolygonF({QPointF(x, y - 7), QPointF(x - 5, y), QPointF(x + 5, y)}));
    // paintCursor outlines its box with drawRect, which would fill it in the toe's colour if this
    // brush stayed set.
    p.setBrush(Qt::NoBrush);
    if (m_p.toeLabel.isEmpty())
        return;
    const QFontMetricsF fm(p.font());
    const double tw = fm.horizontalAdvance(m_p.toeLabel);
    // Beside the mark, on the side with room, in the band above the plot.
    double tx = x + 4;
    // With the mark at 480, a label 40 wide and the plot's edge at 500, the right side would end
    // at 524, so the text starts at 436 instead.
    if (tx + tw > m_plot.right())
        tx = std::max(m_plot.left(), x - 4 - tw);
    p.setPen(kToeColor);
    p.drawText(QPointF(tx, m_area.top() + kTop + fm.ascent()), m_p.toeLabel);
}

void VynPlotPainter::paintCursor(QPainter& p) const
{
    if (m_p.dCursorSample < 0.0 || m_p.nSamples < 1)
        return;
    const double x = xOfSample(m_p.dCursorSample);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.0, Qt::DotLine));
    p.drawLine(QPointF(x, m_plot.top()), QPointF(x, m_plot.bottom()));
    const QString text = m_p.readoutAt(m_p.dCursorSample);
    const QFontMetricsF fm(p.font());
    // Sized from the text and set 4 pixels in from the plot's right edge, so the read-out keeps
    // its place while the cursor moves.
    const QRectF box(m_plot.right() - fm.horizontalAdvance(text) - 12, m_plot.top() + 2,
        fm.horizontalAdvance(text) + 8, fm.height() + 2);
    // Filled before the text and nearly opaque, so that traces beneath do not disturb the reading.
    p.fillRect(box, QColor(255, 255, 255, 230));
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawRect(box);
    p.drawText(box, Qt::AlignCenter, text);
}
