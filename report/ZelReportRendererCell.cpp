// SPDX-License-Identifier: GPL-3.0-or-later
// One test point cell of the report: title, wave, axis, bolt drawing, defect list, description.
// Every part is clipped to its own rectangle: a model saved zoomed in has marks and defects
// beyond the samples shown, and they must not spill into the neighbouring cell.
#include "report/ZelReportRenderer.h"

#include "base/Gb18030.h"
#include "evaluation/EvaluationText.h"
#include "evaluation/FlawEntity.h"
#include "evaluation/LengthScale.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Clips to r for the life of the object (the painter state is restored afterwards).
struct ClipTo {
    QPainter* p;
    ClipTo(QPainter* painter, const QRectF& r)
        : p(painter)
    {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    ~ClipTo() { p->restore(); }
};

double cut(double v)
{
    return std::trunc(v);
}

// The longest start of text that, followed by "…", fits r word-wrapped (the whole text if it fits).
QString fitWrapped(const QFontMetricsF& fm, const QRectF& r, const QString& text)
{
    const int flags = Qt::TextWordWrap | Qt::AlignLeft;
    auto fits = [&](const QString& t) { return fm.boundingRect(r, flags, t).height() <= r.height() + 0.5; };
    if (fits(text))
        return text;
    int lo = 0, hi = text.size();
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(text.left(mid) + QStringLiteral("…")))
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo) + QStringLiteral("…");
}

// Red marks and joints: 6 pixels, and at least half a millimetre on a fine printer.
double markPenWidth(QPainter* p)
{
    return std::max(6.0, p->device()->logicalDpiX() / 50.0);
}

// The points of a trace without those that stay within `tolerance` of the straight line through
// the points kept around them: a line as wide as a column shows no difference. At most kRun
// points go in one stretch, so the work stays linear.
QVector<QPointF> withoutUnseen(const QVector<QPointF>& in, double tolerance)
{
    constexpr int kRun = 32;
    if (in.size() < 3)
        return in;
    QVector<QPointF> out;
    out.reserve(in.size());
    out.append(in.first());
    int anchor = 0;
    for (int i = 1; i + 1 < in.size(); ++i) {
        // May in[anchor + 1 .. i] all go, with the line from in[anchor] to in[i + 1] drawn instead?
        const QPointF a = in[anchor], b = in[i + 1];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double length = std::hypot(dx, dy);
        bool drop = i - anchor < kRun && length > 0;
        for (int k = anchor + 1; drop && k <= i; ++k)
            drop = std::fabs(dy * (in[k].x() - a.x()) - dx * (in[k].y() - a.y())) <= tolerance * length;
        if (!drop) {
            out.append(in[i]);
            anchor = i;
        }
    }
    out.append(in.last());
    return out;
}

} // namespace

QVector<QPointF> ZelReportRenderer::tracePoints(
    const std::int32_t* s, int n, const QRectF& rect, double g, int range, double column)
{
    QVector<QPointF> out;
    if (!s || n <= 0 || range == 0)
        return out;
    const double left = rect.left(), w = rect.width(), h = rect.height();
    const double top = rect.top(), bottom = rect.top() + h, mid = top + h / 2;
    const double step = column > 0 ? column : 1.0;
    auto xAt = [&](int i) { return left + double(i) * w / n; };
    // Whole device pixels: a printed line cannot show less, and a PDF writes whole numbers short.
    auto pointAt = [&](int i) {
        const float y = float(mid - float(s[i]) * float(h) * float(g) / float(range));
        return QPointF(std::round(xAt(i)), std::round(std::clamp(double(y), top, bottom)));
    };
    auto add = [&](const QPointF& pt) {
        const int k = out.size();
        if (k > 0 && out[k - 1] == pt)
            return;
        // The middle one of three points on one row changes nothing.
        if (k > 1 && out[k - 1].y() == pt.y() && out[k - 2].y() == pt.y())
            out[k - 1] = pt;
        else
            out.append(pt);
    };
    out.reserve(std::min(n, int(w / step) * 2 + 8));
    int i = 0;
    while (i < n) {
        // The samples falling in one column: the lowest and the highest, in their order.
        const double column0 = std::floor((xAt(i) - left) / step);
        int j = i, lowest = i, highest = i;
        while (j + 1 < n && std::floor((xAt(j + 1) - left) / step) == column0) {
            ++j;
            if (s[j] < s[lowest])
                lowest = j;
            if (s[j] > s[highest])
                highest = j;
        }
        add(pointAt(std::min(lowest, highest)));
        add(pointAt(std::max(lowest, highest)));
        i = j + 1;
    }
    return out;
}

