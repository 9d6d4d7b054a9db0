// SPDX-License-Identifier: GPL-3.0-or-later
// One test point cell of the report: title, wave, axis, bolt drawing, defect list, description.
// Every part is clipped to its own rectangle: a model saved zoomed in has marks and defects
// beyond the samples shown, and they must not spill into the neighbouring cell.
#include "report/ZelReportRenderer.h"

#include "base/Gb18030.h"
#include "evaluation/EvaluationText.h"
#include "evaluation/FlawEntity.h"
#include "evaluation/LengthScale.h"

#include <QCoreApplication>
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

QString ZelReportRenderer::defectText(const ModelRecord& rec, int i) const
{
    auto depth = [&](int s) {
        const double m = depthMetres(rec, s);
        return std::isfinite(m) ? QString::asprintf("%.3f", m) : QStringLiteral("—");
    };
    const FlawSlot& f = rec.flaws[i];
    return QCoreApplication::translate("ZelReportRenderer", "%1.缺陷范围：%2~%3 m, %4, %5")
        .arg(i + 1)
        .arg(depth(f.nStart), depth(f.nEnd), FlawEntity::typeName(f.nType), FlawEntity::levelName(f.nLevel));
}

QVector<ReportTextFit::Fit> ZelReportRenderer::defectFits(
    const ModelRecord& rec, double widthMm, double pt) const
{
    const QFont font = ReportTextFit::withPoints(paperFont(ReportParams::ResultFont), pt);
    QVector<ReportTextFit::Fit> fits;
    for (int i = 0; i < flawCount(rec); ++i)
        fits << ReportTextFit::fitLines(font, defectText(rec, i), widthMm, 2, pt);
    return fits;
}

double ZelReportRenderer::blockHeightMm(const QVector<ReportTextFit::Fit>& fits)
{
    double h = 0;
    for (const ReportTextFit::Fit& f : fits)
        h += f.heightMm();
    return h;
}

ZelReportRenderer::CellLayout ZelReportRenderer::cellLayout(const QRectF& cell, int k) const
{
    return rowLayout(cell, {k});
}

