// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and deleting models, adding, renaming and deleting test points. The file work is done by
// ModelManager and TestPointManager; here each slot asks its question, calls one operation, shows
// what it says, and keeps m_testPoints and the panel in step with what it wrote.
#include "mainwindow/MainWindow.h"

#include "app/Gb18030.h"
#include "app/SettingsStore.h"
#include "mainwindow/UserMessage.h"
#include "mainwindow/UserQuestion.h"
#include "project/ModelManager.h"
#include "project/TestPointManager.h"
#include "project/TestPointName.h"
#include "project/ui/ShowZelInfoWidget.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>

#include <cstring>

namespace {

// A result's box, or only the log for the failures that have always ended without a word.
void report(QWidget* parent, const ManagementResult& r)
{
    for (const QString& note : r.notes())
        qDebug() << note;
    switch (r.show()) {
    case ManagementResult::Silent:
        if (!r.message().isEmpty())
            qDebug() << r.message();
        break;
    case ManagementResult::Information:
        UserMessage::show(parent, UserMessage::Information, r.title(), r.message());
        break;
    case ManagementResult::Warning:
        UserMessage::show(parent, UserMessage::Warning, r.title(), r.message());
        break;
    case ManagementResult::Critical:
        UserMessage::show(parent, UserMessage::Critical, r.title(), r.message());
        break;
    }
}

} // namespace

QStringList MainWindow::askOpenFileNames()
{
    return QFileDialog::getOpenFileNames(this, tr("打开工程或采集文件"), m_pSettings->strLastFilePath,
        tr("锚杆数据文件(*.abd);;锚索数据文件(*.acd);;立柱数据文件(*.agd);;原始数据(*.*)"));
}

void MainWindow::onSaveModel(QString modelName)
{
    qDebug() << "SaveModel:" << modelName << "," << m_strCurModel;
    if (modelName.isEmpty() && m_strCurModel.isEmpty())
        return;
    // Only a model on screen is saved. With a data file's wave list shown, m_record is that file's
    // record and m_modelWave the last model's wave: saving them would put a wrong block over the
    // test point's saved model.
    if (m_strCurModel.isEmpty() || m_nViewState < 2) {
        UserMessage::information(this, tr("没有打开的模型，未保存！"));
        return;
    }
    viewGetFlawList(&m_record);
    const QString name = fromGb18030(m_record.szTestNo, int(sizeof m_record.szTestNo));
    const ModelManager::SaveResult r
        = ModelManager(m_strProjectFile).saveModelBlock(name, m_record, m_modelWave.get());
    report(this, r.status);
    if (!r.status.ok())
        return; // nothing was written, so the model list gains nothing either
    m_testPoints[r.index] = r.entry;

    QStringList names = m_pShowZelInfoWidget->modelNames();
    if (!names.contains(m_strCurModel, Qt::CaseInsensitive)) {
        names.append(m_strCurModel);
        m_pShowZelInfoWidget->setModelNames(names);
    }
}

void MainWindow::onDeleteModel(QString modelName)
{
    qDebug() << "del modelName:" << modelName;
    const QStringList selected = m_pShowZelInfoWidget->selectedModelNames();
    if (selected.isEmpty() && m_pShowZelInfoWidget->currentTestPoint().isEmpty())
        return;
    // The selection is what goes, whatever name the question shows: modelName is only the last
    // name clicked.
    if (!UserQuestion::confirmDelete(tr("确认删除模型【") + modelName + tr("】吗？")))
        return;
    const ModelManager::DeleteResult r
        = ModelManager(m_strProjectFile).deleteModels(selected, &m_projectBlock);
    report(this, r.status);
    if (!r.status.ok())
        return; // the old file is in place: the list keeps showing its models
    m_pShowZelInfoWidget->removeSelectedModels();
    m_nTestedNum = r.count;
    std::memcpy(static_cast<void*>(m_testPoints), r.entries.data(), sizeof m_testPoints);
}

void MainWindow::onAddTestData()
{
    if (m_strProjectFile.isEmpty())
        return;
    const QStringList files = askOpenFileNames();
    if (files.isEmpty())
        return;
    const TestPointManager::AddResult r = TestPointManager(m_strProjectFile).addTestPoints(files);
    report(this, r.status);
    if (r.added.isEmpty())
        return;
    for (int i = 0; i < r.entries.size(); ++i)
        m_testPoints[r.firstIndex + i] = r.entries[i];
    m_nTestedNum = r.count;
    m_pShowZelInfoWidget->addTestPoints(r.added);
}

void MainWindow::onDelTestData(QString fileName)
{
    if (fileName.isEmpty())
        return;
    if (!UserQuestion::confirmDelete(tr("确认删除测点【") + fileName + tr("】吗？删除后不可恢复")))
        return;
    // The manager removes the model itself (before the entry), so onDeleteModel is not called.
    const TestPointManager::DeleteResult r
        = TestPointManager(m_strProjectFile).deleteTestPoint(fileName, &m_projectBlock);
    if (r.status.ok() && !r.model.status.ok())
        report(this, r.model.status);
    report(this, r.status);
    if (r.dataFile.isEmpty())
        return; // refused before anything was touched: the panel stays as it is
    m_pShowZelInfoWidget->removeSelectedTestPoint();
    // The whole project again: m_nTestedNum, m_testPoints and both lists of the panel.
    readProjectFile();
}

void MainWindow::onModTestData(QString fileName)
{
    const QString old = QFileInfo(m_strDataFile).baseName();
    if (old.isEmpty() || fileName == old)
        return;
    // A name that cannot name a file in the data folder is refused before the question.
    const QString problem = TestPointName::problem(fileName);
    if (!problem.isEmpty()) {
        UserMessage::warning(this, problem);
        m_pShowZelInfoWidget->renameTestPoint(old, QString());
        return;
    }
    if (!UserQuestion::question(
            this, tr("更改确认"), tr("确认要将测点编号更改为【") + fileName + tr("】吗？"))) {
        m_pShowZelInfoWidget->renameTestPoint(old, QString());
        return;
    }
    const TestPointManager::RenameResult r
        = TestPointManager(m_strProjectFile).renameTestPoint(old, fileName);
    if (r.index < 0) {
        // Refused or failed before the project changed: the item gets its old text back.
        report(this, r.status);
        m_pShowZelInfoWidget->renameTestPoint(old, QString());
        return;
    }
    m_testPoints[r.index] = r.entry;
    // The open data file follows the new name, so that the next rename finds its entry. Before the
    // panel: its item may tell us again.
    if (r.fileRenamed)
        m_strDataFile = r.newFile;
    m_pShowZelInfoWidget->renameTestPoint(fileName, old);
    report(this, r.status); // "更改失败!" when the data file step failed
    if (r.testNo.size() != int(sizeof m_record.szTestNo))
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
    if (!m_strCurModel.isEmpty() && m_strCurModel.compare(old, Qt::CaseInsensitive) == 0) {
        m_strCurModel = fileName;
        if (m_nViewState >= 2)
            viewGetFlawList(&m_record);
        std::memcpy(m_record.szTestNo, r.testNo.constData(), sizeof m_record.szTestNo);
        if (m_nViewState >= 2) {
            viewSetParams(m_record);
            for (int i = 0; i < 6; ++i)
                viewSetWaveParams(rows[i], i);
            viewRefresh();
        }
    }
}
