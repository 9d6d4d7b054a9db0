// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ribbon/RibbonMainWindow.h"

#include "mainwindow/ribbon/RibbonBar.h"

// Puts a ribbon in the menu area if asked to at construction; setRibbonTheme() remembers the theme
// and, where there is a ribbon, styles its body.
RibbonMainWindow::RibbonMainWindow(QWidget* parent, bool bUseRibbon)
    : QMainWindow(parent)
{
    if (bUseRibbon) {
        m_pRibbonBar = new RibbonBar(this);
        setMenuWidget(m_pRibbonBar);
        setRibbonTheme(m_theme);
    }
}

void RibbonMainWindow::setRibbonTheme(RibbonTheme theme)
{
    m_theme = theme;
    if (m_pRibbonBar)
        m_pRibbonBar->body()->setStyleSheet(ribbonThemeStyleSheet(theme));
}