ZelReportRenderer::CellLayout ZelReportRenderer::rowLayout(const QRectF& cell, const QVector<int>& ks) const
{
    using namespace ReportTextFit;
    const double p = m_layout.pxPerMm;
    const double W = cell.width() / p, H = cell.height() / p, u = m_layout.u / p;
    const QFont result = paperFont(ReportParams::ResultFont);
    const QFont axis = paperFont(ReportParams::AxisFont);
    const double inner = W - 2 * kPadXMm;

    // Every part as high as the cell of the row that needs most, so that the parts line up.
    double titleRows[2] = {0, 0};
    QStringList descs;
    for (int k : ks) {
        const TitleFits t = titleFits(cell.width(), k);
        titleRows[0] = std::max(titleRows[0], t.rowH[0] / p);
        titleRows[1] = std::max(titleRows[1], t.rowH[1] / p);
        const ModelRecord& rec = m_listModels.at(k);
        descs << fromGb18030(rec.szResultDesc, sizeof rec.szResultDesc);
    }
    const double titleH = titleRows[0] + titleRows[1];
    const double axisH = std::max(u, lineSpacingMm(axis) + 2 * kPadYMm);
    const double boltPref = (m_params.rows == 2 ? 4 : 5) * u, boltMin = 1.5 * u;
    // What the amplitude labels need, and never less than a quarter of the cell.
    const double waveFloor = std::max(0.25 * H, 3.5 * lineSpacingMm(axis) + 2 * kPadYMm);
    const double fixed = titleH + axisH;
    auto defectsH = [&](double pt) {
        double h = 0;
        for (int k : ks) {
            const ModelRecord& rec = m_listModels.at(k);
            if (flawCount(rec))
                h = std::max(h, blockHeightMm(defectFits(rec, inner, pt)) + 2 * kPadYMm);
        }
        return h;
    };
    auto descNeed = [&](double pt) {
        const QFont f = withPoints(result, pt);
        double h = 0;
        for (const QString& desc : descs)
            if (!desc.isEmpty())
                h = std::max(h, wrap(f, desc, inner).size() * lineSpacingMm(f) + 2 * kPadYMm);
        return h;
    };

    // In this order until the wave keeps its floor: all at their size (the description in at least
    // 3u); the description in what it needs and a lower bolt drawing; smaller result texts.
    const double own = points(result);
    double pt = own, bolt = boltPref;
    double defects = defectsH(pt), conclusion = std::max(descNeed(pt), 3 * u);
    double wave = H - fixed - bolt - defects - conclusion;
    if (wave < waveFloor) {
        conclusion = std::max(descNeed(pt), u);
        bolt = std::clamp(
            boltPref - (waveFloor - (H - fixed - bolt - defects - conclusion)), boltMin, boltPref);
        wave = H - fixed - bolt - defects - conclusion;
    }
    for (double next = own - kSizeStep; wave < waveFloor && own > kFloorPoints; next -= kSizeStep) {
        pt = std::max(next, kFloorPoints);
        bolt = boltMin;
        defects = defectsH(pt);
        conclusion = std::max(descNeed(pt), u);
        wave = H - fixed - bolt - defects - conclusion;
        if (pt <= kFloorPoints)
            break;
    }
    if (wave < waveFloor) {
        // Even the smallest texts do not fit: they keep what is left beside the wave's floor and
        // lose their end (the description first keeps a line).
        const double room = std::max(0.0, H - fixed - bolt - waveFloor);
        conclusion = descNeed(pt) <= 0 ? std::min(conclusion, room)
                                       : std::min(conclusion, std::max(room - defects, std::min(u, room)));
        defects = std::min(defects, room - conclusion);
        wave = H - fixed - bolt - defects - conclusion;
    }

    CellLayout c;
    c.resultPoints = pt;
    double y = cell.top();
    auto take = [&](double heightMm) {
        const QRectF r(cell.left(), y, cell.width(), std::max(0.0, heightMm) * p);
        y += r.height();
        return r;
    };
    c.title = take(titleH);
    c.titleFirstRow = titleRows[0] * p;
    c.wave = take(wave);
    c.axis = take(axisH);
    c.bolt = take(bolt);
    c.defects = take(defects);
    c.conclusion = take(conclusion);
    return c;
}

ZelReportRenderer::TitleFits ZelReportRenderer::titleFits(double widthPx, int k) const
{
    const ModelRecord& rec = m_listModels.at(k);
    const QFont font = paperFont(ReportParams::ProjectFont);
    const double p = m_layout.pxPerMm;
    TitleFits t;
    // The label column: an eighth of the cell, or a quarter when " 测试编号 " needs more.
    t.labelW = cut(widthPx * 0.125);
    if (t.labelW < cut(p * ReportTextFit::widthMm(font, QStringLiteral(" 测试编号 "))))
        t.labelW = cut(widthPx * 0.25);
    const double labelMm = t.labelW / p - 2 * kPadXMm, valueMm = (widthPx - t.labelW) / p - 2 * kPadXMm;
    using ReportTextFit::fitLines;
    t.fits[0] = fitLines(font, QCoreApplication::translate("ZelReportRenderer", "测试编号"), labelMm, 2);
    t.fits[1] = fitLines(font, fromGb18030(rec.szTestNo, sizeof rec.szTestNo), valueMm, 2);
    t.fits[2] = fitLines(font, QCoreApplication::translate("ZelReportRenderer", "测试位置"), labelMm, 2);
    t.fits[3] = fitLines(font, fromGb18030(rec.szTestPos, sizeof rec.szTestPos), valueMm, 3);
    // Each row as high as its longer text needs.
    for (int r = 0; r < 2; ++r)
        t.rowH[r] = std::max({m_layout.u, p * (t.fits[2 * r].heightMm() + 2 * kPadYMm),
            p * (t.fits[2 * r + 1].heightMm() + 2 * kPadYMm)});
    return t;
}

void ZelReportRenderer::drawCell(QPainter* painter, const QRectF& cell, int k)
{
    drawCell(painter, cellLayout(cell, k), k);
}

