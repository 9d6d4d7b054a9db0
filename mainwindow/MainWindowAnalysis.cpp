// SPDX-License-Identifier: GPL-3.0-or-later
// The Analysis menu: each command shows the current model on the analysis page in its mode.
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "signal/AnalysisMode.h"

#include <QAction>
#include <QStatusBar>

QAction* MainWindow::analysisAction(int mode) const
{
    switch (mode) {
    case kSpectrum:
        return actionAnalysisFFT;
    case kPhase:
        return actionAnalysisPhaseAna;
    case kFilter:
        return actionAnalysisFilter;
    case kReflection:
        return actionAnalysisReflectExt;
    case kDifferential:
        return actionAnalysisDifferential;
    case kIntegral:
        return actionAnalysisIntegral;
    case kFilteredReflection:
        return actionAnalysisFilterRef;
    default:
        return nullptr;
    }
}

void MainWindow::analysisCommand(QAction* action, int mode)
{
    if (!m_session.hasModel())
        return;
    if (action->isChecked()) {
        m_pSettings->nAnalysisMode = mode;
        startAnalysis();
        return;
    }
    viewSetCurrentPage(1);
    // Back from the analysis page the model is what is shown again (picture export needs that).
    if (m_nViewState == 3)
        m_nViewState = 2;
}

void MainWindow::startAnalysis()
{
    m_nViewState = 3;
    m_pSettings->nSampleCount = int(m_session.record().nSampleNum);
    m_pSettings->dSampleFreq = double(m_session.record().nSampleRate);
    viewSetParams(m_session.record());
    viewSetCurrentPage(2);
    viewSetWaveData(m_session.modelWave());
    for (int mode = kSpectrum; mode <= kFilteredReflection; ++mode)
        analysisAction(mode)->setChecked(false);
    if (QAction* a = analysisAction(m_pSettings->nAnalysisMode))
        a->setChecked(true);
    viewRefresh();
}

void MainWindow::on_actionAnalysisFFT_triggered()
{
    analysisCommand(actionAnalysisFFT, kSpectrum);
}
void MainWindow::on_actionAnalysisPhaseAna_triggered()
{
    analysisCommand(actionAnalysisPhaseAna, kPhase);
}
void MainWindow::on_actionAnalysisFilter_triggered()
{
    analysisCommand(actionAnalysisFilter, kFilter);
}
void MainWindow::on_actionAnalysisReflectExt_triggered()
{
    analysisCommand(actionAnalysisReflectExt, kReflection);
}
void MainWindow::on_actionAnalysisDifferential_triggered()
{
    analysisCommand(actionAnalysisDifferential, kDifferential);
}
void MainWindow::on_actionAnalysisIntegral_triggered()
{
    analysisCommand(actionAnalysisIntegral, kIntegral);
}
void MainWindow::on_actionAnalysisFilterRef_triggered()
{
    analysisCommand(actionAnalysisFilterRef, kFilteredReflection);
}

void MainWindow::onDoDigitalFilter(int nFreqLow, int nFreqHigh, int nMode)
{
    m_pSettings->nFreqLow = nFreqLow;
    m_pSettings->nFreqHigh = nFreqHigh;
    m_pSettings->nFilterMode = nMode;
    // The filter works on the analysis page of a model: without one, say so; with the filter
    // command off, turn it on (a click that showed the model page again would look like nothing).
    if (!m_session.hasModel()) {
        statusBar()->showMessage(
            tr("滤波参数已设定：数字滤波作用于分析页上的模型，请先打开或建立模型。"), 10000);
        return;
    }
    actionAnalysisFilter->setChecked(true);
    on_actionAnalysisFilter_triggered();
}
