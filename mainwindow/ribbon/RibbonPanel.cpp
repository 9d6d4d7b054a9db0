// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ribbon/RibbonPanel.h"

#include "mainwindow/ribbon/RibbonButton.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RibbonPanel::RibbonPanel(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_pGrid(new QGridLayout)
    , m_pTitle(new QLabel(title, this))
{
    setObjectName(QStringLiteral("ribbonPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 1);
    layout->setSpacing(0);
    m_pGrid->setContentsMargins(0, 0, 0, 0);
    m_pGrid->setHorizontalSpacing(2);
    m_pGrid->setVerticalSpacing(1);
    for (int row = 0; row < kRows; ++row)
        m_pGrid->setRowMinimumHeight(row, kRowHeight);
    layout->addLayout(m_pGrid);
    layout->addStretch(1);
    m_pTitle->setObjectName(QStringLiteral("ribbonPanelTitle"));
    m_pTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pTitle);
}

QString RibbonPanel::title() const
{
    return m_pTitle->text();
}

QToolButton* RibbonPanel::makeButton(QAction* action, ItemSize size)
{
    const bool large = size == ItemSize::Large;
    auto* button = new RibbonButton(action, large ? RibbonButton::Size::Large : RibbonButton::Size::Small,
        large ? kRows * kRowHeight + (kRows - 1) * m_pGrid->verticalSpacing() : kRowHeight - 1, this);
    button->setObjectName(large ? QStringLiteral("ribbonLargeButton") : QStringLiteral("ribbonSmallButton"));
    m_items.append({action, button, size});
    return button;
}

QToolButton* RibbonPanel::addLargeAction(QAction* action)
{
    QToolButton* button = makeButton(action, ItemSize::Large);
    place(button, ItemSize::Large);
    return button;
}

QToolButton* RibbonPanel::addSmallAction(QAction* action)
{
    QToolButton* button = makeButton(action, ItemSize::Small);
    place(button, ItemSize::Small);
    return button;
}

void RibbonPanel::addSmallWidget(QWidget* widget)
{
    widget->setParent(this);
    widget->setFixedHeight(kRowHeight - 2);
    m_items.append({nullptr, widget, ItemSize::Small});
    place(widget, ItemSize::Small);
}

void RibbonPanel::place(QWidget* widget, ItemSize size)
{
    if (size == ItemSize::Large) {
        m_pGrid->addWidget(widget, 0, ++m_nColumn, kRows, 1, Qt::AlignTop);
        m_nRow = kRows; // a small item after a large one starts a new column
        return;
    }
    if (m_nRow >= kRows) {
        ++m_nColumn;
        m_nRow = 0;
    }
    m_pGrid->addWidget(widget, m_nRow++, m_nColumn, Qt::AlignLeft | Qt::AlignVCenter);
}

QToolButton* RibbonPanel::buttonFor(const QAction* action) const
{
    for (const Item& item : m_items)
        if (item.action == action)
            return static_cast<QToolButton*>(item.widget);
    return nullptr;
}
