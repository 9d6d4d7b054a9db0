// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/MainWindow.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("Halvix 声波反射信号分析处理软件"));
}
