// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu: stretch and scale, signal reverse and amplification of the wave list.
#include "mainwindow/MainWindow.h"

#include "app/SettingsStore.h"
#include "signal/EditCommands.h"
#include "signal/SignalParams.h"

#include <QVector>

void MainWindow::on_actionEditExpand_triggered()
{
    edit::expand(m_record, *m_pSettings);
    pushRecord();
}

void MainWindow::on_actionEditCompress_triggered()
{
    edit::compress(m_record, *m_pSettings);
    pushRecord();
}

void MainWindow::on_actionEditYExpand_triggered()
{
    edit::yExpand(m_record);
    pushRecord();
}

void MainWindow::on_actionEditYCompress_triggered()
{
    edit::yCompress(m_record);
    pushRecord();
}

void MainWindow::on_actionEditSignalReverse_triggered()
{
    if (!edit::canReverse(m_strProjectFile, m_nViewState))
        return;
    QVector<SharedWaveBlock> waves;
    for (int i = 0; i < kMaxWaves; ++i)
        waves.append(viewGetWaveData(i));
    edit::reverseWaves(waves, m_dataFile.sampleCount());
    viewRefresh();
}

void MainWindow::on_actionEditExp_triggered()
{
    if (!edit::canAmplify(m_nViewState))
        return;
    QVector<SharedWaveBlock> waves;
    for (int i = 0; i < kMaxWaves; ++i)
        waves.append(viewGetWaveData(i));
    edit::amplifyWaves(waves, m_dataFile.sampleCount(), SignalParams::fromStore(*m_pSettings));
    for (int i = 0; i < waves.size(); ++i)
        if (waves[i])
            viewSetListWaveData(waves[i], i);
    viewRefresh();
}
