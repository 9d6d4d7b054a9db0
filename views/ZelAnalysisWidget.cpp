// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ZelAnalysisWidget.h"

#include "base/SettingsStore.h"
#include "views/ZelSingleWaveWidget.h"

#include <QVBoxLayout>

// Stacks two wave views, the wave on top in role 1 and the analysis result below, which starts in
// role 2. Both are given the same record and samples. The setters just hand their values on;
// refresh reads the analysis mode from the settings store, sets the height shares and then
// refreshes both views, so it has to follow a change of mode.
ZelAnalysisWidget::ZelAnalysisWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pUpperWaveWidget = new ZelSingleWaveWidget(this);
    m_pUpperWaveWidget->setRole(1);
    // The lower view computes on the samples from the first on: the upper one shows those too.
    m_pUpperWaveWidget->setPannable(false);
    m_pLowerWaveWidget = new ZelSingleWaveWidget(this);
    m_pLowerWaveWidget->setRole(2);
    m_pUpperWaveWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pLowerWaveWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pLayout->addWidget(m_pUpperWaveWidget, 6);
    m_pLayout->addWidget(m_pLowerWaveWidget, 4);
}

ZelAnalysisWidget::~ZelAnalysisWidget() = default;

void ZelAnalysisWidget::setParams(const ModelRecord& record)
{
    m_pUpperWaveWidget->setParams(record);
    m_pLowerWaveWidget->setParams(record);
}

void ZelAnalysisWidget::setWaveData(const SharedWaveBlock& data)
{
    m_pUpperWaveWidget->setWaveData(data);
    m_pLowerWaveWidget->setWaveData(data);
}

void ZelAnalysisWidget::setLowerRole(int nRole)
{
    m_pLowerWaveWidget->setRole(nRole);
}

void ZelAnalysisWidget::refresh()
{
    // Reflection extraction (103) and filtered reflection (106) draw three traces
    // below.
    const int mode = SettingsStore::instance()->nAnalysisMode;
    const bool threeTraces = mode == 103 || mode == 106;
    // Index 0 is the upper view, in the order of the addWidget calls. Both shares are set on each
    // refresh, so leaving a three-trace mode brings back 6 to 4.
    m_pLayout->setStretch(0, threeTraces ? 4 : 6);
    m_pLayout->setStretch(1, threeTraces ? 6 : 4);
    m_pUpperWaveWidget->refresh();
    m_pLowerWaveWidget->refresh();
}
