// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ShowAboutDialog.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// Builds a centred column of four labels once, in the constructor. The window title and the last
// label get their text from retranslate(), which runs at the end of construction and again when
// changeEvent() sees a language change.
ShowAboutDialog::ShowAboutDialog(QWidget* parent)
    : QDialog(parent)
    , m_pProductLabel(new QLabel(this))
    , m_pVersionLabel(new QLabel(this))
    , m_pWebLabel(new QLabel(this))
    , m_pCompanyLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("ShowAboutDialog"));
    // Clears just the help-button bit and keeps the other flags the dialog already has.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(480, 320);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    // This expanding spacer and its twin below the labels share the spare height equally, so the
    // column stays in the middle when the dialog is resized.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    const QFont font(QString::fromUtf8("微软雅黑"), 15);
    // The order of this list is the order of the labels from top to bottom.
    for (QLabel* label : {m_pProductLabel, m_pVersionLabel, m_pWebLabel, m_pCompanyLabel}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setFont(font);
        layout->addWidget(label);
    }
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_pProductLabel->setObjectName(QStringLiteral("labelProduct"));
    m_pVersionLabel->setObjectName(QStringLiteral("labelVersion"));
    m_pWebLabel->setObjectName(QStringLiteral("labelWeb"));
    m_pCompanyLabel->setObjectName(QStringLiteral("labelCompany"));
    m_pProductLabel->setText(tr("Halvix.声波反射信号分析处理软件"));
    m_pVersionLabel->setText(QStringLiteral("QUORVANE ORG V") + QString::fromUtf8("4.1.1 公测版"));
    // Ours, not a maker's: the program is free software.
    m_pWebLabel->setText(QStringLiteral("halvix.example.org"));
    retranslate();
}

void ShowAboutDialog::retranslate()
{
    setWindowTitle(tr("关于软件"));
    m_pCompanyLabel->setText(tr("Halvix 开源项目组"));
}

void ShowAboutDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        update();
    }
    // The base class gets the language change too, so its own handling still runs.
    QDialog::changeEvent(event);
}
