// SPDX-License-Identifier: GPL-3.0-or-later
// A test point's data file into the wave list, a saved model or a new one onto the model page.
#include "mainwindow/MainWindow.h"

#include "app/Gb18030.h"
#include "app/SettingsStore.h"
#include "datafiles/ProjectFile.h"
#include "mainwindow/UserMessage.h"

#include <QAction>
#include <QDebug>
#include <QFile>

#include <algorithm>
#include <cstring>

void MainWindow::onSelectedFile(QString fileName)
{
    if (fileName.isEmpty())
        return;
    setDataFileOpenedCommands();
    m_pSettings->nMarkMode = 5;
    m_nViewState = 1;
    m_strDataFile = TestDataFile::locate(m_strProjectFile, m_nProjectKind, fileName);

    // Fields the reset leaves alone carry over from the record in memory.
    m_dataFile.record() = m_record;
    const FileResult result = m_dataFile.read(m_strDataFile);
    if (result.code() == FileResult::OpenFailed) {
        UserMessage::critical(this, result.message());
        return;
    }
    // The file was open, so the reader has reset its state; the window resets its own beside it.
    m_projectBlock.reset();
    viewClearData();
    m_record = m_dataFile.record();
    m_bNewDataFormat = m_dataFile.isNewDataFormat();
    if (!result) {
        // A version too low, or more waves or samples than the views hold: nothing is shown.
        UserMessage::critical(this, result.message());
        return;
    }

    // Each row gets the record as it stands after its own wave: with that wave's automatic marks.
    const int n = m_dataFile.sampleCount();
    std::int32_t head = 0;
    for (int i = 0; i < m_dataFile.waveCount(); ++i) {
        const TestDataFile::HeadMarks marks
            = TestDataFile::findHead(m_dataFile.wave(i), n, m_dataFile.acq(), head);
        head = marks.head;
        ModelRecord rec = m_record;
        rec.nHeadPos = marks.head;
        rec.nFreePos = marks.free;
        rec.nTailPos = marks.tail;
        m_pSettings->bMarksFromModel = true;
        viewSetListWaveData(m_dataFile.blocks().value(i), i);
        viewSetWaveParams(rec, i);
    }
    m_dataFile.releaseBlocks();

    viewSetCurrentPage(0);
    viewRefresh();
    resetViewCommands();
}

void MainWindow::onSelectedModel(QString modelName)
{
    if (modelName.isEmpty())
        return;
    setModelLoadedCommands();
    m_pSettings->nMarkMode = 5;
    m_strCurModel = modelName;

    int index = -1;
    for (int i = 0; i < m_nTestedNum && index < 0; ++i)
        if (ProjectFile::entryName(m_testPoints[i]).compare(modelName, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0 || m_testPoints[index].nModelOffset == 0)
        return;

    QFile file(m_strProjectFile);
    if (!file.open(QIODevice::ReadOnly)) {
        UserMessage::critical(this, tr("文件打开失败！"));
        return;
    }
    m_nViewState = 2;
    viewClearData();
    ProjectFile::ModelBlock block;
    const FileResult result = ProjectFile::readModelBlock(file, m_testPoints[index].nModelOffset, block);
    file.close();
    if (!result) {
        // A block that does not fit the file: nothing of it is taken.
        UserMessage::critical(this, result.message());
        return;
    }
    m_record = block.record;
    m_record.fYScale = 1.0f;
    // A block of its own: the one before may still be a wave-list row's.
    m_modelWave = makeWaveBlock();
    std::copy(block.values.cbegin(), block.values.cend(), m_modelWave->values);

    m_pSettings->bMarksFromModel = true;
    m_pSettings->dStretch = m_record.dStretch;
    viewSetCurrentPage(1);
    viewSetParams(m_record);
    viewSetWaveData(m_modelWave);
    viewRefresh();
    resetViewCommands();
}

void MainWindow::onCreateModel(QString fileName)
{
    if (fileName.isEmpty() || m_nFocusIndex == -1 || m_nViewState != 1)
        return;
    const SharedWaveBlock wave = viewGetWaveData(m_nFocusIndex);
    if (!wave) {
        qDebug() << "onCreateModel: no wave in row" << m_nFocusIndex;
        return;
    }
    m_pSettings->bMarksFromModel = true;
    m_pSettings->dStretch = m_record.dStretch;
    viewGetWaveParams(&m_record, m_nFocusIndex);
    m_modelWave = wave;
    m_strCurModel = fromGb18030(m_record.szTestNo, int(sizeof m_record.szTestNo));

    viewClearData();
    viewSetCurrentPage(1);
    viewSetParams(m_record);
    viewSetWaveData(m_modelWave);
    viewRefresh();
    // The model page is on screen now, as after loading a saved model.
    m_nViewState = 2;
    resetViewCommands();
    setModelLoadedCommands();
}
