// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenshotScene.h"

#include "mainwindow/ShowAboutDialog.h"

namespace {

bool sceneAbout(ScreenshotContext& ctx)
{
    ShowAboutDialog dialog;
    dialog.show();
    return ctx.save(&dialog, QStringLiteral("about.png"));
}

} // namespace

static const ScreenshotScene aboutScene("about", &sceneAbout);
