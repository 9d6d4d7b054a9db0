// SPDX-License-Identifier: GPL-3.0-or-later
#include "MiniSplitter.h"

#include "MiniSplitterHandle.h"

MiniSplitter::MiniSplitter(QWidget* parent)
    : QSplitter(parent)
{
}

MiniSplitter::MiniSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
}

QSplitterHandle* MiniSplitter::createHandle()
{
    auto* handle = new MiniSplitterHandle(orientation(), this);
    handle->setMask(QRegion(handle->contentsRect()));
    // The mask is only what is painted; the mouse must still reach the whole handle.
    handle->setAttribute(Qt::WA_MouseNoMask, true);
    return handle;
}
