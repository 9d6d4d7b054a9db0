// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynReportPage.h"

#include "lowstrain/VynPlotMath.h"
#include "lowstrain/VynPlotPainter.h"
#include "report/ReportParams.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Lays one pile's trace out as a printed report page. draw works down the page with a running y,
// in units of 96 per inch: title, the pairs from fields, the line from processingText, the curve,
// then the notes; the footer alone is placed from the bottom edge. Row heights and text widths
// come from metrics of the font just set, so each setFont has to stay ahead of the metrics and
// text that depend on it. Nothing is kept between calls, and the painter gets its state back at
// the end.
QString tr(const char* text)
{
    return QCoreApplication::translate("VynReportPage", text);
}

// On a 600 dpi device the scale in draw is 600 / 96 = 6.25, so the 20-unit title covers 125 device
// pixels.
constexpr double kUnitsPerInch = 96.0;

// Sized in pixels, not points, so that the painter's scale alone sets the printed size; a point
// size would follow the device's dpi and then be scaled again. A fraction of a pixel is cut off.
QFont face(double pixels, bool bold = false)
{
    QFont f(ReportParams::cjkPrintFace());
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

QString number(int v)
{
    return QString::number(v);
}

// Zero, a negative value and NaN all fail the comparison and print as a dash; 3987.6 prints as
// 3988.
QString velocityText(double v)
{
    return v > 0.0 ? QString::number(v, 'f', 0) : tr("—");
}

} // namespace

