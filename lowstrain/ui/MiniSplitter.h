// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSplitter>

// A splitter whose handles are thin grey lines (MiniSplitterHandle) instead of the style's handle.
// Both side panels stack their halves with it.
class MiniSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit MiniSplitter(QWidget* parent = nullptr);
    explicit MiniSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};
