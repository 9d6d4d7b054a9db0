// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/UserMessage.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// Sends the three kinds of message through show(), which asks this shared sink first and opens a
// modal box only when none is set. The sink is a function-local static, created on first use, so
// setSink() may be called at any time.
UserMessage::Sink& sink()
{
    static UserMessage::Sink s;
    return s;
}

// The class is no QObject, so texts are looked up under the "MainWindow" context explicitly.
QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

void UserMessage::setSink(Sink s)
{
    sink() = std::move(s);
}

void UserMessage::show(QWidget* parent, Kind kind, const QString& title, const QString& text)
{
    if (sink()) {
        sink()(kind, title, text);
        return;
    }
    switch (kind) {
    case Information:
        QMessageBox::information(parent, title, text);
        break;
    case Warning:
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
        break;
    case Critical:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

void UserMessage::information(QWidget* parent, const QString& text)
{
    show(parent, Information, tr("提示"), text);
}

void UserMessage::warning(QWidget* parent, const QString& text)
{
    show(parent, Warning, tr("提示"), text);
}

void UserMessage::critical(QWidget* parent, const QString& text)
{
    show(parent, Critical, tr("错误"), text);
}
