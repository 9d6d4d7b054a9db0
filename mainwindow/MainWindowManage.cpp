// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and deleting models, adding, renaming and deleting test points. The session does the file
// work (through ModelManager and TestPointManager) and keeps its table in step; here each slot asks
// its question, checks that the project did not change on disk, calls one operation, shows what it
// says and refreshes the panel and the views from the session.
#include "mainwindow/MainWindow.h"

#include "base/Gb18030.h"
#include "base/SettingsStore.h"
#include "mainwindow/UserMessage.h"
#include "mainwindow/UserQuestion.h"
#include "project/TestPointName.h"
#include "project/ui/ShowZelInfoWidget.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>

#include <cstring>

void MainWindow::report(const ManagementResult& r)
{
    for (const QString& note : r.notes())
        qDebug() << note;
    QString text = r.message();
    // A failure says why with it; the notes of a success are for the log (the slots show the
    // partial outcomes they know of themselves).
    if (!r.ok() && !r.notes().isEmpty())
        text += QStringLiteral("\n") + r.notes().join(QLatin1Char('\n'));
    UserMessage::Kind kind = UserMessage::Warning;
    switch (r.show()) {
    case ManagementResult::Silent:
        // A failure is always seen; a success with nothing to add is not.
        if (r.ok() || r.code() == ManagementResult::NothingToDo)
            return;
        kind = UserMessage::Critical;
        text += tr("\n未做任何更改！");
        break;
    case ManagementResult::Information:
        kind = UserMessage::Information;
        break;
    case ManagementResult::Warning:
        kind = UserMessage::Warning;
        break;
    case ManagementResult::Critical:
        kind = UserMessage::Critical;
        break;
    }
    UserMessage::show(this, kind, kind == UserMessage::Critical ? tr("错误") : tr("提示"), text);
}

void MainWindow::reportPartial(const QStringList& problems)
{
    if (!problems.isEmpty())
        UserMessage::warning(this, tr("操作已完成，但有以下问题：\n") + problems.join(QLatin1Char('\n')));
}

QStringList MainWindow::askOpenFileNames()
{
    return QFileDialog::getOpenFileNames(this, tr("打开工程或采集文件"), m_pSettings->strLastFilePath,
        tr("锚杆数据文件(*.abd);;锚索数据文件(*.acd);;立柱数据文件(*.agd);;原始数据(*.*)"));
}

void MainWindow::onSaveModel(QString modelName)
{
    qDebug() << "SaveModel:" << modelName << "," << m_session.currentModel();
    if (modelName.isEmpty() && !m_session.hasModel())
        return;
    saveCurrentModel();
}

bool MainWindow::saveCurrentModel()
{
    // Only a model on screen is saved. With a data file's wave list shown, the record is that
    // file's: saving it would put a wrong block over the test point's saved model.
    if (!m_session.hasModel() || m_nViewState < 2) {
        UserMessage::information(this, tr("没有打开的模型，未保存！"));
        return false;
    }
    ModelRecord record = m_session.record();
    viewGetFlawList(&record);
    if (!tableStillOnDisk())
        return false;
    // A model made afresh would take the place of the one saved for this test point.
    if (m_session.saveWouldReplace(record)
        && !UserQuestion::confirm(
            this, tr("覆盖确认：%1").arg(recordTestNo(record)), tr("已有模型，是否覆盖？")))
        return false;
    const ModelManager::SaveResult r = m_session.saveModel(record);
    report(r.status);
    if (!r.status.ok())
        return false; // nothing was written, so the model list gains nothing either
    QStringList names = m_pShowZelInfoWidget->modelNames();
    if (!names.contains(m_session.currentModel(), Qt::CaseInsensitive)) {
        // The list is filled anew: what the user had selected stays selected.
        const QStringList selected = m_pShowZelInfoWidget->selectedModelNames();
        names.append(m_session.currentModel());
        m_pShowZelInfoWidget->setModelNames(names);
        selectModelItems(selected);
    }
    statusBar()->showMessage(tr("模型【%1】已保存。").arg(m_session.currentModel()), 5000);
    return true;
}

QString MainWindow::recordTestNo(const ModelRecord& record)
{
    return fromGb18030(record.szTestNo, int(sizeof record.szTestNo));
}

void MainWindow::onDeleteModel(QString modelName)
{
    qDebug() << "del modelName:" << modelName;
    // The selection is what goes: the question names exactly those models.
    const QStringList selected = m_pShowZelInfoWidget->selectedModelNames();
    if (selected.isEmpty() && m_pShowZelInfoWidget->currentTestPoint().isEmpty())
        return;
    // Without a selection the rewrite still runs: it drops blocks no entry refers to.
    const QString question = selected.isEmpty()
        ? tr("没有选中任何模型。确认整理工程文件（不删除任何模型）吗？")
        : tr("确认删除模型【") + selected.join(QStringLiteral("、")) + tr("】吗？");
    if (!UserQuestion::confirmDelete(question))
        return;
    if (!tableStillOnDisk())
        return;
    const QStringList before = m_session.modelNames();
    const bool hadModel = m_session.hasModel();
    const ModelManager::DeleteResult r = m_session.deleteModels(selected);
    report(r.status);
    if (!r.status.ok())
        return; // the old file is in place: the list keeps showing its models
    m_pShowZelInfoWidget->removeSelectedModels();
    // The model on screen was among them: nothing of it is left to show or to save.
    if (hadModel && !m_session.hasModel())
        showNothing();
    // A block that could not be read is not copied by the rewrite: that model is gone too.
    QStringList problems;
    for (const QString& name : before)
        if (!r.removed.contains(name, Qt::CaseInsensitive) && !m_session.hasSavedModel(name))
            problems << tr("模型【%1】的数据已损坏，整理工程文件时被移除").arg(name);
    if (!problems.isEmpty())
        refreshPanelLists();
    reportPartial(problems);
    statusBar()->showMessage(tr("已删除模型：%1").arg(r.removed.join(QStringLiteral("、"))), 5000);
}

