// SPDX-License-Identifier: GPL-3.0-or-later
// Help > About over the window as it starts.
#include "ScreenshotScene.h"

#include "base/SettingsStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ShowAboutDialog.h"

namespace {

bool sceneAbout(ScreenshotContext& ctx)
{
    // Set before the window is constructed and not put back afterwards, so the shot has the ribbon
    // whatever value the setting held when the scene began.
    SettingsStore::instance()->bUseRibbon = true;
    MainWindow window;
    ScreenshotContext::showAsWindow(&window);
    ShowAboutDialog dialog;
    // The dialog is created without a parent, so it is given the window's icon explicitly.
    dialog.setWindowIcon(window.windowIcon());
    return ctx.saveOverWindow(&window, &dialog, QStringLiteral("about.png"));
}

} // namespace

static const ScreenshotScene aboutScene("about", &sceneAbout);
