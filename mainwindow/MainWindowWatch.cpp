// SPDX-License-Identifier: GPL-3.0-or-later
// Another program's writes to the open project (a second window, halvix-cli): the project file and
// its folder are watched, and when the table on disk changed the panel's lists follow it, keeping
// what is selected and the model on screen with its unsaved work.
#include "mainwindow/MainWindow.h"

#include "project/ui/ShowZelInfoWidget.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStatusBar>
#include <QTimer>

namespace {
// A writer touches the folder several times (lock, intent, the renamed compaction): the lists are
// read again once it has settled.
constexpr int kSettleMs = 150;
} // namespace

void MainWindow::createProjectWatcher()
{
    m_pProjectWatcher = new QFileSystemWatcher(this);
    m_pProjectChangeTimer = new QTimer(this);
    m_pProjectChangeTimer->setSingleShot(true);
    m_pProjectChangeTimer->setInterval(kSettleMs);
    connect(m_pProjectWatcher, &QFileSystemWatcher::fileChanged, m_pProjectChangeTimer,
        qOverload<>(&QTimer::start));
    connect(m_pProjectWatcher, &QFileSystemWatcher::directoryChanged, m_pProjectChangeTimer,
        qOverload<>(&QTimer::start));
    connect(m_pProjectChangeTimer, &QTimer::timeout, this, &MainWindow::refreshFromDisk);
}

void MainWindow::watchProjectFile()
{
    if (!m_pProjectWatcher->files().isEmpty())
        m_pProjectWatcher->removePaths(m_pProjectWatcher->files());
    if (!m_pProjectWatcher->directories().isEmpty())
        m_pProjectWatcher->removePaths(m_pProjectWatcher->directories());
    if (!m_session.isOpen())
        return;
    // The folder too: a compaction renames a new file over the project, and the watch on the
    // old file ends with it.
    const QFileInfo file(m_session.projectFile());
    m_pProjectWatcher->addPaths({file.absoluteFilePath(), file.absolutePath()});
}

void MainWindow::refreshFromDisk()
{
    if (!m_session.isOpen())
        return;
    const QString path = QFileInfo(m_session.projectFile()).absoluteFilePath();
    if (!m_pProjectWatcher->files().contains(path) && QFileInfo::exists(path))
        m_pProjectWatcher->addPath(path);
    // Our own writes leave the table as the session has it: nothing to do then.
    if (!m_session.reloadTable())
        return;
    const QString current = m_pShowZelInfoWidget->currentTestPoint();
    const QStringList selected = m_pShowZelInfoWidget->selectedModelNames();
    refreshPanelLists();
    selectTestPointItem(current);
    selectModelItems(selected);
    statusBar()->showMessage(tr("工程文件已被另一程序修改，测点列表和模型列表已刷新。"), 8000);
}
