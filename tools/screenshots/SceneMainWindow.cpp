// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it starts: with the ribbon (each category once) and with the classic menus.
#include "ScreenshotScene.h"

#include "base/SettingsStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ribbon/RibbonBar.h"

namespace {

bool sceneMainRibbon(ScreenshotContext& ctx)
{
    SettingsStore::instance()->bUseRibbon = true;
    MainWindow window;
    ScreenshotContext::showAsWindow(&window);
    if (!ctx.save(&window, QStringLiteral("main-ribbon.png")))
        return false;
    RibbonBar* bar = window.ribbonBar();
    // The index gives both the category and the file name, so the first category is saved as
    // main-ribbon-0.png. The first failed save ends the scene.
    for (int i = 0; i < bar->categories().size(); ++i) {
        bar->setCurrentIndex(i);
        if (!ctx.save(&window, QStringLiteral("main-ribbon-%1.png").arg(i)))
            return false;
    }
    return true;
}

bool sceneMainClassic(ScreenshotContext& ctx)
{
    SettingsStore* settings = SettingsStore::instance();
    const bool ribbon = settings->bUseRibbon;
    settings->bUseRibbon = false;
    MainWindow window;
    // Put back as soon as the window is built, before the save that may fail, so that later scenes
    // find the setting as it was. This relies on the constructor having read it already: the
    // window keeps its classic menus although the setting may say ribbon again.
    settings->bUseRibbon = ribbon;
    ScreenshotContext::showAsWindow(&window);
    return ctx.save(&window, QStringLiteral("main-classic.png"));
}

} // namespace

static const ScreenshotScene mainRibbonScene("main-ribbon", &sceneMainRibbon);
static const ScreenshotScene mainClassicScene("main-classic", &sceneMainClassic);
