// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ApplicationLook.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/QtTranslations.h"

#include <QApplication>
#include <QTextCodec>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before Qt starts, so that they work without a display.
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        if (argv[1][2] == 'v')
            std::printf("halvix %s\n", HALVIX_VERSION);
        else
            std::printf(
                "usage: halvix [FILE]\n  FILE  a project (.abp .acp .agp .vyp) or data file (.abd .acd .agd "
                ".vyn) to open\n");
        return 0;
    }

    // High-DPI scaling only takes effect when asked for before the application object exists;
    // set later, Qt warns and ignores it.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    auto* app = new QApplication(argc, argv);
    // The installed desktop entry's name: Wayland compositors find the menu entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Halvix"));
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    setupApplicationLook();
    installQtTranslations(app);

    auto* window = new MainWindow;
    window->show();
    // A file manager passes the file to open (Exec=halvix %f). It is opened once the event loop
    // runs, so that its messages sit over a window that is already shown.
    const QStringList files = app->arguments().mid(1);
    if (files.size() > 1)
        std::fprintf(stderr, "halvix: one file at a time; opening %s\n", qUtf8Printable(files.first()));
    if (!files.isEmpty())
        QTimer::singleShot(0, window, [window, file = files.first()] { window->openFromDesktop(file); });
    const int rc = app->exec();
    delete window;
    delete app;
    return rc;
}
