// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/ribbon/RibbonTheme.h"

#include <QMainWindow>

class RibbonBar;

// A main window whose menu area is either our ribbon or Qt's classic menu bar; the choice is
// made once, at construction.
class RibbonMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RibbonMainWindow(QWidget* parent = nullptr, bool bUseRibbon = true);

    // Null when the window was built with the classic menu bar.
    RibbonBar* ribbonBar() const { return m_pRibbonBar; }
    void setRibbonTheme(RibbonTheme theme);
    RibbonTheme ribbonTheme() const { return m_theme; }

private:
    RibbonBar* m_pRibbonBar = nullptr;
    RibbonTheme m_theme = RibbonTheme::Light;
};
