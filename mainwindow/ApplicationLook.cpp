// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ApplicationLook.h"

#include "base/Fonts.h"
#include "mainwindow/HalvixResources.h"

#include <QApplication>
#include <QFont>

// Installs the font substitutes and the compiled-in icons, then makes a 9 point Chinese face the
// application's default font.
void setupApplicationLook()
{
    installCjkFontSubstitutes();
    initHalvixResources();
    QFont font(QString::fromUtf8("微软雅黑"));
    font.setPointSize(9);
    QApplication::setFont(font);
}
