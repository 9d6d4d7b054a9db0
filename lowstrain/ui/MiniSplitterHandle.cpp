// SPDX-License-Identifier: GPL-3.0-or-later
#include "MiniSplitterHandle.h"

#include <QPaintEvent>
#include <QPainter>

MiniSplitterHandle::MiniSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
}

void MiniSplitterHandle::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::gray);
}

void MiniSplitterHandle::resizeEvent(QResizeEvent* event)
{
    // Asked for at every resize, so a later change of orientation takes effect here. QSplitter
    // widens the handle's geometry by these margins, so the grab area overlaps both neighbours.
    if (orientation() == Qt::Horizontal)
        setContentsMargins(2, 0, 2, 0);
    else
        setContentsMargins(0, 2, 0, 2);
    setMask(QRegion(contentsRect()));
    QSplitterHandle::resizeEvent(event);
}
