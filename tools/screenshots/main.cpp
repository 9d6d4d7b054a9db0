// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-screenshots DIR [scene...]: renders the named scenes (all when none is named) to PNG
// files in DIR. `halvix-screenshots --list` names the scenes.
#include "ScreenshotScene.h"

#include "mainwindow/ApplicationLook.h"
#include "mainwindow/QtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

// Runs the chosen scenes one after another and reports their files on stdout and problems on
// stderr. The scenes have registered themselves before main starts; here they are matched against
// the arguments, and each gets its own context with the common output folder and a private scratch
// folder. The application object must exist before a scene creates widgets. The exit code is 0 on
// success, 1 when a folder or a scene fails and 2 for wrong arguments.
int main(int argc, char** argv)
{
    // The shots must not depend on (or change) the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    setupApplicationLook();
    installQtTranslations(&app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    const QVector<const ScreenshotScene*> scenes = ScreenshotScene::all();
    // Has to come before the check for a leading dash, which would answer --list with the usage
    // text.
    if (args.value(0) == QLatin1String("--list")) {
        for (const ScreenshotScene* s : scenes)
            out << s->name << '\n';
        return 0;
    }
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: halvix-screenshots DIR [scene...]   |   halvix-screenshots --list\n";
        return 2;
    }
    const QString outDir = args.takeFirst();
    if (!QDir().mkpath(outDir)) {
        err << "halvix-screenshots: cannot create " << outDir << '\n';
        return 1;
    }

    QVector<const ScreenshotScene*> chosen;
    // All names are resolved before the first scene runs, so a mistyped one ends the run with
    // nothing rendered. A name given twice runs twice, in the same scratch folder.
    for (const QString& name : args) {
        const auto it = std::find_if(
            scenes.begin(), scenes.end(), [&](const ScreenshotScene* s) { return s->name == name; });
        if (it == scenes.end()) {
            err << "halvix-screenshots: no scene named " << name << " (see --list)\n";
            return 2;
        }
        chosen.append(*it);
    }
    if (chosen.isEmpty())
        chosen = scenes;

    QTemporaryDir work;
    if (!work.isValid()) {
        err << "halvix-screenshots: no scratch folder\n";
        return 1;
    }
    int failures = 0;
    for (const ScreenshotScene* scene : chosen) {
        const QString sceneDir = QDir(work.path()).filePath(scene->name);
        QDir().mkpath(sceneDir);
        ScreenshotContext context(outDir, sceneDir);
        // A failed scene does not stop the rest, and the files it wrote before failing are still
        // listed below.
        if (!scene->function(context)) {
            err << "halvix-screenshots: scene " << scene->name << " failed: " << context.error() << '\n';
            ++failures;
        }
        for (const QString& path : context.written())
            out << path << '\n';
        out.flush();
    }
    return failures ? 1 : 0;
}
