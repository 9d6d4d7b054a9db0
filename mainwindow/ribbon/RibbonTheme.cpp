// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ribbon/RibbonTheme.h"

#include <QtGlobal>

// Supplies the style sheet of the ribbon and its pop-ups, and registers the images it names before
// handing it out. The registration has a function of its own at global scope because
// Q_INIT_RESOURCE does not work inside a namespace.
static void initRibbonResources()
{
    Q_INIT_RESOURCE(RibbonResources);
}

QString ribbonThemeStyleSheet(RibbonTheme theme)
{
    // The sheet names images of this static library's resources, which the linker would drop.
    static const bool registered = (initRibbonResources(), true);
    // The variable matters for its initialiser alone, which runs on the first call and not again;
    // the comma expression turns the void call into a value.
    Q_UNUSED(registered);
    // Without a default label, compilers can warn when a new theme has no case here.
    switch (theme) {
    case RibbonTheme::Light:
        break;
    }
    // Rules find their widgets by object name or class, so renaming either in the widget code
    // silently drops its style. The rules for combo boxes and edit fields name both RibbonPanel
    // and #ribbonPanelPopup, because items moved into the pop-up no longer have the panel as an
    // ancestor. The pop-up's caption shares the name ribbonPanelTitle with the panel's label and
    // so takes the same rule. The selected tab, body, pages and category use one background
    // colour, which makes them look like a single surface; change them together.
    return QStringLiteral(R"(
#ribbonBody { background: #f5f6f7; }
#ribbonPanelPopup { background: #f5f6f7; border: 1px solid #c4c9cf; }
#ribbonTabRow { background: #e9ecef; border-bottom: 1px solid #d0d4d9; }
QToolButton#ribbonApplicationButton {
    background: #1e5ba8; color: white; border: none; padding: 4px 18px; margin: 0px;
}
QToolButton#ribbonApplicationButton:hover, QToolButton#ribbonApplicationButton:focus { background: #2d6fc0; }
QToolButton#ribbonApplicationButton:pressed { background: #174a8a; }
QToolButton#ribbonApplicationButton::menu-indicator { image: none; width: 0px; }
QTabBar#ribbonTabBar { background: transparent; }
QTabBar#ribbonTabBar::tab {
    background: transparent; color: #333333; border: 1px solid transparent; border-bottom: none;
    padding: 4px 16px 4px 16px; margin-top: 3px; margin-bottom: -1px;
}
QTabBar#ribbonTabBar::tab:selected { background: #f5f6f7; border-color: #d0d4d9; color: #1e5ba8; }
QTabBar#ribbonTabBar::tab:hover:!selected { color: #1e5ba8; background: #f0f3f6; }
QTabBar#ribbonTabBar:focus { outline: none; }
#ribbonPages { background: #f5f6f7; }
#ribbonCategory { background: #f5f6f7; }
QLabel#ribbonPanelTitle { color: #6b7077; padding-bottom: 1px; }
QFrame#ribbonSeparator { color: #d6d9dd; margin-top: 4px; margin-bottom: 4px; }
RibbonPanel QComboBox, RibbonPanel QLineEdit, #ribbonPanelPopup QComboBox, #ribbonPanelPopup QLineEdit {
    background: white; border: 1px solid #c4c9cf; border-radius: 2px; padding: 0px 4px; color: #222222;
}
RibbonPanel QComboBox:hover, RibbonPanel QLineEdit:hover, #ribbonPanelPopup QComboBox:hover, #ribbonPanelPopup QLineEdit:hover { border-color: #86afdf; }
RibbonPanel QComboBox:disabled, RibbonPanel QLineEdit:disabled, #ribbonPanelPopup QComboBox:disabled, #ribbonPanelPopup QLineEdit:disabled { background: #f0f1f2; color: #a3a7ad; }
RibbonPanel QLineEdit[readOnly="true"], #ribbonPanelPopup QLineEdit[readOnly="true"] { background: #f0f1f2; }
RibbonPanel QComboBox::drop-down, #ribbonPanelPopup QComboBox::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 16px; border: none;
}
RibbonPanel QComboBox::down-arrow, #ribbonPanelPopup QComboBox::down-arrow { image: url(:/ribbon/arrow-down.svg); width: 8px; height: 5px; }
RibbonPanel QComboBox::down-arrow:disabled, #ribbonPanelPopup QComboBox::down-arrow:disabled { image: url(:/ribbon/arrow-down-disabled.svg); }
RibbonPanel QComboBox QAbstractItemView, #ribbonPanelPopup QComboBox QAbstractItemView {
    background: white; border: 1px solid #c4c9cf; selection-background-color: #dfeaf7; selection-color: #222222;
}
)");
}
