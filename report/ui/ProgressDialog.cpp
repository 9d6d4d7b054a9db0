// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/ProgressDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Builds a small window with a percentage label, a bar and a prompt line, which its owner drives
// through setProgress and setPrompt. The three widgets hold the whole state, so promptText and
// progressValue read it back from them. resetProgress returns them to how the constructor leaves
// them, ready for another run.
ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(tr("进度"));
    resize(200, 150);
    // setWindowFlags replaces the whole set, so the current flags are read first and only the help
    // button and stay-on-top bits change.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayoutMain"));
    grid->setContentsMargins(6, 6, 6, 6);
    auto* name = new QLabel(tr("完成进度："), this);
    name->setObjectName(QStringLiteral("labelProgressName"));
    m_pProgress = new QLabel(this);
    m_pProgress->setObjectName(QStringLiteral("labelProgress"));
    m_pBar = new QProgressBar(this);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    // The label above already shows the percentage.
    m_pBar->setTextVisible(false);
    m_pPrompt = new QLabel(this);
    m_pPrompt->setObjectName(QStringLiteral("labelPrompt"));
    m_pPrompt->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_pPrompt->setWordWrap(true);
    auto* exit = new QPushButton(tr("退出"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    exit->setMinimumHeight(40);
    exit->hide();
    grid->addWidget(name, 0, 0);
    grid->addWidget(m_pProgress, 0, 1);
    grid->addWidget(m_pBar, 1, 0, 1, 2);
    grid->addWidget(m_pPrompt, 2, 0, 1, 2);
    grid->addWidget(exit, 3, 0, 1, 2);
    // Slots are matched by object name (on_btnExit_clicked to "btnExit"), so this must come after
    // the button has its name and parent.
    QMetaObject::connectSlotsByName(this);
}

void ProgressDialog::resetProgress()
{
    m_pProgress->clear();
    m_pPrompt->clear();
    m_pBar->setValue(0);
}

void ProgressDialog::setPrompt(const QString& text)
{
    m_pPrompt->setText(text);
}

void ProgressDialog::setProgress(int percent)
{
    m_pProgress->setText(QString::number(percent) + QStringLiteral("%"));
    // The bar ignores a value outside the 0 to 100 set in the constructor, so percent has to stay
    // in that range.
    m_pBar->setValue(percent);
}

QString ProgressDialog::promptText() const
{
    return m_pPrompt->text();
}

int ProgressDialog::progressValue() const
{
    return m_pBar->value();
}

void ProgressDialog::on_btnExit_clicked()
{
    reject();
}
