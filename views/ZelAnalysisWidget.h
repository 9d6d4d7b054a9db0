// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"

#include <QWidget>

class QVBoxLayout;
class ZelSingleWaveWidget;

// The analysis page: the wave above, the result of the current analysis command
// below. Marks set in the upper view are for looking only; nobody listens to
// them.
class ZelAnalysisWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelAnalysisWidget(QWidget* parent = nullptr);
    ~ZelAnalysisWidget() override;

    void setParams(const ModelRecord& record);
    void setWaveData(const SharedWaveBlock& data);
    void setLowerRole(int nRole);
    // Sets the stretch for the current analysis mode and repaints both views.
    void refresh();

    ZelSingleWaveWidget* upperWaveWidget() const { return m_pUpperWaveWidget; }
    ZelSingleWaveWidget* lowerWaveWidget() const { return m_pLowerWaveWidget; }

private:
    QVBoxLayout* m_pLayout = nullptr;
    ZelSingleWaveWidget* m_pUpperWaveWidget = nullptr;
    ZelSingleWaveWidget* m_pLowerWaveWidget = nullptr;
};
