// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"

#include <QWidget>

class QStackedWidget;
class ZelAnalysisWidget;
class ZelModelInfoWidget;
class ZelWaveListWidget;

// The centre of the main window while anchor data is open: the wave list (page
// 0), the model page (1) and the analysis page (2), one at a time. It keeps no
// data of its own: every view holds its own copy of the record and a shared
// reference to the samples.
class ShowZelDataWidget : public QWidget {
    Q_OBJECT

public:
    explicit ShowZelDataWidget(QWidget* parent = nullptr);
    ~ShowZelDataWidget() override;

    void clearData();
    void undoFlaw();
    void redoFlaw();
    void getFlawList(ModelRecord* record);
    void getWaveParams(ModelRecord* record, int i);
    SharedWaveBlock getWaveData(int i);
    void setParams(const ModelRecord& record);
    void setWaveParams(const ModelRecord& record, int i);
    void setCurrentPage(int i);
    void setWaveData(const SharedWaveBlock& data);
    void setListWaveData(const SharedWaveBlock& data, int i);
    void refresh();

    int currentPage() const;
    ZelWaveListWidget* waveListWidget() const { return m_pWaveListWidget; }
    ZelModelInfoWidget* modelInfoWidget() const { return m_pModelInfoWidget; }
    ZelAnalysisWidget* analysisWidget() const { return m_pAnalysisWidget; }

signals:
    void sigDisableUndoRedo(bool bUndo, bool bRedo);
    void sigCalcRate(int* amp);
    void sigSetFocusIndex(int nIndex);
    void sigMarkRefused(const QString& why);

private:
    QStackedWidget* m_pPageStack = nullptr;
    ZelWaveListWidget* m_pWaveListWidget = nullptr;
    ZelModelInfoWidget* m_pModelInfoWidget = nullptr;
    ZelAnalysisWidget* m_pAnalysisWidget = nullptr;
};
