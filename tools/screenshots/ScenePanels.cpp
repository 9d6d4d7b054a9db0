// SPDX-License-Identifier: GPL-3.0-or-later
// The project panel as it stands after the sample bolt site was opened: its test points and models
// above, the filter and velocity panel below, at the width the main window gives it.
#include "ScreenshotScene.h"

#include "datafiles/ProjectFile.h"
#include "mainwindow/HalvixResources.h"
#include "project/ui/ShowZelInfoWidget.h"
#include "samplegen/SampleSite.h"

#include <QFileInfo>
#include <QListWidget>

namespace {

bool scenePanels(ScreenshotContext& ctx)
{
    initHalvixResources();
    const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
    QString error;
    if (!site.write(ctx.workDir(), &error)) {
        ctx.setError(error);
        return false;
    }
    const QString path = ctx.workDir() + QLatin1Char('/') + site.name + QLatin1Char('/') + site.name
        + ProjectFile::projectSuffix(ProjectFile::AnchorBolt);
    ProjectFile project;
    const FileResult read = project.read(path);
    if (!read.ok() || !project.isValid()) {
        ctx.setError(QStringLiteral("cannot read the sample project ") + path);
        return false;
    }

    // Filled as opening a project fills it, then a test point picked and one model ticked.
    ShowZelInfoWidget panel;
    panel.setProjectName(QFileInfo(path).completeBaseName());
    panel.setTestPoints(project.testPointNames());
    panel.setModelNames(project.modelNames());
    panel.resize(320, 860);
    panel.show();
    ScreenshotContext::settle();
    auto* files = panel.findChild<QListWidget*>(QStringLiteral("fileList"));
    if (files && files->count() > 2)
        files->setCurrentRow(2);
    for (QListWidget* list : panel.findChildren<QListWidget*>())
        if (list != files && list->count() > 0)
            list->item(0)->setSelected(true);
    return ctx.save(&panel, QStringLiteral("panel.png"));
}

} // namespace

static const ScreenshotScene panelsScene("panels", &scenePanels);
