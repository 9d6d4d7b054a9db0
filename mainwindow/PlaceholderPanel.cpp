// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/PlaceholderPanel.h"

#include <QPainter>

// Paints its two texts by hand, with no child widgets or layout. The constructor only stores them;
// paintEvent() then draws background, frame, optional caption band and hint in that order, since
// later steps paint over earlier ones.
PlaceholderPanel::PlaceholderPanel(const QString& caption, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_strCaption(caption)
    , m_strHint(hint)
{
}

void PlaceholderPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0xcd, 0xcd, 0xcd));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced by one to keep the right and bottom edges visible.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    int top = 0;
    if (!m_strCaption.isEmpty()) {
        const int h = fontMetrics().height() + 10;
        const QRect head(r.left() + 1, r.top() + 1, r.width() - 2, h);
        p.fillRect(head, QColor(0xf2, 0xf4, 0xf6));
        p.setPen(QColor(0xdd, 0xe0, 0xe4));
        p.drawLine(head.bottomLeft(), head.bottomRight());
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.drawText(head.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, m_strCaption);
        top = h;
    }
    p.setPen(QColor(0x9a, 0x9f, 0xa6));
    p.drawText(r.adjusted(10, top, -10, 0), Qt::AlignCenter | Qt::TextWordWrap, m_strHint);
}
