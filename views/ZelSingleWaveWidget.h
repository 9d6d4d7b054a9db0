// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "evaluation/FlawEntity.h"

#include <QWidget>

class QGridLayout;
class QScrollArea;
class QScrollBar;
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

    // Panning a stretched wave (the painter's firstSample): a scroll bar under the plot shows and
    // moves it while there is more wave than shown. The wave list keeps one bar for all its rows
    // and switches the rows' own off.
    int firstSample() const;
    void setFirstSample(int first);
    void setPannable(bool on);
    void setOwnScrollBar(bool on);
    QScrollBar* scrollBar() const { return m_pScrollBar; }

    ZelSingleWaveAssistantWidget* painterWidget() const { return m_pAssistant; }

signals:
    void sigMarkPos(int nHeadPos, int nFreePos, int nTailPos, int nTubePos);
    void sigMarkFlaw(FlawEntity& flawEnt);
    void sigSetFocusIndex(int nIndex);
    void sigCalcRate(int* amp);
    void sigMarkRefused(const QString& why);
    void sigFirstSampleChanged(int first);

private:
    // The bar's range, page and position from the painter, shown only when there is a way to go.
    void updateScrollBar();

    QGridLayout* m_pGridLayout = nullptr;
    QScrollBar* m_pScrollBar = nullptr;
    bool m_bOwnScrollBar = true;
    QScrollArea* m_pScrollArea = nullptr;
    ZelSingleWaveAssistantWidget* m_pAssistant = nullptr;
};
