// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/SiteSummaryPage.h"

#include "evaluation/QualityGrade.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace SiteSummaryPage {

namespace {

// Draws the site summary on one page: title, table with a bar chart beside it, three lists of test
// point names, and a note at the bottom. draw lays these out from the top in units of u, measures
// the note first, and splits the height left between the lists. tableRows turns the summary into
// text rows, and fittedNames shortens a list to the lines it is given. Text is measured on the
// device being painted, so the measured line breaks are those of the drawing.
QString tr(const char* text)
{
    return QCoreApplication::translate("SiteSummaryPage", text);
}

// One bordered table cell in the painter's current font and pen, so the caller sets both first.
// The text stays on one line, 0.6 of an average character clear of each side, and ends in "…" when
// it is too wide.
void cell(QPainter* p, const QRectF& r, const QString& text, Qt::Alignment align)
{
    p->drawRect(r);
    const QFontMetricsF fm(p->font(), p->device());
    const QRectF inner = r.adjusted(fm.averageCharWidth() * 0.6, 0, -fm.averageCharWidth() * 0.6, 0);
    p->drawText(inner, int(align | Qt::AlignVCenter), fm.elidedText(text, Qt::ElideRight, inner.width()));
}

// Bars of the class counts and of the points not evaluated, with their counts above them.
void drawChart(QPainter* p, const QRectF& r, const SiteSummary& s, const QFont& font, int penWidth)
{
    p->save();
    p->setFont(font);
    const QFontMetricsF fm(font, p->device());
    const double labelH = fm.height() * 1.6;
    const QRectF plot = r.adjusted(fm.horizontalAdvance(QStringLiteral("0000")), labelH, -labelH, -labelH);
    // Counts and labels are paired by index: the grades in order, then the points not evaluated.
    // classCounts must therefore hold kGradeCount entries.
    QVector<int> counts(s.classCounts.begin(), s.classCounts.end());
    counts.append(s.nNone);
    QStringList labels;
    for (int g = 0; g < kGradeCount; ++g)
        labels << gradeName(g);
    labels << tr("未评定");
    // At least 1, so that a site with all counts zero does not divide by zero below.
    const int top = std::max(1, *std::max_element(counts.begin(), counts.end()));
    p->setPen(QPen(Qt::black, penWidth));
    p->drawLine(plot.bottomLeft(), plot.bottomRight());
    p->drawLine(plot.bottomLeft(), plot.topLeft());
    const double slot = plot.width() / counts.size();
    for (int i = 0; i < counts.size(); ++i) {
        // The highest count fills the plot: with a top of 8, a count of 2 gets a quarter of the
        // height.
        const double h = plot.height() * counts[i] / top;
        // The bar takes the middle 60 % of its slot: in a slot 100 wide it runs from 20 to 80. The
        // count above it steps back those 20 to be centred over the whole slot.
        const QRectF bar(plot.left() + slot * (i + 0.2), plot.bottom() - h, slot * 0.6, h);
        p->fillRect(bar, i < kGradeCount ? QColor(Qt::darkGray) : QColor(Qt::lightGray));
        p->drawRect(bar);
        p->drawText(QRectF(bar.left() - slot * 0.2, bar.top() - labelH, slot, labelH),
            int(Qt::AlignHCenter | Qt::AlignBottom), QString::number(counts[i]));
        p->drawText(QRectF(plot.left() + slot * i, plot.bottom(), slot, labelH),
            int(Qt::AlignHCenter | Qt::AlignVCenter), labels[i]);
    }
    p->restore();
}

} // namespace

// One row per summary line, the share left blank where it is not finite. The rule goes in before
// the last line, so summaryLines must return at least one; its bWide flag makes draw run the name
// across the count and share columns.
QVector<TableRow> tableRows(const SiteSummary& s)
{
    QVector<TableRow> rows;
    for (const SummaryLine& line : summaryLines(s))
        rows.append({line.strLabel, QString::number(line.nCount),
            std::isfinite(line.dShare) ? percentText(line.dShare) : QString()});
    // The rule before the count of what passes under it.
    rows.insert(rows.size() - 1, {tr("合格标准"), s.rule.name(), QString(), true});
    // The last row is still the count of passes, since the rule was inserted before it. With no
    // test points its share is taken from passRate().
    if (s.nTestPoints == 0)
        rows.last().share = percentText(s.passRate());
    return rows;
}

QString fittedNames(
    const QStringList& names, const QFont& font, QPaintDevice* device, double width, int lines)
{
    if (names.isEmpty())
        return tr("无");
    const QFontMetricsF fm(font, device);
    const auto fits = [&](const QString& text) {
        // The box is practically endless in height, so the result is the full wrapped height. The
        // half unit allows for rounding.
        const QRectF box = fm.boundingRect(QRectF(0, 0, width, 1e9), int(Qt::TextWordWrap), text);
        return box.height() <= fm.lineSpacing() * lines + 0.5;
    };
    const QString all = names.join(QStringLiteral("、"));
    if (fits(all))
        return all;
    // The most names that fit with the count after them.
    int lo = 0, hi = names.size();
    const auto cut = [&](int k) {
        return QStringList(names.mid(0, k)).join(QStringLiteral("、")) + tr("……等共%1个").arg(names.size());
    };
    // Binary search for the largest k that fits. mid is rounded up so that lo = mid always
    // advances. With 10 names of which 4 fit: 5 fails, then 2, 3 and 4 fit, and lo ends at 4. k =
    // 0 is never tested, so the count alone is returned even when it does not fit.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(cut(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return cut(lo);
}

