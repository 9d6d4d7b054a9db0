// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

// Top left corner of the defect property pop-up: centred horizontally on the ribbon bar, with a
// gap of 2 pixels under its lower edge. Everything in screen coordinates.
inline QPoint flawPopupTopLeft(const QRect& ribbonGlobalRect, int popupWidth)
{
    return QPoint(ribbonGlobalRect.x() + ribbonGlobalRect.width() / 2 - popupWidth / 2,
        ribbonGlobalRect.y() + ribbonGlobalRect.height() + 2);
}
