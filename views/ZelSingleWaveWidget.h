// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "evaluation/FlawEntity.h"

#include <QWidget>

class QGridLayout;
class QScrollArea;
class ZelSingleWaveAssistantWidget;

// One wave view: a thin wrapper that puts the painter into a scroll area filling the widget,
// forwards every call to it and relays its signals under the same names.
class ZelSingleWaveWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelSingleWaveWidget(QWidget* parent = nullptr);
    ~ZelSingleWaveWidget() override;

    void setParams(const ModelRecord& record);
    void getParams(ModelRecord* record) const;
    void setWaveData(const SharedWaveBlock& data);
    SharedWaveBlock getWaveData() const;
    void setFocused(bool bFocused);
    void setRole(int nRole);
    void setIndex(int nIndex);
    void clearData();
    void refresh();
    int shownCount() const;
    int amplitudeAt(int x) const;

    ZelSingleWaveAssistantWidget* painterWidget() const { return m_pAssistant; }

signals:
    void sigMarkPos(int nHeadPos, int nFreePos, int nTailPos, int nTubePos);
    void sigMarkFlaw(FlawEntity& flawEnt);
    void sigSetFocusIndex(int nIndex);
    void sigCalcRate(int* amp);
    void sigMarkRefused(const QString& why);

private:
    QGridLayout* m_pGridLayout = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    ZelSingleWaveAssistantWidget* m_pAssistant = nullptr;
};
