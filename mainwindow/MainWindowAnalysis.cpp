// SPDX-License-Identifier: GPL-3.0-or-later
// The Analysis menu: each command shows the current model on the analysis page in its mode.
#include "mainwindow/MainWindow.h"

#include "app/SettingsStore.h"

#include <QAction>

namespace {

// The analysis modes as the settings store and the painters number them.
enum AnalysisMode {
    ModeFFT = 100,
    ModePhase = 101,
    ModeFilter = 102,
    ModeReflect = 103,
    ModeDifferential = 104,
    ModeIntegral = 105,
    ModeFilterReflect = 106
};

} // namespace

QAction* MainWindow::analysisAction(int mode) const
{
    switch (mode) {
    case ModeFFT:
        return actionAnalysisFFT;
    case ModePhase:
        return actionAnalysisPhaseAna;
    case ModeFilter:
        return actionAnalysisFilter;
    case ModeReflect:
        return actionAnalysisReflectExt;
    case ModeDifferential:
        return actionAnalysisDifferential;
    case ModeIntegral:
        return actionAnalysisIntegral;
    case ModeFilterReflect:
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
    for (int mode = ModeFFT; mode <= ModeFilterReflect; ++mode)
        analysisAction(mode)->setChecked(false);
    if (QAction* a = analysisAction(m_pSettings->nAnalysisMode))
        a->setChecked(true);
    viewRefresh();
}

void MainWindow::on_actionAnalysisFFT_triggered()
{
    analysisCommand(actionAnalysisFFT, ModeFFT);
}
void MainWindow::on_actionAnalysisPhaseAna_triggered()
{
    analysisCommand(actionAnalysisPhaseAna, ModePhase);
}
void MainWindow::on_actionAnalysisFilter_triggered()
{
    analysisCommand(actionAnalysisFilter, ModeFilter);
}
void MainWindow::on_actionAnalysisReflectExt_triggered()
{
    analysisCommand(actionAnalysisReflectExt, ModeReflect);
}
void MainWindow::on_actionAnalysisDifferential_triggered()
{
    analysisCommand(actionAnalysisDifferential, ModeDifferential);
}
void MainWindow::on_actionAnalysisIntegral_triggered()
{
    analysisCommand(actionAnalysisIntegral, ModeIntegral);
}
void MainWindow::on_actionAnalysisFilterRef_triggered()
{
    analysisCommand(actionAnalysisFilterRef, ModeFilterReflect);
}

void MainWindow::onDoDigitalFilter(int nFreqLow, int nFreqHigh, int nMode)
{
    m_pSettings->nFreqLow = nFreqLow;
    m_pSettings->nFreqHigh = nFreqHigh;
    m_pSettings->nFilterMode = nMode;
    // As a click on the filter command that leaves its check mark as it is.
    if (m_session.hasModel())
        on_actionAnalysisFilter_triggered();
}
