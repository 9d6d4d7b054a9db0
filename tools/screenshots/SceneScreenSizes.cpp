// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the sizes of site engineers' laptops: the sample cable site open (its extra
// 固结起点 command makes the widest ribbon) with a saved model on screen, at 1280 x 720 and
// 1366 x 768.
#include "ScreenshotScene.h"

#include "base/SettingsStore.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

namespace {

void clickItem(QListWidget* list, int row)
{
    QWidget* vp = list->viewport();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(vp, &release);
}

bool shootAt(ScreenshotContext& ctx, QSize size, const QString& fileName)
{
    const QString project = ctx.sampleSite(ScreenshotContext::Site::AnchorCable);
    if (project.isEmpty())
        return false;
    SettingsStore::instance()->bUseRibbon = true;
    MainWindow window;
    ScreenshotContext::showAsWindow(&window);
    window.resize(size);
    ScreenshotContext::settle();
    if (!window.openFile(project)) {
        ctx.setError(QStringLiteral("cannot open the sample project ") + project);
        return false;
    }
    // The model list is the panel's unnamed list beside "fileList".
    QListWidget* models = nullptr;
    for (QListWidget* list : window.findChildren<QListWidget*>())
        if (list->objectName().isEmpty())
            models = list;
    if (!models || models->count() < 1) {
        ctx.setError(QStringLiteral("the sample project lists no models"));
        return false;
    }
    clickItem(models, 0);
    if (window.currentModel().isEmpty()) {
        ctx.setError(QStringLiteral("no model came up"));
        return false;
    }
    return ctx.save(&window, fileName);
}

bool sceneScreenSizes(ScreenshotContext& ctx)
{
    return shootAt(ctx, QSize(1280, 720), QStringLiteral("main-1280.png"))
        && shootAt(ctx, QSize(1366, 768), QStringLiteral("main-1366.png"));
}

} // namespace

static const ScreenshotScene screenSizesScene("screen-sizes", &sceneScreenSizes);
