// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportTextFit.h"

#include "report/MetricsDevice.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ReportTextFit {

namespace {

constexpr int kDpi = 600;

// Metrics only: nothing is ever painted on it. Fonts at their point size come out at 600 dpi.
QPaintDevice* reference()
{
    static MetricsDevice device(100000, 100000, kDpi);
    return &device;
}

constexpr double kPxPerMm = kDpi / 25.4;
// Lines are broken a little short of the box: a device whose hinting rounds glyph advances up
// then still keeps every line inside it.
constexpr double kSlack = 0.985;

struct Span {
    int start, length;
};

// Where text breaks into lines at w pixels of the reference (one span per line).
QVector<Span> lineSpans(const QFont& font, const QString& text, double w)
{
    QVector<Span> spans;
    const QFont f(font, reference());
    int from = 0;
    while (from <= text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const QString para = text.mid(from, end - from);
        if (para.isEmpty()) {
            spans.append({from, 0});
        } else if (QFontMetricsF(f, reference()).horizontalAdvance(para) <= w) {
            spans.append({from, para.size()}); // the common case: one line, no layout
        } else {
            QTextLayout layout(para, f, reference());
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(w);
                spans.append({from + line.textStart(), line.textLength()});
            }
            layout.endLayout();
        }
        from = end + 1;
    }
    return spans;
}

// A line without the spaces it was broken at; the end of a paragraph keeps its spaces (a blank
// report number of spaces keeps its room).
QString lineText(const QString& text, const Span& s)
{
    QString line = text.mid(s.start, s.length);
    const int end = s.start + s.length;
    if (end < text.size() && text.at(end) != QLatin1Char('\n'))
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    return line;
}

QVector<double> candidateSizes(double own, double floorPt)
{
    QVector<double> sizes{own};
    for (double pt = own - kSizeStep; pt > floorPt + 1e-9; pt -= kSizeStep)
        sizes.append(pt);
    if (floorPt < own)
        sizes.append(floorPt);
    return sizes;
}

// The fit at size pt with at most maxLines lines, or an empty optional font when it does not fit
// and cutting is not allowed.
bool fitAt(const QFont& font, const QString& text, double widthMm, int maxLines, bool mayCut, Fit& out)
{
    const double w = std::max(0.0, widthMm) * kPxPerMm * kSlack;
    const QVector<Span> spans = lineSpans(font, text, w);
    if (spans.size() <= maxLines) {
        out.font = font;
        out.lines.clear();
        for (const Span& s : spans)
            out.lines << lineText(text, s);
        out.cut = false;
        return true;
    }
    if (!mayCut)
        return false;
    out.font = font;
    out.lines.clear();
    out.cut = true;
    if (maxLines <= 0)
        return true;
    for (int i = 0; i < maxLines - 1; ++i)
        out.lines << lineText(text, spans[i]);
    QString rest = text.mid(spans[maxLines - 1].start);
    rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.lines << QFontMetricsF(QFont(font, reference()), reference()).elidedText(rest, Qt::ElideRight, w);
    return true;
}

} // namespace

double points(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
}

QFont withPoints(const QFont& font, double pt)
{
    QFont f = font;
    f.setPointSizeF(pt);
    return f;
}

double widthMm(const QFont& font, const QString& text)
{
    return QFontMetricsF(QFont(font, reference()), reference()).horizontalAdvance(text) / kPxPerMm;
}

double lineSpacingMm(const QFont& font)
{
    // A little space between lines: the face's own leading is none at all.
    return 1.08 * QFontMetricsF(QFont(font, reference()), reference()).height() / kPxPerMm;
}

QStringList wrap(const QFont& font, const QString& text, double widthMm)
{
    Fit fit;
    if (text.isEmpty())
        return {};
    fitAt(font, text, widthMm, INT_MAX, false, fit);
    return fit.lines;
}

double Fit::heightMm(int count) const
{
    return (count < 0 ? lines.size() : count) * lineSpacingMm(font);
}

namespace {

// At the largest candidate size where text fits in the lines linesAt(font) allows; at the last
// one, cut to them.
template <typename LinesAt>
Fit fitSizes(const QFont& font, const QString& text, double widthMm, double floorPt, LinesAt linesAt)
{
    Fit fit;
    fit.font = font;
    if (text.isEmpty())
        return fit;
    const QVector<double> sizes = candidateSizes(points(font), floorPt);
    for (int i = 0; i < sizes.size(); ++i) {
        const QFont f = withPoints(font, sizes[i]);
        if (fitAt(f, text, widthMm, linesAt(f), i + 1 == sizes.size(), fit))
            break;
    }
    return fit;
}

} // namespace

Fit fitLines(const QFont& font, const QString& text, double widthMm, int maxLines, double floorPt)
{
    return fitSizes(font, text, widthMm, floorPt, [maxLines](const QFont&) { return maxLines; });
}

Fit fitBox(const QFont& font, const QString& text, double widthMm, double heightMm, double floorPt)
{
    return fitSizes(font, text, widthMm, floorPt,
        [heightMm](const QFont& f) { return int(std::floor((heightMm + 1e-6) / lineSpacingMm(f))); });
}

QVector<double> shareWidth(const QVector<double>& wanted, double widthMm)
{
    const int n = wanted.size();
    QVector<double> out(n, 0.0);
    if (n == 0)
        return out;
    const double total = std::accumulate(wanted.begin(), wanted.end(), 0.0);
    if (total <= widthMm) {
        const double spare = (widthMm - total) / n;
        for (int i = 0; i < n; ++i)
            out[i] = wanted[i] + spare;
        return out;
    }
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return wanted[a] < wanted[b]; });
    double remaining = widthMm;
    int left = n, i = 0;
    for (; i < n && wanted[order[i]] <= remaining / left; ++i, --left) {
        out[order[i]] = wanted[order[i]];
        remaining -= wanted[order[i]];
    }
    for (; i < n; ++i)
        out[order[i]] = remaining / left;
    return out;
}

QVector<double> placeRow(
    const QVector<double>& want, const QVector<double>& width, double lo, double hi, double gap)
{
    const int n = want.size();
    QVector<double> out(n, std::nan(""));
    QVector<int> order;
    if (n > 0)
        order << n - 1;
    if (n > 1)
        order << 0;
    for (int i = 1; i + 1 < n; ++i)
        order << i;
    QVector<QPair<double, double>> kept;
    for (int i : order) {
        const double start = std::max(lo, std::min(want[i], hi - width[i]));
        const double end = start + width[i];
        const bool clear = std::all_of(kept.begin(), kept.end(),
            [&](const QPair<double, double>& k) { return end + gap <= k.first || start >= k.second + gap; });
        if (!clear)
            continue;
        kept.append({start, end});
        out[i] = start;
    }
    return out;
}

} // namespace ReportTextFit