void ZelReportRenderer::drawCell(QPainter* painter, const CellLayout& c, int k)
{
    drawCellTitle(painter, c.title, k, c.titleFirstRow);
    if (c.wave.height() > 0) {
        drawWave(painter, c.wave, k);
        drawWaveAxis(painter, c.wave, k);
    }
    drawBoltSketch(painter, c.bolt, k);
    if (c.defects.height() > 0)
        drawDefectList(painter, c.defects, k, c.resultPoints);
    drawConclusion(painter, c.conclusion, k, c.resultPoints);
}

void ZelReportRenderer::drawCellTitle(QPainter* painter, const QRectF& rect, int k, double firstRow)
{
    ClipTo clip(painter, rect.adjusted(-m_nPenWidth, -m_nPenWidth, m_nPenWidth, m_nPenWidth));
    painter->setPen(QPen(Qt::black, m_nPenWidth));
    painter->setBrush(Qt::NoBrush);
    TitleFits t = titleFits(rect.width(), k);
    // The rest of the rectangle, if any, shared between the rows, unless the row of cells says
    // where the first one ends.
    const double spare = (rect.height() - t.rowH[0] - t.rowH[1]) / 2;
    const double heights[2] = {firstRow > 0 ? firstRow : t.rowH[0] + spare,
        firstRow > 0 ? rect.height() - firstRow : t.rowH[1] + spare};
    double y = rect.top();
    for (int r = 0; r < 2; ++r) {
        const double h = heights[r];
        const QRectF label(rect.left(), y, t.labelW, h);
        const QRectF value(rect.left() + t.labelW, y, rect.width() - t.labelW, h);
        painter->drawRect(label);
        painter->drawRect(value);
        drawFitted(painter, label, t.fits[2 * r], Qt::AlignLeft);
        drawFitted(painter, value, t.fits[2 * r + 1], Qt::AlignLeft);
        y += h;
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
    const double p = m_layout.pxPerMm;
    const QFont axisFont = paperFont(ReportParams::AxisFont);
    const double lineH = p * ReportTextFit::lineSpacingMm(axisFont);
    const double band = std::max(m_layout.u, lineH + p * 2 * kPadYMm);
    const double h = cut(m_layout.u), hh = cut(m_layout.u * 0.5);
    const double a = top + H + 2;
    // The axis owns the wave's rectangle and the band below it.
    ClipTo clip(painter, QRectF(left - m_nPenWidth, top, W + 2 * m_nPenWidth, H + band + 2));
    painter->setFont(deviceFont(axisFont));
    painter->setPen(QPen(Qt::black, m_nPenWidth));

    painter->drawLine(QLineF(left, a, left, a + h));
    painter->drawLine(QLineF(left + W, a, left + W, a + h));
    painter->drawLine(QLineF(left, a, left + W, a));

    // Labels: each number centred on its tick (the origin starting at it), the unit after the
    // last one; all inside the cell, half a space from its edges so that two cells side by side
    // keep a space between their labels, and a space apart. Where that leaves no room for one,
    // it is left out (never the first or the last).
    struct Label {
        double x;
        QString number, unit;
        bool origin;
    };
    QVector<Label> labels;
    const double fs = double(std::uint32_t(rec.nSampleRate));
    if (m_params.axisMode != 0) {
        const LengthScale::Scale scale(rec);
        const auto ticks = LengthScale::ticks(scale, 0, n, left, W, LengthScale::stepFor(scale, 0, n, 30));
        for (const LengthScale::Tick& t : ticks) {
            painter->drawLine(QLineF(t.x, a + 2 - h, t.x, a + 2));
            const QString text = LengthScale::label(t);
            const QString number = QString::number(t.metres);
            labels.append({t.x, number, text.mid(number.size()), false});
        }
    } else if (fs > 0) {
        // The shown span in microseconds, a minor tick every sixteenth of it (at least 1 us) and a
        // labelled one every fourth minor tick; "(ms)" goes on the last label drawn.
        const double T = (1000.0 / fs * n) * 1000.0;
        const qint64 g = std::max<qint64>(1, qint64(T * 0.0625));
        const qint64 major = 4 * g;
        labels.append({left, QString::asprintf("%.3f", 0.0), QString(), true});
        for (qint64 i = g; i <= qint64(T); i += g) {
            const double x = left + double(i) * W / T;
            if (i % major == 0) {
                painter->drawLine(QLineF(x, a - h, x, a));
                labels.append({x, QString::asprintf("%.3f", double(i) / 1000.0), QString(), false});
            } else {
                painter->drawLine(QLineF(x, a - hh, x, a));
            }
        }
        if (labels.size() > 1)
            labels.last().unit = QStringLiteral("(ms)");
    }
    const double space = p * ReportTextFit::widthMm(axisFont, QStringLiteral(" "));
    QVector<double> want, width;
    for (const Label& l : labels) {
        const double numberW = p * ReportTextFit::widthMm(axisFont, l.number);
        width << p * ReportTextFit::widthMm(axisFont, l.number + l.unit);
        want << (l.origin ? l.x : l.x - numberW / 2);
    }
    const QVector<double> at
        = ReportTextFit::placeRow(want, width, left + space / 2, left + W - space / 2, space);
    const double ly = a + (band - lineH) / 2;
    for (int i = 0; i < labels.size(); ++i)
        if (std::isfinite(at[i]))
            painter->drawText(QRectF(at[i], ly, width[i] + space, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                labels[i].number + labels[i].unit);

    // The edges of the wave stand for +range/2 and -range/2 (at the model's vertical scale).
    double g = rec.fYScale;
    if (!(std::fabs(g) > 1e-5) || !std::isfinite(g))
        g = 1.0;
    const auto mm = std::minmax_element(s, s + n);
    const qint64 range = *mm.second == *mm.first ? 1 : qint64(*mm.second) - *mm.first;
    const qint64 edge = qint64(std::llround(double(range) / 2.0 / g));
    const QString amplitudes[3] = {QString::number(edge), QStringLiteral("0"), QString::number(-edge)};
    // Top, middle and bottom of the wave; the middle one only where it clears the others.
    const QVector<double> rows = ReportTextFit::placeRow(
        {top + 2, top + H / 2 - lineH / 2, top + H - 2 - lineH}, {lineH, lineH, lineH}, top, top + H, 0);
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(rows[i]))
            continue;
        const QRectF box(
            left + p * kPadXMm, rows[i], p * ReportTextFit::widthMm(axisFont, amplitudes[i]) + space, lineH);
        // On a white ground: the head pulse runs right under them.
        painter->fillRect(box, Qt::white);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, amplitudes[i]);
    }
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

