// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSplitterHandle>

// A splitter handle drawn as a thin grey line. The handle is wider than the line: the contents
// margins pad it to a grab area of a few pixels, the mask keeps only the line visible, and
// WA_MouseNoMask (set by MiniSplitter) lets the whole padded area take the mouse.
class MiniSplitterHandle : public QSplitterHandle {
    Q_OBJECT

public:
    MiniSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
