// SPDX-License-Identifier: GPL-3.0-or-later
// Every call the handlers make into the data view, the container of the wave list, model and
// analysis pages.
#include "mainwindow/MainWindow.h"

#include "project/ui/ShowZelInfoWidget.h"
#include "views/ShowZelDataWidget.h"

#include <cstring>

void MainWindow::pushRecord()
{
    // Marks and defects set with the mouse live in the model page until the record is fetched
    // back, and setParams reloads the page's defect list from the record it is given: pushing
    // m_session.record() as it stands would throw away every defect dragged since the model was loaded
    // (a stretch or a velocity edit would undo the user's work). Take them over first.
    if (m_session.hasModel() && m_nViewState >= 2) {
        ModelRecord shown = m_session.record();
        viewGetFlawList(&shown);
        m_session.record().nHeadPos = shown.nHeadPos;
        m_session.record().nFreePos = shown.nFreePos;
        m_session.record().nTailPos = shown.nTailPos;
        m_session.record().nTubePos = shown.nTubePos;
        m_session.record().nFlawNum = shown.nFlawNum;
        std::memcpy(m_session.record().flaws, shown.flaws, sizeof m_session.record().flaws);
    }
    viewSetParams(m_session.record());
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
    // The filter panel checks its cut-offs against the rate of the wave on screen.
    m_pShowZelInfoWidget->setSampleRate(double(record.nSampleRate));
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
