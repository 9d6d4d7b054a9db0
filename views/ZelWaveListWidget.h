// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"

#include <QWidget>

class QScrollBar;
class ZelSingleWaveWidget;

// The six waves of one test point, one row each from top to bottom. A left click on a row
// picks it: that row alone is drawn focused and the list reports its number. A stretched wave
// pans in all six rows together: with the one scroll bar under them, or the middle button or
// Shift and the wheel on any row.
class ZelWaveListWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelWaveListWidget(QWidget* parent = nullptr);
    ~ZelWaveListWidget() override;

    void clearData();
    void getWaveParams(ModelRecord* record, int i) const;
    SharedWaveBlock getWaveData(int i) const;
    void setParams(const ModelRecord& record);
    void setWaveParams(const ModelRecord& record, int i);
    void setWaveData(const SharedWaveBlock& data, int i);
    void refresh();

    ZelSingleWaveWidget* row(int i) const;
    QScrollBar* scrollBar() const { return m_pScrollBar; }

signals:
    void sigSetFocusIndex(int nIndex);

private:
    void onSetFocusIndex(int nIndex);
    // Every row and the bar at sample `first`; the bar shown while the rows can pan.
    void panTo(int first);
    void updateScrollBar();

    ZelSingleWaveWidget* m_pWaveWidgets[kMaxWaves] = {};
    QScrollBar* m_pScrollBar = nullptr;
};
