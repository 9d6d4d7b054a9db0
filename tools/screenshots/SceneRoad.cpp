// SPDX-License-Identifier: GPL-3.0-or-later
// The road of one test point in the whole window: the sample bolt site open with a test point
// picked (its six waves in the list), the model made from wave 3, and the analysis page after the
// filter command with the panel's cut-offs.
#include "ScreenshotScene.h"

#include "base/SettingsStore.h"
#include "datafiles/ProjectFile.h"
#include "mainwindow/MainWindow.h"
#include "samplegen/SampleSite.h"
#include "views/ShowZelDataWidget.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A left click in the middle of a widget, as the mouse would give it.
void click(QWidget* w)
{
    const QPoint at = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(w, &release);
}

bool sceneRoad(ScreenshotContext& ctx)
{
    const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
    QString error;
    if (!site.write(ctx.workDir(), &error)) {
        ctx.setError(error);
        return false;
    }
    const QString path = ctx.workDir() + QLatin1Char('/') + site.name + QLatin1Char('/') + site.name
        + ProjectFile::projectSuffix(ProjectFile::AnchorBolt);

    SettingsStore::instance()->bUseRibbon = true;
    MainWindow window;
    ScreenshotContext::showAsWindow(&window);
    if (!window.openFile(path)) {
        ctx.setError(QStringLiteral("cannot open the sample project ") + path);
        return false;
    }
    auto* files = window.findChild<QListWidget*>(QStringLiteral("fileList"));
    if (!files || files->count() < 2) {
        ctx.setError(QStringLiteral("the sample project lists no test points"));
        return false;
    }
    files->setCurrentRow(1);
    ZelWaveListWidget* list = window.showZelDataWidget()->waveListWidget();
    ScreenshotContext::settle();
    click(list->row(2)->painterWidget()); // wave 3
    if (!ctx.save(&window, QStringLiteral("project-open.png")))
        return false;

    window.findChild<QPushButton*>(QStringLiteral("btnCreateModel"))->click();
    if (window.currentModel().isEmpty()) {
        ctx.setError(QStringLiteral("no model was made from wave 3"));
        return false;
    }
    if (!ctx.save(&window, QStringLiteral("model-created.png")))
        return false;

    // The panel's 数字滤波 takes its cut-offs and turns the filter command on.
    window.findChild<QPushButton*>(QStringLiteral("btnFilter"))->click();
    return ctx.save(&window, QStringLiteral("analysis-filter.png"));
}

} // namespace

static const ScreenshotScene roadScene("road", &sceneRoad);
