// SPDX-License-Identifier: GPL-3.0-or-later
// The start page: while no file is open the central area offers 打开工程, the recent files and the
// sample sites; any file opened puts the panels of its kind in its place.
#include "mainwindow/MainWindow.h"

#include "mainwindow/StartPage.h"
#include "mainwindow/UserMessage.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QStackedWidget>
#include <QStatusBar>

void MainWindow::createStartPage()
{
    m_pStartPage = new StartPage(m_pStackedWidget);
    m_pStackedWidget->addWidget(m_pStartPage);
    connect(m_pStartPage, &StartPage::sigOpenProject, actionFileOpen, &QAction::trigger);
    connect(m_pStartPage, &StartPage::sigOpenFile, this, &MainWindow::openRecentFile);
    connect(m_pStartPage, &StartPage::sigOpenSample, this, &MainWindow::openSample);
    // The recent files as they are when the page shows (another window may have added some).
    connect(m_pStackedWidget, &QStackedWidget::currentChanged, this, [this](int index) {
        if (m_pStackedWidget->widget(index) == m_pStartPage)
            refreshStartPage();
        // The review belongs to the anchor panels.
        if (index != 0 && m_pReviewDock)
            m_pReviewDock->hide();
    });
    m_pStartPage->setSamples(StartPage::findSamples(StartPage::sampleFolders()));
}

void MainWindow::refreshStartPage()
{
    if (!m_pStartPage)
        return;
    // Files gone meanwhile are left out here; the File menu drops them from the list (with a
    // note) when it opens.
    m_recentFiles.load();
    QStringList files;
    for (const QString& f : m_recentFiles.files())
        if (QFileInfo(f).isFile())
            files << f;
    m_pStartPage->setRecentFiles(files);
}

void MainWindow::openSample(const QString& path)
{
    QString error;
    const QString copy = StartPage::workingCopy(path, StartPage::defaultCopiesDir(), &error);
    if (copy.isEmpty()) {
        UserMessage::warning(this, tr("无法打开示例工程：%1\n未打开任何文件。").arg(error));
        return;
    }
    if (openFile(copy)) {
        rememberOpenedFile(copy);
        statusBar()->showMessage(tr("示例工程的副本：%1").arg(QDir::toNativeSeparators(copy)), 10000);
    }
}
