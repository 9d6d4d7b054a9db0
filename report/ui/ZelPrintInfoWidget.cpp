// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/ZelPrintInfoWidget.h"

#include "app/Gb18030.h"

#include <QPainter>

ZelPrintInfoWidget::ZelPrintInfoWidget(QWidget* parent)
    : QWidget(parent)
{
}

ZelPrintInfoWidget::~ZelPrintInfoWidget() = default;

void ZelPrintInfoWidget::setRecord(ModelRecord record)
{
    m_strTestNo = QStringLiteral("  ") + fromGb18030(record.szTestNo, int(sizeof record.szTestNo));
    m_strTestPos = QStringLiteral("  ") + fromGb18030(record.szTestPos, int(sizeof record.szTestPos));
    update();
}

void ZelPrintInfoWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.save();
    p.fillRect(rect(), Qt::white);
    const QRect band(40, 0, width() - 40, height() - 2);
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
    p.drawText(QRect(band.left() + cw, band.top(), 2 * cw, rh), flags, m_strTestNo);
    p.drawText(QRect(band.left() + cw, band.top() + rh, 2 * cw, rh), flags, m_strTestPos);
    p.restore();
}
