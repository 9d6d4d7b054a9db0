// SPDX-License-Identifier: GPL-3.0-or-later
// The low-strain files: File > Open of a .vyn or .vyp file and the picking of a pile in the file
// list. The state lives in m_vynSession; this file shows it (page 1 of the central area).
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "lowstrain/VynFile.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "lowstrain/ui/ShowVynInfoWidget.h"
#include "mainwindow/UserMessage.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>

bool MainWindow::openVynFile(const QString& path)
{
    // The chosen file by its own name, so that a P1.VYN is selected and read as itself.
    return showOpenedLowStrain(m_vynSession.openDataFile(path), path, QFileInfo(path).fileName());
}

bool MainWindow::openVypFile(const QString& path)
{
    // The .vyp only marks the folder as low-strain data: the piles are its .vyn files.
    return showOpenedLowStrain(m_vynSession.openProjectFile(path), path, QString());
}

bool MainWindow::showOpenedLowStrain(const FileResult& result, const QString& path, const QString& pile)
{
    if (!result) {
        UserMessage::critical(this,
            result.message() + QLatin1Char('\n')
                + tr("未打开 %1，显示的内容未改变。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    setProjectKind(3);
    m_strLowStrainFile = m_vynSession.projectFile();
    m_pShowVynInfoWidget->setFileList(m_vynSession.fileNames());
    // A named pile is read once its page shows: a message about the file shows over the page
    // that stays.
    if (pile.isEmpty()) {
        showVynCurrentFile();
        showLowStrainPage();
    } else {
        m_pShowVynInfoWidget->selectFile(pile);
        showLowStrainPage();
        onSelectedVynFile(pile);
    }
    m_pSettings->strLastFilePath = m_vynSession.folder();
    saveSettings();
    return true;
}

void MainWindow::onSelectedVynFile(QString fileName)
{
    if (!m_vynSession.isOpen())
        return;
    const FileResult result = m_vynSession.selectFile(fileName);
    // A failed read leaves the tabs empty: never the previous pile's header under this name.
    showVynCurrentFile();
    if (!result) {
        UserMessage::critical(this, result.message());
        return;
    }
    if (!m_vynSession.isHeaderComplete())
        UserMessage::warning(this,
            tr("%1 不完整：文件只有 %2 字节，在 1024 字节的文件头内就已结束，不含波形记录；"
               "文件头缺少的字段显示为 0。")
                .arg(fileName)
                .arg(m_vynSession.currentFileSize()));
}

void MainWindow::showVynCurrentFile()
{
    ShowVynDataWidget* view = m_pShowVynDataWidget;
    view->clearRecords();
    if (m_vynSession.hasCurrentFile()) {
        m_pShowVynInfoWidget->setHeader(m_vynSession.header());
        for (const QByteArray& record : m_vynSession.records())
            view->appendRecord(record);
        view->setHeader(m_vynSession.header(), m_vynSession.currentFile());
    } else {
        m_pShowVynInfoWidget->clearHeader();
        view->setHeader(VynHeader(), QString());
    }
    view->refresh();
}

void MainWindow::showLowStrainPage()
{
    m_pStackedWidget->setCurrentIndex(1);
    setWindowTitle(tr("Halvix 声波反射信号分析处理软件") + QStringLiteral("  ★") + m_strLowStrainFile);
    // The anchor commands act on an anchor project (saving a model would write into the .vyp):
    // off while the low-strain page shows, as before any project is open; opening an anchor
    // project turns them on again.
    enableFileCommands(false);
    actionFileExit->setEnabled(true);
    m_nViewState = 0;
}