void ZelReportRenderer::drawDefectList(QPainter* painter, const QRectF& rect, int k, double maxPoints)
{
    using namespace ReportTextFit;
    const ModelRecord& rec = m_listModels.at(k);
    ClipTo clip(painter, rect.adjusted(-1, -1, 1, 1));
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    const double p = m_layout.pxPerMm;
    const double inner = rect.width() / p - 2 * kPadXMm, room = rect.height() / p - 2 * kPadYMm;
    // The largest size at which every line fits; at the floor, the lines that fit.
    const double own = maxPoints > 0 ? maxPoints : points(paperFont(ReportParams::ResultFont));
    QVector<Fit> fits;
    for (double pt = own;; pt = std::max(kFloorPoints, pt - kSizeStep)) {
        fits = defectFits(rec, inner, pt);
        if (blockHeightMm(fits) <= room + 1e-6 || pt <= kFloorPoints)
            break;
    }
    double y = rect.top() + p * kPadYMm;
    for (const Fit& f : fits) {
        const double h = p * f.heightMm();
        if (y + h > rect.bottom() + 0.5)
            break;
        drawFitted(painter, QRectF(rect.left(), y, rect.width(), h), f, Qt::AlignLeft);
        y += h;
    }
}

void ZelReportRenderer::drawConclusion(QPainter* painter, const QRectF& rect, int k, double maxPoints)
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
    QFont font = paperFont(ReportParams::ResultFont);
    if (maxPoints > 0)
        font = ReportTextFit::withPoints(font, std::min(maxPoints, ReportTextFit::points(font)));
    const double p = m_layout.pxPerMm;
    const ReportTextFit::Fit fit
        = ReportTextFit::fitBox(font, text, rect.width() / p - 2 * kPadXMm, rect.height() / p - 2 * kPadYMm);
    drawFitted(painter, rect, fit, Qt::AlignLeft);
}
