// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ApplicationLook.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/QtTranslations.h"

#include <QApplication>
#include <QTextCodec>

int main(int argc, char** argv)
{
    // High-DPI scaling only takes effect when asked for before the application object exists;
    // set later, Qt warns and ignores it.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    auto* app = new QApplication(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    setupApplicationLook();
    installQtTranslations(app);

    auto* window = new MainWindow;
    window->show();
    const int rc = app->exec();
    delete window;
    delete app;
    return rc;
}
