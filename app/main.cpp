// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ApplicationLook.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QTextCodec>

int main(int argc, char** argv)
{
    auto* app = new QApplication(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // Set after the application object exists, as the program always has; Qt warns about it
    // but honours both.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    setupApplicationLook();

    auto* window = new MainWindow;
    window->show();
    const int rc = app->exec();
    delete window;
    delete app;
    return rc;
}
