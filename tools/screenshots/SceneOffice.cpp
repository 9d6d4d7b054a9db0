// SPDX-License-Identifier: GPL-3.0-or-later
// The Office exports as the client sees them: the progress window over the main window during a
// Word export, and page 1 of the sample bolt project's .docx and .xlsx as LibreOffice opens them
// (converted headless to PDF, then to PNG by pdftoppm).
#include "ScreenshotScene.h"

#include "mainwindow/MainWindow.h"
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/ZelExcelOperation.h"
#include "report/ZelWordOperation.h"
#include "report/ui/PrinterOperation.h"
#include "report/ui/ProgressDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// Runs a program to its end, with at most two minutes (120000 ms) for it, and turns a failure into
// the scene's error together with what the program wrote to stderr.
bool run(ScreenshotContext& ctx, const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished is false both on a timeout and when the program could not be started. It has
    // to be tested as well, since a process that never ran still reports a normal exit with code
    // 0.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ctx.setError(
            QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAllStandardError())));
        return false;
    }
    return true;
}

// file -> PDF by LibreOffice (its own profile folder) -> page 1 as outName.png.
bool officePage(ScreenshotContext& ctx, const QString& file, const QString& outName)
{
    // The folder is named after the picture, so each export has its own profile and PDF:
    // lo-docx-page-1 for the Word page, lo-xlsx for the workbook.
    const QString dir = QDir(ctx.workDir()).filePath(QStringLiteral("lo-") + outName);
    QDir().mkpath(dir);
    // LibreOffice expects the profile location as a file URL, not as a plain path.
    const QString profile = QUrl::fromLocalFile(dir + QStringLiteral("/profile")).toString();
    if (!run(ctx, QStringLiteral("soffice"),
            {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + profile,
                QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), dir,
                file}))
        return false;
    // LibreOffice names the PDF after its input with the last suffix replaced: anchor-bolt.docx
    // becomes anchor-bolt.pdf in dir.
    const QString pdf = dir + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
    // With -singlefile, pdftoppm adds no page number and appends .png itself, which is why outName
    // comes without an extension.
    return run(ctx, QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
            pdf, QDir(ctx.outDir()).filePath(outName)});
}

// Loads the project in two passes: the first, with an empty name list, serves to collect the model
// names, and its data in probe is dropped; the second loads those names into data.
bool loadSample(ScreenshotContext& ctx, ReportData& data)
{
    const QString project = ctx.sampleSite();
    QStringList names;
    ReportData probe;
    QString error;
    if (project.isEmpty() || !ReportModelLoader::loadFile(project, {}, false, probe, &error, &names)
        || !ReportModelLoader::loadFile(project, names, true, data, &error)) {
        // With an empty project path no load is tried and error stays empty; the text ctx already
        // holds is then kept instead of being overwritten with nothing.
        ctx.setError(error.isEmpty() ? ctx.error() : error);
        return false;
    }
    return true;
}

bool sceneProgress(ScreenshotContext& ctx)
{
    const QString project = ctx.sampleSite();
    if (project.isEmpty())
        return false;
    MainWindow window;
    ScreenshotContext::showAsWindow(&window);
    if (!window.openFile(project)) {
        ctx.setError(QStringLiteral("cannot open %1").arg(project));
        return false;
    }
    // Half way through a Word export: the pages are drawn, the document is next.
    ProgressDialog* dialog = window.printerOperation()->progressDialog();
    dialog->resetProgress();
    dialog->setProgress(50);
    // The result is held back so that the dialog is hidden whether or not the save succeeded.
    const bool ok = ctx.saveOverWindow(&window, dialog, QStringLiteral("progress.png"));
    dialog->hide();
    return ok;
}

bool sceneDocx(ScreenshotContext& ctx)
{
    ReportData data;
    if (!loadSample(ctx, data))
        return false;
    ReportParams params = ReportParams::defaults();
    params.block = data.block;
    params.axisMode = 1;
    const QString file = QDir(ctx.workDir()).filePath(QStringLiteral("anchor-bolt.docx"));
    ZelWordOperation word;
    word.setParams(params);
    word.setModelList(data.records);
    word.setWaveList(data.waves);
    word.setOutputFile(file, true);
    QString failure;
    // Without a receiver object the lambda runs directly inside the emit, so failure is already
    // filled in when the signal comes during the worker call below. The connection has to be made
    // before that call.
    QObject::connect(&word, &ZelWordOperation::jobFailed, [&](const QString& r) { failure = r; });
    word.createPuxWordDoWorker();
    if (!failure.isEmpty()) {
        ctx.setError(failure);
        return false;
    }
    return officePage(ctx, file, QStringLiteral("docx-page-1"));
}

// Follows the same path as the Word scene, but the workbook is given only column titles and
// records, not the waves.
bool sceneXlsx(ScreenshotContext& ctx)
{
    ReportData data;
    if (!loadSample(ctx, data))
        return false;
    const QString file = QDir(ctx.workDir()).filePath(QStringLiteral("anchor-bolt.xlsx"));
    ZelExcelOperation excel;
    excel.setExcelHeader(excelresult::columnTitles());
    excel.setModelList(data.records);
    excel.setOutputFile(file);
    QString failure;
    QObject::connect(&excel, &ZelExcelOperation::jobFailed, [&](const QString& r) { failure = r; });
    excel.createZelNewExcelDoWorker();
    // An empty text means that no failure was signalled; only then is the file handed on for
    // conversion.
    if (!failure.isEmpty()) {
        ctx.setError(failure);
        return false;
    }
    return officePage(ctx, file, QStringLiteral("xlsx"));
}

} // namespace

static const ScreenshotScene progressScene("progress", &sceneProgress);
static const ScreenshotScene docxScene("docx-page", &sceneDocx);
static const ScreenshotScene xlsxScene("xlsx", &sceneXlsx);
