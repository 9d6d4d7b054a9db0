// SPDX-License-Identifier: GPL-3.0-or-later
// The low-strain page: the example piles open, P03 selected, one shot per header tab, and the
// spectrum of its first blow.
#include "ScreenshotScene.h"

#include "lowstrain/ui/ShowVynDataWidget.h"
#include "lowstrain/ui/ShowVynInfoWidget.h"
#include "lowstrain/ui/VynProjectInfoWidget.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/UserMessage.h"
#include "samplegen/SampleVynFile.h"

#include <QTabWidget>

namespace {

bool sceneLowStrain(ScreenshotContext& ctx)
{
    // The piles land in the lowstrain folder under the work directory, which is where P03.vyn is
    // opened from below.
    if (!samplegen::SampleVynFile::writeLowStrainExample(ctx.workDir())) {
        ctx.setError(QStringLiteral("cannot write the low-strain piles"));
        return false;
    }
    QString message;
    // Collects the text of a user message in a local variable; a later message replaces an earlier
    // one.
    UserMessage::setSink(
        [&message](UserMessage::Kind, const QString&, const QString& text) { message = text; });
    MainWindow window;
    ScreenshotContext::showAsWindow(&window);
    const bool opened = window.openFile(ctx.workDir() + QStringLiteral("/lowstrain/P03.vyn"));
    // The sink holds a reference to the local message, so it is replaced by an empty one before
    // any return can end that variable's life.
    UserMessage::setSink(UserMessage::Sink());
    // A message counts as a failure even when openFile reports success, and its text goes into the
    // error.
    if (!opened || !message.isEmpty()) {
        ctx.setError(QStringLiteral("opening P03.vyn: ") + message);
        return false;
    }
    QTabWidget* tabs = window.showVynInfoWidget()->projectInfoWidget()->tabWidget();
    const char* const names[] = {"lowstrain-project.png", "lowstrain.png", "lowstrain-wave.png"};
    for (int i = 0; i < 3; ++i) {
        tabs->setCurrentIndex(i);
        if (!ctx.save(&window, QLatin1String(names[i])))
            return false;
    }
    // The loop ended on tab 2, so tab 1 is selected again before the data view turns to its
    // spectrum page.
    tabs->setCurrentIndex(1);
    window.showVynDataWidget()->setCurrentPage(1);
    return ctx.save(&window, QStringLiteral("lowstrain-spectrum.png"));
}

} // namespace

static const ScreenshotScene lowStrainScene("lowstrain", &sceneLowStrain);
