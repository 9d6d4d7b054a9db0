// SPDX-License-Identifier: GPL-3.0-or-later
// Every call the handlers make into the data view. The container of the wave list, model and
// analysis pages is not built yet; until it is, the central area holds a placeholder and these
// calls have nobody to talk to.
#include "mainwindow/MainWindow.h"

void MainWindow::pushRecord()
{
    viewSetParams(m_record);
    viewRefresh();
}

void MainWindow::viewClearData() { }
void MainWindow::viewSetListWaveData(const SharedWaveBlock&, int) { }
void MainWindow::viewSetWaveParams(const ModelRecord&, int) { }
void MainWindow::viewSetParams(const ModelRecord&) { }
void MainWindow::viewSetWaveData(const SharedWaveBlock&) { }
void MainWindow::viewSetCurrentPage(int) { }
void MainWindow::viewRefresh() { }
void MainWindow::viewGetWaveParams(ModelRecord*, int) { }
SharedWaveBlock MainWindow::viewGetWaveData(int) const
{
    return SharedWaveBlock();
}
void MainWindow::viewGetFlawList(ModelRecord*) { }
void MainWindow::viewUndoFlaw() { }
void MainWindow::viewRedoFlaw() { }
