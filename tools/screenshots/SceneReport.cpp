// SPDX-License-Identifier: GPL-3.0-or-later
// The report: the print-setup dialog over the window, the print preview of three sample models in
// a 2 x 2 grid, and page 1 of the sample bolt project's PDF at 1 x 1 (through pdftoppm, as a
// viewer shows it).
#include "ScreenshotScene.h"

#include "base/SettingsStore.h"
#include "mainwindow/MainWindow.h"
#include "project/ui/ShowZelInfoWidget.h"
#include "report/ReportModelLoader.h"
#include "report/ReportPdf.h"
#include "report/ZelReportRenderer.h"
#include "report/ui/PrinterOperation.h"
#include "report/ui/PrinterSetupDialog.h"
#include "samplegen/SampleSite.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>

namespace {

// Shared start of the window scenes below. The window belongs to the caller and is shown before
// the project is opened; false means that the scene must stop, as no project is open in it.
bool openSite(ScreenshotContext& ctx, MainWindow& window)
{
    const QString project = ctx.sampleSite();
    if (project.isEmpty())
        return false;
    ScreenshotContext::showAsWindow(&window);
    if (!window.openFile(project)) {
        ctx.setError(QStringLiteral("cannot open %1").arg(project));
        return false;
    }
    return true;
}

// The dialog is taken from the window's printer operation, so it is neither created nor deleted
// here, and it is used only while the window is alive.
bool scenePrintSetup(ScreenshotContext& ctx)
{
    MainWindow window;
    if (!openSite(ctx, window))
        return false;
    PrinterSetupDialog* dialog = window.printerOperation()->setupDialog();
    // Comes after openSite(), so the window already has its project when the fields are loaded.
    dialog->loadProjectFields();
    // The result is kept instead of returned at once, so the dialog is hidden whether or not the
    // picture could be saved.
    const bool ok = ctx.saveOverWindow(&window, dialog, QStringLiteral("print-setup.png"));
    dialog->hide();
    return ok;
}

bool scenePreview(ScreenshotContext& ctx)
{
    SettingsStore* st = SettingsStore::instance();
    // The store is shared by the whole program and the grid has to be in it before the preview is
    // triggered. Two rows by two columns give four cells, so the three models picked below leave
    // one empty.
    st->nPrintRows = 2;
    st->nPrintCols = 2;
    MainWindow window;
    if (!openSite(ctx, window))
        return false;
    QListWidget* models = nullptr;
    // The model list is recognised by its empty object name. The loop does not stop at the first
    // match, so the last unnamed list wins; another unnamed list in the window could change the
    // pick.
    for (QListWidget* list : window.findChildren<QListWidget*>())
        if (list->objectName().isEmpty())
            models = list;
    if (!models) {
        ctx.setError(QStringLiteral("no model list"));
        return false;
    }
    // A name missing from the list gives no items and is passed over without an error, so the
    // preview would then simply hold fewer models.
    for (const char* name : {"M01", "M04", "M06"})
        for (QListWidgetItem* item : models->findItems(QLatin1String(name), Qt::MatchExactly))
            item->setSelected(true);
    // Stays false unless the runner below is called and saves its picture, so a preview that never
    // opens counts as a failed scene.
    bool ok = false;
    // Has to be installed before the action is triggered. The lambda holds ctx and ok by
    // reference, so it may only run while this function is still active.
    window.printerOperation()->setDialogRunner([&](QDialog* dialog) {
        dialog->resize(ScreenshotContext::windowSize());
        dialog->show();
        // Fitting comes after the resize and show, because the scale depends on the space the
        // preview widget has by then.
        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
            preview->updatePreview();
            preview->fitInView();
        }
        ok = ctx.save(dialog, QStringLiteral("preview.png"));
        dialog->hide();
        // Ends the preview as a cancelled dialog would.
        return int(QDialog::Rejected);
    });
    window.actionFilePrintPreview->trigger();
    st->nPrintRows = 1;
    st->nPrintCols = 1;
    return ok;
}

// Page 1 of the report of project in the grid, as 导出PDF writes it, rendered to outName.png.
bool renderReportPage(
    ScreenshotContext& ctx, const QString& project, int rows, int cols, int axisMode, const QString& outName)
{
    QStringList names;
    ReportData probe, data;
    QString error;
    // Two passes: the first, with an empty name list, collects the model names, and the second
    // loads the report data for those names. The short-circuit stops at the first failure, so
    // error holds that step's message.
    if (project.isEmpty() || !ReportModelLoader::loadFile(project, {}, false, probe, &error, &names)
        || !ReportModelLoader::loadFile(project, names, true, data, &error)) {
        ctx.setError(error);
        return false;
    }
    ReportParams params = ReportParams::defaults();
    params.block = data.block;
    params.rows = rows;
    params.cols = cols;
    params.axisMode = axisMode;
    ZelReportRenderer renderer;
    renderer.setParams(params);
    renderer.setReportData(data);
    // The PDF is an intermediate file in the work directory; only the image made from it goes to
    // the output directory.
    const QString pdf = QDir(ctx.workDir()).filePath(outName + QStringLiteral(".pdf"));
    if (!ReportPdf::write(renderer, pdf, &error)) {
        ctx.setError(error);
        return false;
    }
    const QString out = QDir(ctx.outDir()).filePath(outName);
    QProcess p;
    // -f 1 and -l 1 limit the run to page 1, and -r 100 turns an inch of paper into 100 pixels.
    // With -singlefile no page number is added, and pdftoppm appends .png itself, which is why out
    // has no suffix.
    p.start(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
            pdf, out});
    // The wait is at most 60 seconds. It also returns false when the program could not be started,
    // for instance because it is not installed; standard error may then be empty.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ctx.setError(
            QStringLiteral("pdftoppm failed: %1").arg(QString::fromLocal8Bit(p.readAllStandardError())));
        return false;
    }
    return true;
}

bool sceneReportPage(ScreenshotContext& ctx)
{
    // the length scale, metre by metre from the head mark
    return renderReportPage(ctx, ctx.sampleSite(), 1, 1, 1, QStringLiteral("report-page-1"));
}

// Every text at the longest its field takes, ten defects per bolt, four bolts on the page.
bool sceneReportLongTexts(ScreenshotContext& ctx)
{
    const samplegen::SampleSite site = samplegen::SampleSite::longTextsSite();
    QString error;
    if (!site.write(ctx.workDir(), &error)) {
        ctx.setError(error);
        return false;
    }
    // Repeats the layout of a written site, a folder named after the site with a project file of
    // the same name inside, so it has to stay in step with site.write().
    const QString project
        = QDir(ctx.workDir()).filePath(site.name + QLatin1Char('/') + site.name + QStringLiteral(".abp"));
    return renderReportPage(ctx, project, 2, 2, 0, QStringLiteral("report-long-texts"));
}

} // namespace

// The scene functions are local to this file, so these objects are what ties them to a name. They
// are built during static initialisation and take just the name and the function; no window exists
// until a scene is called.
static const ScreenshotScene printSetupScene("print-setup", &scenePrintSetup);
static const ScreenshotScene previewScene("preview", &scenePreview);
static const ScreenshotScene reportPageScene("report-page", &sceneReportPage);
static const ScreenshotScene reportLongTextsScene("report-long-texts", &sceneReportLongTexts);
