// SPDX-License-Identifier: GPL-3.0-or-later
// The model page and the analysis page of the data view, with a model of the sample bolt site:
// its saved marks, three defects (one of each type), the defect list and the description built
// from the marks. The analysis page is shot in mode 102 (filter: 6:4) and 103 (reflection
// extraction, three traces below: 4:6).
#include "ScreenshotScene.h"

#include "base/SettingsStore.h"
#include "datafiles/ProjectFile.h"
#include "evaluation/FlawRecord.h"
#include "samplegen/SampleSite.h"
#include "views/ShowZelDataWidget.h"

#include <cstring>

namespace {

// The data view of a maximised window on a 1920 x 1080 screen, less the project panel: the page
// gives the wave at most 500 px less the defect rows, and the rest needs this height to list them.
const QSize kViewSize(1560, 940);

FlawEntity flaw(int start, int end, int type, int level)
{
    FlawEntity f;
    f.nStartPos = std::uint16_t(start);
    f.nEndPos = std::uint16_t(end);
    f.nFlawType = type;
    f.nFlawLevel = level;
    return f;
}

bool loadSampleModel(ScreenshotContext& ctx, ProjectFile::ModelBlock& model)
{
    const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
    QString error;
    if (!site.write(ctx.workDir(), &error)) {
        ctx.setError(error);
        return false;
    }
    const QString path = ctx.workDir() + QLatin1Char('/') + site.name + QLatin1Char('/') + site.name
        + ProjectFile::projectSuffix(ProjectFile::AnchorBolt);
    ProjectFile project;
    if (!project.read(path).ok() || !project.isValid() || project.modelNames().isEmpty()) {
        ctx.setError(QStringLiteral("cannot read the sample project ") + path);
        return false;
    }
    // M04 is the poorly grouted bolt of the site.
    const QString name = project.modelNames().contains(QStringLiteral("M04")) ? QStringLiteral("M04")
                                                                              : project.modelNames().first();
    if (!project.readModel(name, model).ok()) {
        ctx.setError(QStringLiteral("cannot read model ") + name);
        return false;
    }
    return true;
}

bool sceneModelPage(ScreenshotContext& ctx)
{
    ProjectFile::ModelBlock model;
    if (!loadSampleModel(ctx, model))
        return false;
    ModelRecord rec = model.record;
    rec.fYScale = 1.0f; // as loading a model into the views does
    rec.nDesignDiameter = 25;
    std::memset(rec.szResultDesc, 0, sizeof rec.szResultDesc); // the description built from the marks

    // Three defects inside the anchored segment, one of each type; the void dragged right to left.
    const int free = rec.nFreePos;
    const int tail = rec.nTailPos;
    const int span = tail - free;
    flawsToRecord(rec,
        {flaw(free + span / 8, free + span / 4, 0, 1), flaw(free + span / 2, free + span * 3 / 8, 1, 3),
            flaw(free + span * 3 / 4, free + span * 3 / 4, 2, 0)});

    SettingsStore* s = SettingsStore::instance();
    s->nProjectType = 0;
    s->nMarkMode = 5;
    s->bMarksFromModel = true;
    s->dStretch = rec.dStretch;

    ShowZelDataWidget view;
    view.resize(kViewSize);
    view.setParams(rec);
    view.setWaveData(model.toWaveBlock());
    view.setCurrentPage(1);
    view.show();
    view.refresh();
    if (!ctx.save(&view, QStringLiteral("model-page.png")))
        return false;

    view.setCurrentPage(2);
    for (int mode : {102, 103}) {
        s->nAnalysisMode = mode;
        view.refresh();
        if (!ctx.save(&view, QStringLiteral("analysis-page-%1.png").arg(mode)))
            return false;
    }
    s->setDefaults();
    return true;
}

} // namespace

static const ScreenshotScene modelPageScene("model-page", &sceneModelPage);
