// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/UserQuestion.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Asks modal questions and returns the answer as a value. Each asking function first looks at its
// sink and returns the sink's answer unchanged; otherwise it runs a box and blocks until it is
// closed. The sinks are function-local statics that stay until replaced.
UserQuestion::Sink& sink()
{
    static UserQuestion::Sink s;
    return s;
}

// Separate from the yes/no sink because the answer has three values; setting one does not affect
// the other.
UserQuestion::SaveSink& saveSink()
{
    static UserQuestion::SaveSink s;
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
    QPushButton* no = box.addButton(tr("否"), QMessageBox::NoRole);
    // A delete cannot be taken back: Return keeps everything.
    box.setDefaultButton(no);
    // Escape or the title bar's close button then counts as "否" and nothing is deleted.
    box.setEscapeButton(no);
    box.exec();
    // The buttons belong to the box, which lives until the return, so comparing pointers is valid
    // here.
    return box.clickedButton() == yes;
}

bool UserQuestion::question(QWidget* parent, const QString& title, const QString& text)
{
    if (sink())
        return sink()(Question, title, text);
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool UserQuestion::confirm(QWidget* parent, const QString& title, const QString& text)
{
    if (sink())
        return sink()(Confirm, title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(tr("是"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("否"), QMessageBox::NoRole);
    // Return picks "否". No escape button is set, so Qt takes the single button with the no role
    // for Escape.
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void UserQuestion::setSaveSink(SaveSink s)
{
    saveSink() = std::move(s);
}

UserQuestion::SaveAnswer UserQuestion::askSave(QWidget* parent, const QString& title, const QString& text)
{
    if (saveSink())
        return saveSink()(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(tr("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return Save;
    if (box.clickedButton() == discard)
        return Discard;
    // Whatever is neither save nor discard counts as cancel, so work is given up only on an
    // explicit click.
    return Cancel;
}
