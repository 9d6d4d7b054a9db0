// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open and the reading of a project into the panel.
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectLocator.h"
#include "evaluation/ui/ZelFlawPropertyWidget.h"
#include "mainwindow/UserMessage.h"
#include "project/ui/ShowZelInfoWidget.h"

#include <QAction>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <cstring>

QString MainWindow::openFileFilter()
{
    // The two runs of sixteen spaces are part of the text the instrument's users know.
    return tr("锚杆工程文件(*.abp);;锚杆数据文件(*.abd);;锚索工程文件(*.acp);;锚索数据文件(*.acd);;"
              "                立柱工程文件(*.agp);;立柱数据文件(*.agd);;"
              "                低应变工程文件(*.vyp);;低应变数据文件(*.vyn)");
}

QString MainWindow::askOpenFileName()
{
    return QFileDialog::getOpenFileName(
        this, tr("打开工程或采集文件"), m_pSettings->strLastFilePath, openFileFilter());
}

void MainWindow::on_actionFileOpen_triggered()
{
    const QString path = askOpenFileName();
    if (path.isEmpty())
        return;
    if (openFile(path))
        rememberOpenedFile(path);
}

bool MainWindow::openFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool project
        = suffix == QLatin1String("abp") || suffix == QLatin1String("acp") || suffix == QLatin1String("agp");
    const bool data = ProjectFile::kindFromSuffix(suffix) != ProjectFile::UnknownKind && !project;
    if (!project && !data && suffix != QLatin1String("vyp") && suffix != QLatin1String("vyn")) {
        UserMessage::warning(this,
            tr("不支持的文件类型：%1\n可以打开的是工程文件（.abp、.acp、.agp）、"
               "数据文件（.abd、.acd、.agd）和低应变文件（.vyp、.vyn）。")
                .arg(QFileInfo(path).fileName()));
        return false;
    }
    // Whatever opens next replaces the model on screen.
    if (!settleUnsavedWork())
        return false;
    if (project)
        return openProjectFile(path);
    if (data)
        return openDataFile(path);
    // The low-strain files (MainWindowLowStrain.cpp): a failure leaves what was on screen.
    return suffix == QLatin1String("vyp") ? openVypFile(path) : openVynFile(path);
}

void MainWindow::setProjectKind(int kind)
{
    m_nProjectKind = kind;
    m_pSettings->nProjectType = kind;
    actionModelTube->setVisible(kind == ProjectFile::AnchorCable);
}

bool MainWindow::openProjectFile(const QString& path)
{
    const ManagementResult r = m_session.openProject(path);
    reportRecovery();
    if (!r) {
        // Title, lists, views and paths stay those of the project before.
        report(r);
        return false;
    }
    showOpenedProject();
    return true;
}

bool MainWindow::openDataFile(const QString& path)
{
    const ManagementResult r = m_session.openDataFile(path);
    reportRecovery();
    if (!r) {
        report(r);
        return false;
    }
    showOpenedProject();
    return true;
}

void MainWindow::showOpenedProject()
{
    m_strLowStrainFile.clear();
    m_pStackedWidget->setCurrentIndex(0);
    setProjectKind(m_session.kind());
    const QFileInfo info(m_session.projectFile());
    m_pSettings->strLastFilePath = info.absolutePath();
    saveSettings();
    std::memcpy(m_pSettings->projectBlock, &m_session.block(), sizeof m_pSettings->projectBlock);
    m_pShowZelInfoWidget->setProjectName(info.baseName());
    refreshPanelLists();
    watchProjectFile();
    showReviewOf(m_session.projectFile());
    setWindowTitle(tr("Halvix 声波反射信号分析处理软件") + QStringLiteral("  ★") + m_session.projectFile());
    showNothing();
    m_pSettings->bShowMarkLine = actionViewMarkLine->isChecked();
}

void MainWindow::refreshPanelLists()
{
    // Filling the list changes its current item: that is no test point picked by the user.
    const QSignalBlocker blocker(m_pShowZelInfoWidget);
    m_pShowZelInfoWidget->setTestPoints(m_session.testPointNames());
    m_pShowZelInfoWidget->setModelNames(m_session.modelNames());
}

void MainWindow::showNothing()
{
    m_nViewState = 0;
    m_nFocusIndex = -1;
    viewClearData();
    viewSetCurrentPage(0);
    viewRefresh();
    setProjectOpenedCommands();
    resetViewCommands();
}

void MainWindow::reportRecovery()
{
    // What the open finished of an operation cut short, or why it could not.
    const ManagementResult r = m_session.lastRecovery();
    if (r.message().isEmpty())
        return;
    if (r.ok())
        UserMessage::information(this, r.message());
    else
        report(r);
}

bool MainWindow::tableStillOnDisk()
{
    const ManagementResult r = m_session.checkTableOnDisk();
    if (r.ok())
        return true;
    refreshPanelLists();
    report(r);
    return false;
}

void MainWindow::resetViewCommands()
{
    for (QMenu* menu : {analysisMenu(), modelMenu()})
        for (QAction* a : menu->actions())
            a->setChecked(false);
    actionViewWaveMode->setCheckable(true);
    actionViewWaveMode->setChecked(true);
    actionViewAxisMode->setCheckable(true);
    actionViewAxisMode->setChecked(true);
    actionViewGrayMode->setChecked(false);
    // Its command's check mark is gone, so the defect property pop-up goes with it.
    m_pFlawPropertyWidget->hide();
}

void MainWindow::saveSettings()
{
    if (m_pSettings->save())
        return;
    UserMessage::warning(this,
        tr("设置未能保存：%1\n最后打开的文件夹下次不会记住；已打开的文件不受影响。")
            .arg(m_pSettings->lastError()));
}
