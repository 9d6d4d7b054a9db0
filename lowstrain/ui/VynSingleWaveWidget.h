// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPlot.h"

#include <QString>
#include <QVector>
#include <QWidget>

class QScrollArea;
class VynSingleWaveAssistantWidget;

// One low-strain wave: a thin wrapper holding its painter in a scroll area without scroll bars.
// A press anywhere on it emits sigPressed (the toe mark of a draggable plot takes its own
// presses); a right click asks for its menu.
class VynSingleWaveWidget : public QWidget {
    Q_OBJECT

public:
    explicit VynSingleWaveWidget(QWidget* parent = nullptr);

    void setWave(const QVector<int>& samples, int intervalMicros, const QString& caption);
    void setPlot(const VynPlot& plot, const QVector<int>& samples);
    void clear();
    void setNotice(const QString& notice);
    VynSingleWaveAssistantWidget* painter() const { return m_pAssistant; }

signals:
    void sigPressed();
    void sigContextMenu(QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QScrollArea* m_pScrollArea;
    VynSingleWaveAssistantWidget* m_pAssistant;
};