void MainWindow::onAddTestData()
{
    if (!m_session.isOpen())
        return;
    const QStringList files = askOpenFileNames();
    if (files.isEmpty())
        return;
    if (!tableStillOnDisk())
        return;
    const TestPointManager::AddResult r = m_session.addTestPoints(files);
    report(r.status);
    if (r.added.isEmpty())
        return;
    m_pShowZelInfoWidget->addTestPoints(r.added);
    statusBar()->showMessage(tr("已添加测点：%1").arg(r.added.join(QStringLiteral("、"))), 5000);
}

void MainWindow::onDelTestData(QString fileName)
{
    if (fileName.isEmpty())
        return;
    // What happens, so that nobody believes it lost: the model goes, the data file is kept in Bak.
    if (!UserQuestion::confirmDelete(
            tr("确认删除测点【%1】吗？其模型将被删除，数据文件移入备份文件夹Bak。").arg(fileName)))
        return;
    if (!tableStillOnDisk())
        return;
    const bool wasShown = m_session.testPointName().compare(fileName, Qt::CaseInsensitive) == 0
        || m_session.currentModel().compare(fileName, Qt::CaseInsensitive) == 0;
    // The manager removes the model itself (before the entry), so onDeleteModel is not called.
    const TestPointManager::DeleteResult r = m_session.deleteTestPoint(fileName);
    report(r.status);
    if (r.dataFile.isEmpty())
        return; // refused before anything was touched: the panel stays as it is
    QStringList problems;
    if (r.status.ok() && !r.model.status.ok())
        problems << tr("删除测点【%1】的模型失败：%2").arg(fileName, r.model.status.message());
    if (r.status.ok() && !r.backedUp && QFileInfo::exists(r.dataFile))
        problems
            << tr("数据文件未能移入备份文件夹（Bak中已有同名文件或无法写入），仍在原处：%1").arg(r.dataFile);
    reportPartial(problems);
    if (r.status.ok())
        statusBar()->showMessage(tr("测点【%1】已删除。").arg(fileName), 5000);
    // The whole table again: both lists of the panel, and the views follow the session.
    refreshPanelLists();
    if (wasShown)
        showNothing();
    else if (!m_session.testPointName().isEmpty())
        selectTestPointItem(m_session.testPointName());
}

void MainWindow::onModTestData(QString fileName)
{
    const QString old = m_session.testPointName();
    if (old.isEmpty() || fileName == old)
        return;
    // A name that cannot name a file in the data folder is refused before the question.
    const QString problem = TestPointName::newNameProblem(fileName);
    if (!problem.isEmpty()) {
        UserMessage::warning(this, problem);
        m_pShowZelInfoWidget->renameTestPoint(old, QString());
        return;
    }
    if (!UserQuestion::question(
            this, tr("更改确认"), tr("确认要将测点【%1】的编号更改为【%2】吗？").arg(old, fileName))) {
        m_pShowZelInfoWidget->renameTestPoint(old, QString());
        return;
    }
    if (!tableStillOnDisk())
        return;
    // Marks and defects of a model of this point on screen go along with the new name.
    ModelRecord shown = m_session.record();
    const bool modelOfPoint = m_session.currentModel().compare(old, Qt::CaseInsensitive) == 0;
    if (modelOfPoint && m_nViewState >= 2)
        viewGetFlawList(&shown);
    const TestPointManager::RenameResult r = m_session.renameTestPoint(old, fileName);
    if (r.index < 0) {
        // Refused or failed before the project changed: the item gets its old text back.
        report(r.status);
        m_pShowZelInfoWidget->renameTestPoint(old, QString());
        return;
    }
    // Before the panel: its item may tell us again.
    m_pShowZelInfoWidget->renameTestPoint(fileName, old);
    report(r.status); // "更改失败!" when the data file step failed
    if (r.status.ok() && !r.fileRenamed)
        reportPartial({tr("数据文件未能更名，仍为：%1").arg(r.oldFile)});
    if (r.status.ok())
        statusBar()->showMessage(tr("测点【%1】已更名为【%2】。").arg(old, fileName), 5000);
    if (r.testNo.size() != int(sizeof shown.szTestNo))
        return;

    ModelRecord rows[6]{};
    for (int i = 0; i < 6; ++i) {
        viewGetWaveParams(&rows[i], i);
        std::memcpy(rows[i].szTestNo, r.testNo.constData(), sizeof rows[i].szTestNo);
        viewSetWaveParams(rows[i], i);
    }
    // A model of this test point on screen takes the new name too, or saving it would look for
    // the old entry. Its record lives in the model page, and handing it back there goes to the
    // wave list as well, so the rows get their own records again afterwards.
    if (modelOfPoint && m_nViewState >= 2) {
        std::memcpy(shown.szTestNo, r.testNo.constData(), sizeof shown.szTestNo);
        viewSetParams(shown);
        for (int i = 0; i < 6; ++i)
            viewSetWaveParams(rows[i], i);
        viewRefresh();
    }
}
