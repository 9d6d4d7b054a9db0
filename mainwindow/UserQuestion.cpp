// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/UserQuestion.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

UserQuestion::Sink& sink()
{
    static UserQuestion::Sink s;
    return s;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

void UserQuestion::setSink(Sink s)
{
    sink() = std::move(s);
}

bool UserQuestion::confirmDelete(const QString& text)
{
    const QString title = tr("删除确认框");
    if (sink())
        return sink()(DeleteConfirm, title, text);
    QMessageBox box(QMessageBox::Warning, title, text);
    QPushButton* yes = box.addButton(tr("是"), QMessageBox::YesRole);
    box.addButton(tr("否"), QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == yes;
}

bool UserQuestion::question(QWidget* parent, const QString& title, const QString& text)
{
    if (sink())
        return sink()(Question, title, text);
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