namespace VynReportPage {

// draw recognises the last two entries by their label text, so a label changed here must be
// changed there as well, or its long text falls back to half a row.
QVector<QPair<QString, QString>> fields(const VynPileTrace& t)
{
    const VynHeader& h = t.header;
    const VynVelocity& v = t.velocity;
    QString site = tr("—");
    if (v.site.isValid())
        site = tr("%1（%2根桩）").arg(velocityText(v.site.dMean)).arg(v.site.count());
    // Without a source there is no velocity to name, so the dash stands alone instead of a number
    // with its origin.
    const QString used = v.source() == VynVelocity::None
        ? tr("—")
        : tr("%1（%2）").arg(velocityText(v.inForce()), v.sourceName());
    return {
        {tr("工程名称:"), h.projectName()},
        {tr("桩号:"), h.pileNo()},
        {tr("检测日期:"), h.testDate()},
        {tr("数据文件:"), t.fileName},
        {tr("桩形状:"), VynHeader::nameOf(VynHeader::pileShapeNames(), h.pileShape())},
        {tr("桩径(mm):"), number(h.pileDiameter())},
        {tr("桩长(m):"), number(h.pileLength())},
        {tr("砼等级:"), VynHeader::nameOf(VynHeader::concreteGradeNames(), h.concreteGrade())},
        {tr("波速(m/s):"), number(h.waveVelocity())},
        {tr("标定波速(m/s):"), v.dCalibrated > 0.0 ? velocityText(v.dCalibrated) : tr("未标定")},
        {tr("场地平均波速(m/s):"), site},
        {tr("采用波速(m/s):"), used},
        {tr("采样点数:"), number(h.sampleNum())},
        {tr("采样间隔(us):"), number(h.sampleInterval())},
        {tr("低通(Hz):"), number(h.lowPass())},
        {tr("高通(Hz):"), number(h.highPass())},
        {tr("指数放大:"), number(h.expAmplification())},
        {tr("放大位置:"), number(h.ampPosition())},
        {tr("传感器类型:"), VynHeader::nameOf(VynHeader::sensorTypeNames(), h.sensorType())},
        {tr("灵敏度(mV/g):"), QString::number(double(h.sensitivity()), 'f', 1)},
        {tr("点源距(mm):"), number(h.pointSourceDistance())},
        {tr("触发电平:"), number(h.triggerLevel())},
        {tr("桩类别:"), VynHeader::nameOf(VynHeader::pileClassNames(), h.pileClass())},
        {tr("击数:"), number(t.raw.size())},
        {tr("结果描述:"), h.resultDesc()},
        {tr("备注:"), h.remarks()},
    };
}

// The flags and the kept blows come from processed, the frequencies and factors from options. A
// step is therefore reported as applied only when processed says so, whatever the options hold.
QString processingText(const VynPileTrace& t)
{
    const VynProcessOptions& o = t.options;
    const VynProcessed& p = t.processed;
    QStringList parts;
    // The high-pass frequency is the lower edge of the band, hence it is printed first.
    parts << (p.bFiltered ? tr("带通 %1–%2 Hz").arg(o.nHighPassHz).arg(o.nLowPassHz) : tr("未滤波"));
    parts << (p.bAmplified ? tr("指数放大 %1，自第%2点起").arg(o.dAmpFactor, 0, 'g', 4).arg(o.nAmpStart)
                           : tr("未放大"));
    if (!p.average.isEmpty()) {
        QStringList out;
        // Blows are indexed from 0 but printed from 1, so excluded blows 0 and 2 read as 第1击 and
        // 第3击.
        for (int b : o.excluded)
            out << tr("第%1击").arg(b + 1);
        parts << (out.isEmpty() ? tr("%1击平均").arg(p.kept.size())
                                : tr("%1击平均（剔除%2）").arg(p.kept.size()).arg(out.join(tr("、"))));
    } else
        parts << tr("第1击");
    return parts.join(tr("；"));
}

void draw(QPainter& painter, const QRectF& page, const VynPileTrace& trace, int pageNo, int pageCount)
{
    painter.save();
    const double scale = painter.device() ? painter.device()->logicalDpiX() / kUnitsPerInch : 1.0;
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    // The page size in layout units: 4800 device pixels at a scale of 6.25 become 768.
    const QRectF area(0, 0, page.width() / scale, page.height() / scale);
    painter.setPen(Qt::black);

    // Title.
    double y = 0.0;
    painter.setFont(face(20, true));
    const QFontMetricsF titleMetrics(painter.font());
    painter.drawText(QRectF(0, y, area.width(), titleMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
        tr("基桩低应变检测记录"));
    y += titleMetrics.height() + 4;
    painter.setFont(face(13));
    const QFontMetricsF subMetrics(painter.font());
    painter.drawText(QRectF(0, y, area.width(), subMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
        tr("%1    桩号 %2").arg(trace.header.projectName(), trace.header.pileNo()));
    y += subMetrics.height() + 10;
    painter.drawLine(QPointF(0, y), QPointF(area.width(), y));
    y += 8;

    // The header's fields, two to a row; the two long texts take a row each.
    painter.setFont(face(12));
    const QFontMetricsF fm(painter.font());
    const double rowHeight = fm.height() + 6;
    const double half = area.width() / 2.0;
    double labelWidth = 0.0;
    const auto rows = fields(trace);
    // The widest label sets one width for all rows, so the values line up in both columns.
    for (const auto& f : rows)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(f.first));
    int column = 0;
    for (const auto& f : rows) {
        const bool wide = f.first == tr("结果描述:") || f.first == tr("备注:");
        // A wide field arriving when the left half is taken moves to a new row; otherwise it would
        // be drawn over the narrow field beside it.
        if (wide && column == 1) {
            column = 0;
            y += rowHeight;
        }
        const double x = column * half;
        const double w = wide ? area.width() : half;
        painter.setPen(QColor(0x44, 0x44, 0x44));
        painter.drawText(QRectF(x, y, labelWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, f.first);
        painter.setPen(Qt::black);
        // The 12 is the gap of 6 after the label plus 6 kept free on the right. With a half of 384
        // and labels 110 wide, the value gets 262 units and is elided beyond that.
        painter.drawText(QRectF(x + labelWidth + 6, y, w - labelWidth - 12, rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(f.second, Qt::ElideRight, w - labelWidth - 12));
        if (wide || column == 1) {
            column = 0;
            y += rowHeight;
        } else
            column = 1;
    }
    // Closes a row left half filled when the list ends on a narrow field.
    if (column == 1)
        y += rowHeight;
    y += 4;
    painter.drawText(QRectF(0, y, area.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
        tr("处理：%1").arg(processingText(trace)));
    y += rowHeight + 6;

    // The trace on the depth axis.
    const QStringList notes = trace.notes();
    const double footer = fm.height() + 8;
    const double notesHeight = notes.size() * rowHeight + 8;
    // The curve takes the height left over, held between 160 and 380: 500 units left give 380, 300
    // give 300, and 90 give 160.
    const double plotHeight = std::max(160.0, std::min(380.0, area.height() - y - notesHeight - footer));
    painter.setFont(face(13, true));
    painter.drawText(QRectF(0, y, area.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
        trace.hasDepth() ? tr("反射波曲线（横轴为深度，按%1波速 %2 m/s）")
                               .arg(trace.velocity.sourceName(), velocityText(trace.velocity.inForce()))
                         : tr("反射波曲线（无波速，横轴为时间）"));
    y += rowHeight;
    painter.setFont(face(11));
    VynPlot plot = VynPlot::ofPile(trace, -1, true, true);
    // Only the trace read: the single blows would make the page a tangle of lines.
    for (int i = plot.traces.size() - 1; i >= 0; --i)
        if (plot.traces[i].role != VynPlot::Lead)
            plot.traces.remove(i);
    // From the head to half the pile's length again below the toe: the part of the record read.
    if (plot.hasDepth() && trace.pileLength() > 0 && trace.samples() > 1) {
        // The range runs from the first sample to the axis end for 1.5 pile lengths, 30 m being
        // asked for a 20 m pile, but not past the depth of the last sample.
        plot.dDepthFrom = plot.depthAt(0);
        plot.dDepthTo
            = std::min(plot.depthAt(trace.samples() - 1), VynPlotMath::axisEnd(1.5 * trace.pileLength(), 12));
    }
    painter.setPen(QColor(0xb0, 0xb8, 0xc4));
    const QRectF plotArea(0, y, area.width(), plotHeight);
    painter.drawRect(plotArea);
    VynPlotPainter(plot, plotArea.adjusted(4, 4, -8, -4), QFontMetricsF(painter.font()))
        .paint(painter, false);
    y += plotHeight + 8;

    painter.setFont(face(12));
    painter.setPen(Qt::black);
    for (const QString& note : notes) {
        // Each note is elided to a single row, which is what notesHeight counted on.
        painter.drawText(QRectF(0, y, area.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(note, Qt::ElideRight, area.width()));
        y += rowHeight;
    }

    painter.setFont(face(10));
    const QFontMetricsF small(painter.font());
    painter.setPen(QColor(0x55, 0x55, 0x55));
    const QRectF foot(0, area.height() - small.height(), area.width(), small.height());
    // Both footer texts share one rectangle and are kept apart only by their left and right
    // alignment.
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, tr("Halvix 低应变检测  %1").arg(trace.fileName));
    painter.drawText(
        foot, Qt::AlignRight | Qt::AlignVCenter, tr("第 %1 页 / 共 %2 页").arg(pageNo).arg(pageCount));
    // Undoes the translation and scale; drawPages uses the same painter for the next pile, whose
    // page would otherwise be scaled twice.
    painter.restore();
}

} // namespace VynReportPage