void ZelReportRenderer::drawCell(QPainter* painter, const QRectF& cell, int k)
{
    const ModelRecord& rec = m_listModels.at(k);
    const double u = m_layout.u();
    const double title = 2 * u;
    const double bolt = (m_params.rows == 2 ? 4 : 5) * u;
    const double defects = flawCount(rec) * u;
    const double desc = 3 * u;
    const double wave = cell.height() - title - defects - bolt - desc - u;
    double y = cell.top();
    drawCellTitle(painter, QRectF(cell.left(), y, cell.width(), title), k);
    y += title;
    if (wave > 0) {
        const QRectF waveRect(cell.left(), y, cell.width(), wave);
        drawWave(painter, waveRect, k);
        drawWaveAxis(painter, waveRect, k);
        y += wave;
    }
    y += u;
    drawBoltSketch(painter, QRectF(cell.left(), y, cell.width(), bolt), k);
    y += bolt;
    if (defects > 0)
        drawDefectList(painter, QRectF(cell.left(), y, cell.width(), defects), k);
    y += defects;
    drawConclusion(painter, QRectF(cell.left(), y, cell.width(), desc), k);
}

void ZelReportRenderer::drawCellTitle(QPainter* painter, const QRectF& rect, int k)
{
    const ModelRecord& rec = m_listModels.at(k);
    ClipTo clip(painter, rect.adjusted(-m_nPenWidth, -m_nPenWidth, m_nPenWidth, m_nPenWidth));
    painter->setFont(reportFont(ReportParams::ProjectFont));
    painter->setPen(QPen(Qt::black, m_nPenWidth));
    const QFontMetricsF fm(painter->font(), painter->device());
    const QString numberLabel = QStringLiteral(" 测试编号 ");
    double labelW = cut(rect.width() * 0.125);
    if (labelW < cut(fm.horizontalAdvance(numberLabel)))
        labelW = cut(rect.width() * 0.25);
    const double rowH = cut(rect.height() * 0.5);
    const double valueW = cut(rect.width() - labelW);
    const struct {
        QRectF r;
        QString text;
    } cells[] = {
        {QRectF(rect.left(), rect.top(), labelW, rowH), numberLabel},
        {QRectF(rect.left(), rect.top() + rowH, labelW, rowH), QStringLiteral(" 测试位置 ")},
        {QRectF(rect.left() + labelW, rect.top(), valueW, rowH),
            QStringLiteral(" ") + fromGb18030(rec.szTestNo, sizeof rec.szTestNo)},
        {QRectF(rect.left() + labelW, rect.top() + rowH, valueW, rowH),
            QStringLiteral(" ") + fromGb18030(rec.szTestPos, sizeof rec.szTestPos)},
    };
    for (const auto& c : cells) {
        painter->drawRect(c.r);
        painter->drawText(
            c.r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(c.text, Qt::ElideRight, c.r.width()));
    }
}

void ZelReportRenderer::drawWaveFill(
    QPainter* painter, const QVector<QPointF>& pts, const QRectF& rect, double mid, double yb, int fill)
{
    // A stroke from every point on the filled side (above the middle for 0, below for 1, both for
    // 2) to the base line, drawn as what a square-capped stroke covers: a rectangle one pen wide,
    // reaching half a pen beyond both ends. Of the points of one column (a PDF's 0.1 mm, an
    // image's pixel) only the one farthest from the base line counts: the others lie inside it.
    const double pw = m_nPenWidth;
    const double column = std::max(1.0, painter->device()->logicalDpiX() / 254.0);
    QVector<QRectF> bars;
    bars.reserve(pts.size());
    double current = std::nan("");
    const QPointF* up = nullptr;
    const QPointF* down = nullptr;
    const auto bar = [&](const QPointF* pt) {
        const double y0 = std::min(pt->y(), yb), y1 = std::max(pt->y(), yb);
        bars.append(QRectF(pt->x() - pw / 2, y0 - pw / 2, pw, y1 - y0 + pw));
    };
    const auto flush = [&]() {
        if (up)
            bar(up);
        if (down && down != up)
            bar(down);
        up = down = nullptr;
    };
    for (const QPointF& pt : pts) {
        const double c = std::floor((pt.x() - rect.left()) / column);
        if (c != current)
            flush();
        current = c;
        if (pt.y() <= mid && fill != 1 && (!up || pt.y() < up->y()))
            up = &pt;
        if (pt.y() >= mid && fill != 0 && (!down || pt.y() > down->y()))
            down = &pt;
    }
    flush();
    if (bars.isEmpty())
        return;
    if (painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster) {
        // On an image each bar is a solid span of whole pixels: the fastest fill Qt has.
        for (const QRectF& bar : qAsConst(bars))
            painter->fillRect(bar, Qt::black);
        return;
    }
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawRects(bars);
    painter->restore();
}

