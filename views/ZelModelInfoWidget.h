// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "evaluation/FlawEntity.h"

#include <QWidget>

class ZelPrintInfoWidget;
class ZelResultInfoWidget;
class ZelSingleWaveWidget;

// The model page: the print information band, the wave enlarged for marking and
// the result view with the defect list. Marks and defects made in the wave view
// reach the result view here.
class ZelModelInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelModelInfoWidget(QWidget* parent = nullptr);
    ~ZelModelInfoWidget() override;

    void setParams(const ModelRecord& record);
    void setWaveData(const SharedWaveBlock& data);
    void clearData();

    void undoFlaw();
    void redoFlaw();
    void getFlawList(ModelRecord* record);

    // Keeps the wave view short enough for the result view to list its defects.
    void relayoutModelView();

    ZelPrintInfoWidget* printInfoWidget() const { return m_pPrintInfoWidget; }
    ZelSingleWaveWidget* singleWaveWidget() const { return m_pSingleWaveWidget; }
    ZelResultInfoWidget* resultInfoWidget() const { return m_pResultInfoWidget; }

signals:
    void sigDisableUndoRedo(bool bUndo, bool bRedo);
    void sigCalcRate(int* amp);
    void sigMarkRefused(const QString& why);

private:
    void onMarkPos(int nHeadPos, int nFreePos, int nTailPos, int nTubePos);
    void onMarkFlaw(FlawEntity& flawEnt);
    // The wave view learns what the defect list covers whenever the list changes.
    void syncFlawSpan();

    ZelPrintInfoWidget* m_pPrintInfoWidget = nullptr;
    ZelSingleWaveWidget* m_pSingleWaveWidget = nullptr;
    ZelResultInfoWidget* m_pResultInfoWidget = nullptr;
};
