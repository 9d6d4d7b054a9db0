// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open and the reading of a project into the panel.
#include "mainwindow/MainWindow.h"

#include "app/SettingsStore.h"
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
    openFile(path);
}

bool MainWindow::openFile(const QString& path)
{
    const QString previousProject = m_strProjectFile;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vyp") || suffix == QLatin1String("vyn")) {
        // The page on screen stays until the piles are read: a message box shows over the page
        // that remains after it, and a failed open changes nothing.
        return suffix == QLatin1String("vyp") ? openVypFile(path) : openVynFile(path);
    }

    m_strProjectFile = path;
    m_pStackedWidget->setCurrentIndex(0);
    if (suffix == QLatin1String("abp") || suffix == QLatin1String("acp") || suffix == QLatin1String("agp")) {
        setProjectKind(ProjectFile::kindFromSuffix(suffix));
        return readProjectFile();
    }
    if (!openDataFile(path)) {
        // Nothing was opened: the project on screen stays the one its test points are read from.
        m_strProjectFile = previousProject;
        return false;
    }
    return true;
}

void MainWindow::setProjectKind(int kind)
{
    m_nProjectKind = kind;
    m_pSettings->nProjectType = kind;
    actionModelTube->setVisible(kind == ProjectFile::AnchorCable);
}

bool MainWindow::openDataFile(const QString& path)
{
    const ProjectFile::Kind kind = ProjectFile::kindFromSuffix(QFileInfo(path).suffix());
    if (kind == ProjectFile::UnknownKind) {
        qDebug() << "openFile: not a data file:" << path;
        return false;
    }
    setProjectKind(kind);
    QString project;
    const FileResult result = ProjectLocator::projectFor(path, m_projectBlock, &project);
    if (!result) {
        // Making the project from the data directory fails without a message.
        qDebug() << "openFile: no project for" << path << result.message();
        return false;
    }
    m_strProjectFile = project;
    return readProjectFile();
}

bool MainWindow::readProjectFile()
{
    m_nViewState = 0;
    const QFileInfo info(m_strProjectFile);
    m_pSettings->strLastFilePath = info.absolutePath();
    m_pSettings->save();

    ProjectFile project;
    const FileResult result = project.read(m_strProjectFile);
    if (!result) {
        UserMessage::critical(this, result.message());
        return false;
    }
    m_szFileHeader = project.header();
    if (project.isValid()) {
        m_pShowZelInfoWidget->setProjectName(info.baseName());
        m_projectBlock = project.block();
        std::memcpy(m_pSettings->projectBlock, &m_projectBlock, sizeof m_pSettings->projectBlock);
        m_nTestedNum = project.testedNum();
        std::memcpy(static_cast<void*>(m_testPoints), project.entries(), sizeof m_testPoints);
        m_pShowZelInfoWidget->setTestPoints(project.testPointNames());
        m_pShowZelInfoWidget->setModelNames(project.modelNames());
    } else {
        qDebug() << "readProjectFile: not a project header:" << m_strProjectFile;
    }

    setWindowTitle(tr("Halvix 声波反射信号分析处理软件") + QStringLiteral("  ★") + m_strProjectFile);
    setProjectOpenedCommands();
    m_pSettings->bShowMarkLine = actionViewMarkLine->isChecked();
    return true;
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
