// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu: fill, wave or grey image, time or length axis, mark lines.
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "lowstrain/ui/ShowVynDataWidget.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStackedWidget>

void MainWindow::setFillMode(int type)
{
    QAction* const fills[] = {actionViewFillUpper, actionViewFillLower, actionViewFillAll, actionViewNoFill};
    for (QAction* a : fills) {
        a->setCheckable(true);
        a->setChecked(false);
    }
    if (type >= 0 && type < 4)
        fills[type]->setChecked(true);
    // The ribbon's box shows the same fill, whichever of the two chose it.
    if (m_pFillComboBox && type >= 0 && type < 4) {
        const QSignalBlocker blocker(m_pFillComboBox);
        m_pFillComboBox->setCurrentIndex(type);
    }
    viewRefresh();
}

void MainWindow::on_actionViewFillUpper_triggered()
{
    m_pSettings->nFillMode = 0;
    setFillMode(0);
}

void MainWindow::on_actionViewFillLower_triggered()
{
    m_pSettings->nFillMode = 1;
    setFillMode(1);
}

void MainWindow::on_actionViewFillAll_triggered()
{
    m_pSettings->nFillMode = 2;
    setFillMode(2);
}

void MainWindow::on_actionViewNoFill_triggered()
{
    m_pSettings->nFillMode = 3;
    setFillMode(3);
}

void MainWindow::on_actionViewWaveMode_triggered()
{
    m_pSettings->bGrayMode = false;
    actionViewWaveMode->setCheckable(true);
    actionViewWaveMode->setChecked(true);
    actionViewGrayMode->setChecked(false);
    viewRefresh();
}

void MainWindow::on_actionViewGrayMode_triggered()
{
    m_pSettings->bGrayMode = true;
    actionViewWaveMode->setChecked(false);
    actionViewGrayMode->setCheckable(true);
    actionViewGrayMode->setChecked(true);
    viewRefresh();
}

void MainWindow::on_actionViewAxisMode_triggered()
{
    // On the pile page the command switches the pile's axis (time checked, as here).
    if (m_pStackedWidget->currentIndex() == 1) {
        m_pShowVynDataWidget->setDepthAxis(!actionViewAxisMode->isChecked());
        return;
    }
    m_pSettings->nAxisMode = actionViewAxisMode->isChecked() ? 0 : 1;
    viewRefresh();
}

void MainWindow::on_actionViewMarkLine_triggered()
{
    if (m_session.dataFile().isEmpty() && !m_session.hasModel())
        return;
    m_pSettings->bShowMarkLine = actionViewMarkLine->isChecked();
    viewRefresh();
}