void ZelReportRenderer::drawWave(QPainter* painter, const QRectF& rect, int k)
{
    const std::int32_t* s = samples(k);
    if (!s)
        return;
    const ModelRecord& rec = m_listModels.at(k);
    const int n = shownCount(k);
    ClipTo clip(painter, rect.adjusted(-m_nPenWidth, -m_nPenWidth, m_nPenWidth, m_nPenWidth));
    painter->setPen(QPen(Qt::black, m_nPenWidth, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);

    double g = rec.fYScale;
    if (!(std::fabs(g) > 1e-5) || !std::isfinite(g))
        g = 1.0;
    const auto mm = std::minmax_element(s, s + n);
    const qint64 lo = *mm.first, hi = *mm.second;
    const qint64 range = hi == lo ? 1 : hi - lo;
    // 64-bit: amplified waves can span more than an int32 range.
    const int irange = int(std::min<qint64>(range, INT32_MAX));
    const double top = rect.top(), h = rect.height(), mid = top + h / 2;
    const double yb = top + double(range / 2) * h / double(range);

    // Columns of 0.1 mm on paper (a device pixel of a page image): the pen is wider than that.
    const double column = std::max(1.0, painter->device()->logicalDpiX() / 254.0);
    const QVector<QPointF> pts = tracePoints(s, n, rect, g, irange, column);
    const int fill = m_params.fillMode;
    if (fill >= 0 && fill <= 2)
        drawWaveFill(painter, pts, rect, mid, std::round(yb), fill);
    // The line itself needs fewer points than the fill: not those it would pass within half a
    // column of anyway.
    const QVector<QPointF> line = withoutUnseen(pts, 0.45 * column);
    if (painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster) {
        // On an image, Qt strokes a wide polyline as one outline with a join at every point,
        // several times slower than the segments one by one; square caps close the joins. A
        // segment at most a pixel across (most of a dense wave) is what the square-capped pen
        // covers of it, one or two solid spans, cheaper still.
        const double pw = m_nPenWidth, half = pw / 2;
        const auto span = [&](double x, double y0, double y1) {
            painter->fillRect(QRectF(x - half, std::min(y0, y1) - half, pw, std::fabs(y1 - y0) + pw),
                painter->pen().color());
        };
        QVector<QLineF> segments;
        segments.reserve(line.size());
        for (int i = 1; i < line.size(); ++i) {
            const QPointF a = line[i - 1], b = line[i];
            const double dx = b.x() - a.x();
            if (dx == 0) {
                span(a.x(), a.y(), b.y());
            } else if (std::fabs(dx) == 1) {
                const double ym = std::round((a.y() + b.y()) / 2);
                span(a.x(), a.y(), ym);
                span(b.x(), ym, b.y());
            } else {
                segments.append(QLineF(a, b));
            }
        }
        painter->drawLines(segments);
        if (line.size() == 1)
            painter->drawPoint(line[0]);
    } else {
        painter->drawPolyline(line.constData(), line.size());
    }

    if (m_params.showMarkLine) {
        painter->setPen(QPen(Qt::red, markPenWidth(painter)));
        const double d = rect.width() / n, left = rect.left();
        const double xHead = cut(rec.nHeadPos * d + left), xTail = cut(rec.nTailPos * d + left);
        const double xFree = cut(rec.nFreePos * d + left);
        const double y0 = mid - h / 20, y1 = mid + h / 20;
        painter->drawLine(QLineF(xHead, y0, xHead, y1));
        painter->drawLine(QLineF(xTail, y0, xTail, y1));
        if (xFree != xHead)
            painter->drawLine(QLineF(xFree, y0, xFree, y1));
    }
}

void ZelReportRenderer::drawWaveAxis(QPainter* painter, const QRectF& rect, int k)
{
    const std::int32_t* s = samples(k);
    if (!s)
        return;
    const ModelRecord& rec = m_listModels.at(k);
    const int n = shownCount(k);
    const double left = rect.left(), top = rect.top(), W = rect.width(), H = rect.height();
    const double h = cut(m_layout.fProjectH / 3.0), hh = cut(m_layout.fProjectH / 3.0 * 0.5);
    const double a = top + H + 2;
    // The axis owns the wave's rectangle and the gap of u below it.
    ClipTo clip(painter, QRectF(left - h, top, W + 2 * h, H + m_layout.u()));
    painter->setFont(reportFont(ReportParams::AxisFont));
    painter->setPen(QPen(Qt::black, m_nPenWidth));
    const QFontMetricsF fm(painter->font(), painter->device());

    painter->drawLine(QLineF(left, a, left, a + h));
    painter->drawLine(QLineF(left + W, a, left + W, a + h));
    painter->drawLine(QLineF(left, a, left + W, a));

    // Label rectangles 2h high, centred on x, or ending at x for the last label (kept inside).
    auto label = [&](double x, double y, const QString& text, bool last) {
        const double tw = fm.horizontalAdvance(text);
        const QRectF r(last ? x - tw : x - tw / 2, y, tw, 2 * h);
        painter->drawText(r, Qt::AlignCenter, text);
    };
    const double fs = double(std::uint32_t(rec.nSampleRate));
    if (m_params.axisMode != 0) {
        const double mps = LengthScale::metresPerSample(rec.nConcreteSegV, rec.nSampleRate);
        const auto ticks
            = LengthScale::ticks(rec.nHeadPos, n, left, W, mps, LengthScale::stepFor(n, mps, 30));
        const double ly = cut(a + 2 - double(int(h) / 2));
        for (const LengthScale::Tick& t : ticks) {
            painter->drawLine(QLineF(t.x, a + 2 - h, t.x, a + 2));
            label(t.x, ly, LengthScale::label(t), t.last);
        }
    } else if (fs > 0) {
        // The shown span in microseconds, a minor tick every sixteenth of it (at least 1 us) and a
        // labelled one every fourth minor tick; "(ms)" goes on the last label drawn.
        const double T = (1000.0 / fs * n) * 1000.0;
        const qint64 g = std::max<qint64>(1, qint64(T * 0.0625));
        const qint64 major = 4 * g;
        const double ly = cut(a - double(int(h) / 2));
        qint64 lastMajor = 0;
        for (qint64 i = major; i <= qint64(T); i += major)
            lastMajor = i;
        for (qint64 i = g; i <= qint64(T); i += g) {
            const double x = left + double(i) * W / T;
            if (i % major == 0) {
                painter->drawLine(QLineF(x, a - h, x, a));
                QString text = QString::asprintf("%.3f", double(i) / 1000.0);
                if (i == lastMajor)
                    text += QStringLiteral("(ms)");
                label(x, ly, text, i == lastMajor);
            } else {
                painter->drawLine(QLineF(x, a - hh, x, a));
            }
        }
        const QString zero = QString::asprintf("%.3f", 0.0);
        painter->drawText(
            QRectF(left + 2, cut(a - double(int(h) / 2)), cut(1.1 * fm.horizontalAdvance(zero)), 2 * h),
            Qt::AlignCenter, zero);
    }

    // The edges of the wave stand for +range/2 and -range/2 (at the model's vertical scale).
    double g = rec.fYScale;
    if (!(std::fabs(g) > 1e-5) || !std::isfinite(g))
        g = 1.0;
    const auto mm = std::minmax_element(s, s + n);
    const qint64 range = *mm.second == *mm.first ? 1 : qint64(*mm.second) - *mm.first;
    const qint64 edge = qint64(std::llround(double(range) / 2.0 / g));
    const QString topText = QStringLiteral(" %1").arg(edge);
    const QString zeroText = QStringLiteral(" 0");
    const QString bottomText = QStringLiteral(" %1").arg(-edge);
    // On a white ground: the head pulse runs right under them.
    auto amplitude = [&](const QRectF& r, int flags, const QString& text) {
        painter->fillRect(fm.boundingRect(r, flags, text), Qt::white);
        painter->drawText(r, flags, text);
    };
    amplitude(QRectF(left, top + 2, fm.horizontalAdvance(topText) + 10, h), Qt::AlignHCenter, topText);
    amplitude(
        QRectF(left + 2, top + H / 2 - h, fm.horizontalAdvance(zeroText) + 10, h), Qt::AlignLeft, zeroText);
    amplitude(QRectF(left, top + H - 2 * h, fm.horizontalAdvance(bottomText) + 10, h), Qt::AlignHCenter,
        bottomText);
}

void ZelReportRenderer::drawBoltSketch(QPainter* painter, const QRectF& rectF, int k)
{
    const ModelRecord& rec = m_listModels.at(k);
    const QRect rect = rectF.toRect();
    const int left = rect.left(), top = rect.top(), W = rect.width(), H = rect.height();
    const int n = shownCount(k);
    ClipTo clip(painter, QRectF(rect).adjusted(-m_nPenWidth, -m_nPenWidth, m_nPenWidth, m_nPenWidth));
    // Floating point: an integer W / n is 0 for more samples than pixels.
    const double d = double(W) / n;
    const double xf = cut(rec.nFreePos * d), xh = cut(rec.nHeadPos * d), xt = cut(rec.nTailPos * d);
    const QPen black(Qt::black, m_nPenWidth);
    painter->setPen(black);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->drawRect(QRectF(left + xf, top, W - xf, H));
    painter->fillRect(QRectF(left + xf, top + H / 5.0, xt - xf, 3.0 * H / 5), Qt::gray);

    for (int i = 0; i < flawCount(rec); ++i) {
        const FlawSlot& f = rec.flaws[i];
        const double xs = cut(std::int32_t(f.nStart) * d), xe = cut(std::int32_t(f.nEnd) * d);
        const QPointF centre((xs + xe) / 2 + left, 0);
        switch (std::int32_t(f.nType)) {
        case 0:
            painter->setBrush(Qt::lightGray);
            painter->drawEllipse(QPointF(centre.x(), 2.0 * H / 5 + top), (xe - xs) / 2, H / 12.0);
            break;
        case 1:
            painter->setBrush(Qt::white);
            painter->drawEllipse(QPointF(centre.x(), 2.5 * H / 5 + top), (xe - xs) / 2, H / 4.0);
            break;
        case 2:
            painter->setPen(QPen(Qt::red, markPenWidth(painter)));
            painter->drawLine(QLineF(left + xs, top + 4.0 * H / 5, left + xe, top + H / 5.0));
            painter->setPen(black);
            break;
        default:
            break;
        }
    }
    painter->fillRect(QRectF(left + xh, top + 2.0 * H / 5, xt - xh, H / 5.0), Qt::black);
}

void ZelReportRenderer::drawDefectList(QPainter* painter, const QRectF& rect, int k)
{
    const ModelRecord& rec = m_listModels.at(k);
    ClipTo clip(painter, rect.adjusted(-1, -1, 1, 1));
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::NoBrush);
    painter->setFont(reportFont(ReportParams::ResultFont));
    const QFontMetricsF fm(painter->font(), painter->device());
    const double r = m_layout.fProjectH / 3.0;
    const int fit = r > 0 ? int(rect.height() / r + 0.5) : 0;
    painter->drawRect(rect);
    auto depth = [&](int s) {
        const double m = depthMetres(rec, s);
        return std::isfinite(m) ? QString::asprintf("%.3f", m) : QStringLiteral("—");
    };
    for (int i = 0; i < flawCount(rec) && i < fit; ++i) {
        const FlawSlot& f = rec.flaws[i];
        const QString text = QStringLiteral(" %1.缺陷范围：%2~%3 m, %4, %5")
                                 .arg(i + 1)
                                 .arg(depth(f.nStart), depth(f.nEnd), FlawEntity::typeName(f.nType),
                                     FlawEntity::levelName(f.nLevel));
        const QRectF line(rect.left(), rect.top() + i * r, rect.width(), r);
        painter->drawText(
            line, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideRight, line.width()));
    }
}

void ZelReportRenderer::drawConclusion(QPainter* painter, const QRectF& rect, int k)
{
    const ModelRecord& rec = m_listModels.at(k);
    ClipTo clip(painter, rect.adjusted(-m_nPenWidth, -m_nPenWidth, m_nPenWidth, m_nPenWidth));
    painter->setPen(QPen(Qt::black, m_nPenWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    // An empty description leaves the frame empty: nothing is printed that the record does not
    // hold; a model not evaluated says so.
    const QString text = conclusionText(rec);
    if (text.isEmpty())
        return;
    painter->setFont(reportFont(ReportParams::ResultFont));
    const QFontMetricsF fm(painter->font(), painter->device());
    const QRectF box(rect.left() + 10, rect.top(), rect.width() - 20, rect.height());
    painter->setClipRect(box, Qt::IntersectClip);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, fitWrapped(fm, box, text));
}
