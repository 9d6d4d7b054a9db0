// SPDX-License-Identifier: GPL-3.0-or-later
// The command slots of no group of their own: leaving, saving the model on screen, the about box
// and the notice that upgrading is not offered.
#include "mainwindow/MainWindow.h"

#include "mainwindow/ShowAboutDialog.h"
#include "mainwindow/UserMessage.h"

void MainWindow::on_actionFileExit_triggered()
{
    close();
}

void MainWindow::on_actionHelpAbout_triggered()
{
    ShowAboutDialog dialog;
    dialog.exec();
}

void MainWindow::on_actionHelpUpgrade_triggered()
{
    UserMessage::information(this, tr("本功能正在开发中......\n敬请期待！"));
}

void MainWindow::on_actionFileSave_triggered()
{
    onSaveModel(m_session.currentModel());
}
