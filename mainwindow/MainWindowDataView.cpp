// SPDX-License-Identifier: GPL-3.0-or-later
// Every call the handlers make into the data view, the container of the wave list, model and
// analysis pages.
#include "mainwindow/MainWindow.h"

#include "views/ShowZelDataWidget.h"

void MainWindow::pushRecord()
{
    viewSetParams(m_record);
    viewRefresh();
}

void MainWindow::viewClearData()
{
    m_pShowZelDataWidget->clearData();
}

void MainWindow::viewSetListWaveData(const SharedWaveBlock& data, int i)
{
    if (i >= 0 && i < kMaxWaves)
        m_pShowZelDataWidget->setListWaveData(data, i);
}

void MainWindow::viewSetWaveParams(const ModelRecord& record, int i)
{
    if (i >= 0 && i < kMaxWaves)
        m_pShowZelDataWidget->setWaveParams(record, i);
}

void MainWindow::viewSetParams(const ModelRecord& record)
{
    m_pShowZelDataWidget->setParams(record);
}
void MainWindow::viewSetWaveData(const SharedWaveBlock& data)
{
    m_pShowZelDataWidget->setWaveData(data);
}
void MainWindow::viewSetCurrentPage(int page)
{
    m_pShowZelDataWidget->setCurrentPage(page);
}
void MainWindow::viewRefresh()
{
    m_pShowZelDataWidget->refresh();
}

void MainWindow::viewGetWaveParams(ModelRecord* record, int i)
{
    if (i >= 0 && i < kMaxWaves)
        m_pShowZelDataWidget->getWaveParams(record, i);
}

SharedWaveBlock MainWindow::viewGetWaveData(int i)
{
    return (i >= 0 && i < kMaxWaves) ? m_pShowZelDataWidget->getWaveData(i) : SharedWaveBlock();
}

void MainWindow::viewUndoFlaw()
{
    m_pShowZelDataWidget->undoFlaw();
}
void MainWindow::viewRedoFlaw()
{
    m_pShowZelDataWidget->redoFlaw();
}

void MainWindow::viewGetFlawList(ModelRecord* record)
{
    m_pShowZelDataWidget->getFlawList(record);
}
