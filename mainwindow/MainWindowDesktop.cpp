// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's ways into the window: a file named on the command line (a file manager's double
// click), a file dropped on the window, and the recent files in the File menus.
#include "mainwindow/MainWindow.h"

#include "mainwindow/UserMessage.h"
#include "mainwindow/ribbon/RibbonBar.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace {
// How long a note about the recent files stays in the status bar.
constexpr int kNoteMs = 10000;
} // namespace

bool MainWindow::isOpenableFile(const QString& path)
{
    static const QStringList suffixes
        = {QStringLiteral("abp"), QStringLiteral("acp"), QStringLiteral("agp"), QStringLiteral("vyp"),
            QStringLiteral("abd"), QStringLiteral("acd"), QStringLiteral("agd"), QStringLiteral("vyn")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

void MainWindow::createDesktopIntegration()
{
    setAcceptDrops(true);

    m_pRecentMenu = new QMenu(tr("最近打开的文件"), this);
    m_pRecentMenu->setObjectName(QStringLiteral("menuRecentFiles"));
    m_pRecentMenu->menuAction()->setObjectName(QStringLiteral("actionFileRecent"));
    // Filled when it opens, so that files deleted meanwhile never show.
    connect(m_pRecentMenu, &QMenu::aboutToShow, this, &MainWindow::refreshRecentFilesMenu);
    for (QMenu* menu : {menuFile, ribbonBar() ? ribbonBar()->applicationMenu() : nullptr}) {
        if (!menu)
            continue;
        menu->insertMenu(actionFileExit, m_pRecentMenu);
        menu->insertSeparator(actionFileExit);
    }
    refreshRecentFilesMenu();
}

bool MainWindow::openFromDesktop(const QString& pathOrUrl)
{
    const QUrl url(pathOrUrl);
    const QString path = QFileInfo(url.isLocalFile() ? url.toLocalFile() : pathOrUrl).absoluteFilePath();
    // The dialog offers only these kinds and only files that exist; from outside anything can come.
    if (!isOpenableFile(path)) {
        UserMessage::critical(
            this, tr("无法打开该文件：只能打开工程文件、采集数据文件和低应变文件。\n%1").arg(path));
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        UserMessage::critical(this, tr("打开文件失败，请重试！"));
        return false;
    }
    if (!openFile(path))
        return false;
    rememberOpenedFile(path);
    return true;
}

void MainWindow::rememberOpenedFile(const QString& path)
{
    if (!m_recentFiles.add(path))
        statusBar()->showMessage(
            tr("最近打开的文件列表无法保存：%1").arg(QDir::toNativeSeparators(m_recentFiles.storePath())),
            kNoteMs);
    // The menu is filled again when it next opens; rebuilding it here could delete the entry whose
    // click is being handled.
}

void MainWindow::refreshRecentFilesMenu()
{
    bool saved = true;
    const QStringList gone = m_recentFiles.dropMissing(&saved);
    if (!gone.isEmpty()) {
        QStringList names;
        for (const QString& path : gone)
            names << QFileInfo(path).fileName();
        statusBar()->showMessage(
            tr("已从最近打开的文件中移除不存在的文件：%1").arg(names.join(QStringLiteral("、"))), kNoteMs);
    }
    m_pRecentMenu->clear();
    const QStringList files = m_recentFiles.files();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // Numbers 1 to 8 are the keyboard accelerators; '&' in a name must not become one.
        QString text = QDir::toNativeSeparators(path);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = m_pRecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
        a->setData(path);
        connect(a, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    if (files.isEmpty())
        m_pRecentMenu->addAction(tr("（无）"))->setEnabled(false);
}

void MainWindow::openRecentFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        m_recentFiles.remove(path);
        statusBar()->showMessage(
            tr("已从最近打开的文件中移除不存在的文件：%1").arg(QFileInfo(path).fileName()), kNoteMs);
        return;
    }
    if (openFile(path))
        rememberOpenedFile(path);
}

QString MainWindow::droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    // One file at a time, as the open dialog takes one.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QString path = urls.first().toLocalFile();
    return isOpenableFile(path) ? path : QString();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened after the drop has finished: a message box shown during it would hold the file
    // manager's drag.
    QTimer::singleShot(0, this, [this, path] { openFromDesktop(path); });
}
