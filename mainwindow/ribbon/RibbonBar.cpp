// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ribbon/RibbonBar.h"

#include "mainwindow/ribbon/RibbonCategory.h"
#include "mainwindow/ribbon/RibbonPanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Three item rows, their spacing, the panel's margins and its title line.
int pageHeight(const QFontMetrics& fm)
{
    // Items, their spacing, the panel's margins, the title line with its padding, some air.
    return RibbonPanel::kRows * RibbonPanel::kRowHeight + (RibbonPanel::kRows - 1) + 3 + 1 + fm.height() + 2
        + 4;
}
} // namespace

RibbonBar::RibbonBar(QWidget* parent)
    : QWidget(parent)
    , m_pBody(new QWidget(this))
    , m_pAppButton(new QToolButton(m_pBody))
    , m_pAppMenu(new QMenu(this))
    , m_pAppMenuShortcut(new QAction(this))
    , m_pTabBar(new QTabBar(m_pBody))
    , m_pPages(new QStackedWidget(m_pBody))
{
    setObjectName(QStringLiteral("ribbonBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1); // room for a border drawn by a style sheet
    outer->setSpacing(0);
    outer->addWidget(m_pBody);

    m_pBody->setObjectName(QStringLiteral("ribbonBody"));
    m_pBody->setAttribute(Qt::WA_StyledBackground, true);
    auto* column = new QVBoxLayout(m_pBody);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tabRowWidget = new QWidget(m_pBody);
    tabRowWidget->setObjectName(QStringLiteral("ribbonTabRow"));
    tabRowWidget->setAttribute(Qt::WA_StyledBackground, true);
    auto* tabRow = new QHBoxLayout(tabRowWidget);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(6);
    m_pAppButton->setObjectName(QStringLiteral("ribbonApplicationButton"));
    m_pAppButton->setParent(tabRowWidget);
    m_pAppButton->setPopupMode(QToolButton::InstantPopup);
    m_pAppButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pAppButton->setMenu(m_pAppMenu);
    m_pAppButton->setFocusPolicy(Qt::TabFocus);
    m_pAppButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_pAppMenu->setObjectName(QStringLiteral("ribbonApplicationMenu"));
    tabRow->addWidget(m_pAppButton);

    m_pTabBar->setObjectName(QStringLiteral("ribbonTabBar"));
    m_pTabBar->setParent(tabRowWidget);
    m_pTabBar->setDrawBase(false);
    m_pTabBar->setExpanding(false);
    m_pTabBar->setFocusPolicy(Qt::TabFocus);
    tabRow->addWidget(m_pTabBar, 0, Qt::AlignBottom);
    tabRow->addStretch(1);
    column->addWidget(tabRowWidget);

    m_pPages->setObjectName(QStringLiteral("ribbonPages"));
    m_pPages->setFixedHeight(pageHeight(fontMetrics()));
    // Narrow windows clip the page instead of growing to fit every panel.
    m_pPages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pPages->setMinimumWidth(0);
    column->addWidget(m_pPages);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_pTabBar, &QTabBar::currentChanged, this, [this](int index) {
        m_pPages->setCurrentIndex(index);
        emit currentCategoryChanged(index);
    });

    // A window-wide key for the application menu, like the menu bar's Alt+F.
    m_pAppMenuShortcut->setObjectName(QStringLiteral("ribbonApplicationMenuShortcut"));
    m_pAppMenuShortcut->setShortcut(QKeySequence(Qt::ALT + Qt::Key_F));
    m_pAppMenuShortcut->setShortcutContext(Qt::WindowShortcut);
    addAction(m_pAppMenuShortcut);
    connect(m_pAppMenuShortcut, &QAction::triggered, this, &RibbonBar::showApplicationMenu);
}

void RibbonBar::setApplicationButtonText(const QString& text)
{
    m_pAppButton->setText(text);
}

void RibbonBar::showApplicationMenu()
{
    // The button places its menu right below itself.
    m_pAppButton->showMenu();
}

RibbonCategory* RibbonBar::addCategory(const QString& title)
{
    auto* category = new RibbonCategory(title, m_pPages);
    m_categories.append(category);
    m_pPages->addWidget(category);
    m_pTabBar->addTab(title);
    return category;
}

int RibbonBar::currentIndex() const
{
    return m_pTabBar->currentIndex();
}

void RibbonBar::setCurrentIndex(int index)
{
    m_pTabBar->setCurrentIndex(index);
}

void RibbonBar::setRibbonStyle(int style)
{
    // Unknown values fall back to the one look we draw.
    m_nStyle = style == LooseTwoRowStyle ? style : int(LooseTwoRowStyle);
}

void RibbonBar::paintEvent(QPaintEvent*)
{
    // Lets a style sheet on the bar draw its border and background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