void draw(
    QPainter* painter, const QRectF& area, double u, const SiteSummary& s, const Fonts& fonts, int penWidth)
{
    painter->save();
    // Intersecting keeps any clip the caller has set; the restore at the end brings it back.
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setPen(QPen(Qt::black, penWidth));
    painter->drawRect(area);

    painter->setFont(fonts.title);
    const QRectF title(area.left(), area.top(), area.width(), 2 * u);
    painter->drawText(title, int(Qt::AlignCenter), tr("检测结果汇总"));

    const double pad = u * 0.5;
    const QVector<TableRow> rows = tableRows(s);
    // Table and chart each get half the width less 1.5 pad, leaving one pad at the edges and
    // between them. With a width of 200 and a pad of 4 the table runs from 4 to 98 and the chart
    // from 102 to 196.
    const double tableW = area.width() * 0.5 - 1.5 * pad;
    const double x0 = area.left() + pad, y0 = title.bottom();
    const double w0 = tableW * 0.5, w1 = tableW * 0.25;
    painter->setFont(fonts.table);
    cell(painter, QRectF(x0, y0, w0, u), tr("项目"), Qt::AlignHCenter);
    cell(painter, QRectF(x0 + w0, y0, w1, u), tr("数量"), Qt::AlignHCenter);
    cell(painter, QRectF(x0 + w0 + w1, y0, w1, u), tr("占比"), Qt::AlignHCenter);
    for (int i = 0; i < rows.size(); ++i) {
        const double y = y0 + (i + 1) * u;
        cell(painter, QRectF(x0, y, w0, u), rows[i].label, Qt::AlignLeft);
        if (rows[i].bWide) {
            cell(painter, QRectF(x0 + w0, y, 2 * w1, u), rows[i].count, Qt::AlignHCenter);
            continue;
        }
        cell(painter, QRectF(x0 + w0, y, w1, u), rows[i].count, Qt::AlignRight);
        cell(painter, QRectF(x0 + w0 + w1, y, w1, u), rows[i].share, Qt::AlignRight);
    }
    // The extra row is the header. The chart is given the same height as the table.
    const double tableBottom = y0 + (rows.size() + 1) * u;
    drawChart(painter,
        QRectF(area.left() + area.width() * 0.5 + pad * 0.5, y0, area.width() * 0.5 - 1.5 * pad,
            tableBottom - y0),
        s, fonts.table, penWidth);

    // The lists, each given an equal share of what is left above the note.
    painter->setFont(fonts.text);
    const QFontMetricsF fm(fonts.text, painter->device());
    const double textW = area.width() - 2 * pad;
    QStringList notes;
    notes << tr(
        "注：占比与合格率均按测点总数计；未评定的测点（无模型或模型未评定）不计入任何类别，也不计为合格。");
    // The notes are joined without a separator, so each sentence must bring its own full stop.
    if (s.nAutomatic > 0)
        notes << tr("其中%1个测点的结果为自动判读，尚未经工程师复核。").arg(s.nAutomatic);
    const QString note = notes.join(QString());
    const double noteH
        = fm.boundingRect(QRectF(0, 0, textW, 1e9), int(Qt::TextWordWrap), note).height() + pad;
    const double listTop = tableBottom + pad, listBottom = area.bottom() - noteH - pad;
    const struct {
        QString head;
        QStringList names;
    } lists[] = {
        {tr("长度不足的测点（%1个，实测长度小于设计长度的95%）：").arg(s.shortNames().size()),
            s.shortNames()},
        {tr("不合格的测点（%1个，%2）：").arg(s.failingNames().size()).arg(s.rule.name()), s.failingNames()},
        {tr("未评定的测点（%1个）：").arg(s.notEvaluated.size()), s.notEvaluated},
    };
    // Zero when table and note leave no room, so the lists never get a negative height.
    const double each = std::max(0.0, (listBottom - listTop) / 3.0);
    // One line of each share goes to the heading: 100 high with a spacing of 18 gives 5 lines, so
    // 4 for names. At least one is asked for, even in a share too low for it.
    const int lines = std::max(1, int(each / fm.lineSpacing()) - 1);
    for (int i = 0; i < 3; ++i) {
        const QRectF r(area.left() + pad, listTop + i * each, textW, each);
        painter->drawText(QRectF(r.left(), r.top(), r.width(), fm.lineSpacing()),
            int(Qt::AlignLeft | Qt::AlignVCenter), lists[i].head);
        // Indented by two average characters. fittedNames must get this reduced width, or the
        // names could wrap to more lines than it allowed.
        const QRectF body(r.left() + fm.averageCharWidth() * 2, r.top() + fm.lineSpacing(),
            r.width() - fm.averageCharWidth() * 2, r.height() - fm.lineSpacing());
        painter->drawText(body, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap),
            fittedNames(lists[i].names, fonts.text, painter->device(), body.width(), lines));
    }
    painter->drawText(QRectF(area.left() + pad, area.bottom() - noteH, textW, noteH - pad * 0.5),
        int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), note);
    painter->restore();
}

} // namespace SiteSummaryPage
