// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu: stretch and scale, signal reverse and amplification of the wave list.
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "signal/EditCommands.h"
#include "signal/SignalParams.h"

#include <QVector>

#include <algorithm>

void MainWindow::on_actionEditExpand_triggered()
{
    edit::expand(m_session.record(), *m_pSettings);
    pushRecord();
}

void MainWindow::on_actionEditCompress_triggered()
{
    edit::compress(m_session.record(), *m_pSettings);
    pushRecord();
}

void MainWindow::on_actionEditYExpand_triggered()
{
    edit::yExpand(m_session.record());
    pushRecord();
}

void MainWindow::on_actionEditYCompress_triggered()
{
    edit::yCompress(m_session.record());
    pushRecord();
}

void MainWindow::on_actionEditSignalReverse_triggered()
{
    if (!edit::canReverse(m_session.projectFile(), m_nViewState))
        return;
    QVector<SharedWaveBlock> waves;
    for (int i = 0; i < kMaxWaves; ++i)
        waves.append(viewGetWaveData(i));
    edit::reverseWaves(waves, m_session.sampleCount());
    m_bWavesReversed = !m_bWavesReversed;
    viewRefresh();
}

void MainWindow::on_actionEditExp_triggered()
{
    if (!edit::canAmplify(m_nViewState))
        return;
    // Always from the samples as read (reversed if the user reversed them), with the factor in
    // force now: amplifying what is shown would amplify again on every change of the factor.
    const TestDataFile& data = dataFileContents();
    const int n = std::min(data.sampleCount(), kMaxSamples);
    QVector<SharedWaveBlock> waves;
    for (int i = 0; i < kMaxWaves; ++i) {
        SharedWaveBlock block = viewGetWaveData(i);
        if (block && i < data.waveCount()) {
            std::copy_n(data.wave(i), n, block->values);
            if (m_bWavesReversed)
                edit::reverseWave(block, n);
        }
        waves.append(block);
    }
    edit::amplifyWaves(waves, n, SignalParams::fromStore(*m_pSettings));
    for (int i = 0; i < waves.size(); ++i)
        if (waves[i])
            viewSetListWaveData(waves[i], i);
    viewRefresh();
}
