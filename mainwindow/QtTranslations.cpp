// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/QtTranslations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslations(QCoreApplication* app)
{
    const QString dir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // qtbase holds the widgets' texts; the translator is the application's child, so it lives
    // as long as the texts are asked for.
    auto* translator = new QTranslator(app);
    if (!translator->load(
            QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        qDebug() << "installQtTranslations: no qtbase_zh_CN in" << dir;
        delete translator;
        return false;
    }
    app->installTranslator(translator);
    return true;
}
