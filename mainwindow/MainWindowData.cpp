// SPDX-License-Identifier: GPL-3.0-or-later
// A test point's data file into the wave list, a saved model or a new one onto the model page: the
// session reads, the window shows what it holds.
#include "mainwindow/MainWindow.h"

#include "evaluation/MarkOrder.h"

#include "base/SettingsStore.h"
#include "mainwindow/UserMessage.h"
#include "mainwindow/UserQuestion.h"
#include "project/ui/ShowZelInfoWidget.h"

#include <QAction>
#include <QDebug>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

void MainWindow::selectTestPointItem(const QString& name)
{
    auto* list = m_pShowZelInfoWidget->findChild<QListWidget*>(QStringLiteral("fileList"));
    if (!list)
        return;
    // The panel's list shows name as current again, without the panel telling anyone.
    const QSignalBlocker blocker(m_pShowZelInfoWidget);
    const QList<QListWidgetItem*> found
        = name.isEmpty() ? QList<QListWidgetItem*>() : list->findItems(name, Qt::MatchFixedString);
    if (found.isEmpty()) {
        list->setCurrentItem(nullptr);
        list->clearSelection();
    } else {
        list->setCurrentItem(found.first());
    }
}

void MainWindow::selectModelItems(const QStringList& names)
{
    for (QListWidget* list : m_pShowZelInfoWidget->findChildren<QListWidget*>()) {
        if (list->objectName() == QLatin1String("fileList"))
            continue;
        const QSignalBlocker blocker(list);
        for (int i = 0; i < list->count(); ++i)
            if (names.contains(list->item(i)->text()))
                list->item(i)->setSelected(true);
    }
}

void MainWindow::showCurrentInLists()
{
    const auto apply = [this] {
        selectTestPointItem(m_session.testPointName());
        const QString model = m_session.currentModel();
        for (QListWidget* list : m_pShowZelInfoWidget->findChildren<QListWidget*>()) {
            if (list->objectName() == QLatin1String("fileList"))
                continue;
            const QSignalBlocker blocker(list);
            list->clearSelection();
            const QList<QListWidgetItem*> found
                = model.isEmpty() ? QList<QListWidgetItem*>() : list->findItems(model, Qt::MatchFixedString);
            if (found.isEmpty()) {
                list->setCurrentItem(nullptr);
            } else {
                list->setCurrentItem(found.first());
                found.first()->setSelected(true);
            }
        }
    };
    apply();
    // A question asked from a click on a list returns before the list has finished that click
    // (it selects the clicked row after telling us): once more when the click is through.
    QTimer::singleShot(0, this, apply);
}

bool MainWindow::hasUnsavedWork()
{
    if (!m_session.hasModel() || m_nViewState < 2)
        return false;
    ModelRecord shown = m_session.record();
    viewGetFlawList(&shown);
    return m_session.hasUnsavedWork(shown) || m_session.hasUnsavedWork(m_session.record());
}

bool MainWindow::settleUnsavedWork()
{
    if (!hasUnsavedWork())
        return true;
    const UserQuestion::SaveAnswer answer = UserQuestion::askSave(this, tr("保存确认"),
        tr("模型【%1】有未保存的修改（标记、缺陷或结果）。\n保存：写入工程文件后继续；不保存：放弃这些修改；"
           "取消：留在当前模型。")
            .arg(m_session.currentModel()));
    switch (answer) {
    case UserQuestion::Save:
        return saveCurrentModel();
    case UserQuestion::Discard:
        return true;
    case UserQuestion::Cancel:
        break;
    }
    return false;
}

void MainWindow::onSelectedFile(QString fileName)
{
    if (fileName.isEmpty())
        return;
    if (!settleUnsavedWork()) {
        showCurrentInLists();
        return;
    }
    const ManagementResult r = m_session.selectTestPoint(fileName);
    if (!r) {
        // The views keep what they show, and the list points at it again.
        report(r);
        showCurrentInLists();
        return;
    }
    showTestPoint();
    // A short file is shown as far as it goes, and the user is told once.
    report(r);
}

void MainWindow::showTestPoint()
{
    setDataFileOpenedCommands();
    m_pSettings->nMarkMode = 5;
    m_nViewState = 1;
    m_bWavesReversed = false;
    viewClearData();
    const TestDataFile& data = dataFileContents();
    // Each row gets the record as it stands after its own wave: with that wave's automatic marks.
    const int n = data.sampleCount();
    std::int32_t head = 0;
    for (int i = 0; i < data.waveCount(); ++i) {
        const TestDataFile::HeadMarks marks = TestDataFile::findHead(data.wave(i), n, data.acq(), head);
        head = marks.head;
        ModelRecord rec = m_session.record();
        rec.nHeadPos = marks.head;
        rec.nFreePos = marks.free;
        rec.nTailPos = marks.tail;
        m_pSettings->bMarksFromModel = true;
        viewSetListWaveData(data.blocks().value(i), i);
        viewSetWaveParams(rec, i);
    }
    viewSetCurrentPage(0);
    // The waves are shown with the amplification chosen in the ribbon, as after a change of it.
    if (m_pSettings->nAmpType != 0)
        on_actionEditExp_triggered();
    viewRefresh();
    resetViewCommands();
}

void MainWindow::onSelectedModel(QString modelName)
{
    if (modelName.isEmpty())
        return;
    if (!settleUnsavedWork()) {
        showCurrentInLists();
        return;
    }
    const ManagementResult r = m_session.selectModel(modelName);
    if (!r) {
        // The model on screen, its record and the commands stay as they were.
        report(r);
        showCurrentInLists();
        return;
    }
    m_pSettings->dStretch = m_session.record().dStretch;
    showModel();
    // A model stored with its marks out of order (another program, an older version) is shown as
    // it is, and said to be wrong: its lengths and the defects' depths mean nothing until remarked.
    const QString problem = MarkOrder::recordProblem(m_session.record());
    if (!problem.isEmpty())
        UserMessage::warning(
            this, tr("模型【%1】的标记或缺陷位置不合理：%2请重新标记后保存。").arg(modelName, problem));
}

void MainWindow::showModel()
{
    setModelLoadedCommands();
    m_pSettings->nMarkMode = 5;
    m_nViewState = 2;
    m_pSettings->bMarksFromModel = true;
    viewClearData();
    viewSetCurrentPage(1);
    viewSetParams(m_session.record());
    viewSetWaveData(m_session.modelWave());
    viewRefresh();
    resetViewCommands();
    // A model as loaded or created has no history: its defects are not steps to take back.
    actionModelFlawUndo->setEnabled(false);
    actionModelFlawRedo->setEnabled(false);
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
    // The stretch in force stays: the new model is shown as the wave list was.
    m_pSettings->dStretch = m_session.record().dStretch;
    ModelRecord record = m_session.record();
    viewGetWaveParams(&record, m_nFocusIndex);
    const ManagementResult r = m_session.createModel(record, wave);
    if (!r) {
        report(r);
        return;
    }
    showModel();
}
