// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ribbon/RibbonCategory.h"

#include "mainwindow/ribbon/RibbonPanel.h"

#include <QFrame>
#include <QHBoxLayout>

RibbonCategory::RibbonCategory(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_strTitle(title)
    , m_pLayout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("ribbonCategory"));
    m_pLayout->setContentsMargins(2, 0, 2, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addStretch(1);
}

RibbonPanel* RibbonCategory::addPanel(const QString& title)
{
    auto* panel = new RibbonPanel(title, this);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("ribbonSeparator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedWidth(9);
    // Before the trailing stretch, so panels stay packed to the left.
    const int at = m_pLayout->count() - 1;
    m_pLayout->insertWidget(at, panel);
    m_pLayout->insertWidget(at + 1, separator);
    m_panels.append(panel);
    return panel;
}
