// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/ZelPrintInfoWidget.h"

#include "base/Gb18030.h"

#include <QFontMetrics>
#include <QPainter>

// Shows two text fields of a record as a framed two-row band. setRecord decodes them into member
// strings and asks for a repaint; paintEvent draws from those strings alone, so the record need
// not outlive the call.
ZelPrintInfoWidget::ZelPrintInfoWidget(QWidget* parent)
    : QWidget(parent)
{
}

ZelPrintInfoWidget::~ZelPrintInfoWidget() = default;

void ZelPrintInfoWidget::setRecord(ModelRecord record)
{
    // The two spaces keep the left-aligned text off the frame. sizeof gives the field's length
    // only while the field is an array, not a pointer.
    m_strTestNo = QStringLiteral("  ") + fromGb18030(record.szTestNo, int(sizeof record.szTestNo));
    m_strTestPos = QStringLiteral("  ") + fromGb18030(record.szTestPos, int(sizeof record.szTestPos));
    // Both values go into one arg call, so a "%2" inside the test number is not taken for a
    // placeholder.
    setToolTip(tr("测试编号：%1\n测试位置：%2").arg(m_strTestNo.trimmed(), m_strTestPos.trimmed()));
    update();
}

void ZelPrintInfoWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.save();
    p.fillRect(rect(), Qt::white);
    // drawRect's outline reaches one pixel past its rectangle; the spare height keeps the bottom
    // line visible.
    const QRect band(40, 0, width() - 40, height() - 2);
    // One eighth is the label, seven the value: a width of 840 gives a band of 800 and cells of
    // 100.
    const int cw = band.width() / 8;
    const int rh = band.height() / 2;
    p.setPen(Qt::black);
    QFont font(QStringLiteral("Microsoft Yahei"), 14);
    font.setWeight(75);
    p.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;

    const QRect numberLabel(band.left(), band.top(), cw, rh);
    const QRect posLabel(band.left(), band.top() + rh, cw, rh);
    p.drawRect(numberLabel);
    p.drawText(numberLabel, flags, tr("  测试编号"));
    p.drawRect(posLabel);
    p.drawText(posLabel, flags, tr("  测试位置"));

    p.drawRect(QRect(band.left() + cw, band.top(), 7 * cw + 2, rh));
    p.drawRect(QRect(band.left() + cw, band.top() + rh, 7 * cw + 2, rh));
    // The value takes its whole row; a text longer than that is cut with "…" (the tool tip
    // shows it whole).
    const QFontMetrics fm(font);
    const int valueW = 7 * cw - fm.horizontalAdvance(QLatin1Char(' '));
    p.drawText(QRect(band.left() + cw, band.top(), valueW, rh), flags,
        fm.elidedText(m_strTestNo, Qt::ElideRight, valueW));
    p.drawText(QRect(band.left() + cw, band.top() + rh, valueW, rh), flags,
        fm.elidedText(m_strTestPos, Qt::ElideRight, valueW));
    p.restore();
}
