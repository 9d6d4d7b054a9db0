// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the low-strain plots paint alike: the notice of a view with nothing to plot.

#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>

namespace VynPlotPaint {

// notice centred over the whole of view, in grey; nothing when it is empty.
inline void drawNotice(QWidget* view, const QString& notice)
{
    if (notice.isEmpty())
        return;
    QPainter p(view);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawText(view->rect(), Qt::AlignCenter | Qt::TextWordWrap, notice);
}

} // namespace VynPlotPaint
