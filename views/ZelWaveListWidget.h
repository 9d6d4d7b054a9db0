// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"

#include <QWidget>

class ZelSingleWaveWidget;

// The six waves of one test point, one row each from top to bottom. A left click on a row
// picks it: that row alone is drawn focused and the list reports its number.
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

signals:
    void sigSetFocusIndex(int nIndex);

private:
    void onSetFocusIndex(int nIndex);

    ZelSingleWaveWidget* m_pWaveWidgets[kMaxWaves] = {};
};
