// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli report PROJECTFILE (--pdf OUT | --docx OUT | --xlsx OUT | --images DIR) [--models A,B,…]
// [--rows 1|2] [--cols 1|2] [--params FILE]: the report of a project's models, drawn by the same
// renderer as the window's preview and print, without a window. report PROJECTFILE --summary prints
// the site summary as JSON instead. A low-strain folder (.vyp) goes to CmdReportVyn.cpp.
#include "cli/CliCommand.h"
#include "cli/CmdReportVyn.h"
#include "cli/ManagementOutput.h"
#include "datafiles/SafeFile.h"
#include "project/ProjectIo.h"
#include "project/SiteReview.h"
#include "report/ExcelResultTable.h"
#include "report/InputFile.h"
#include "report/OfficeFile.h"
#include "report/OutputGuard.h"
#include "report/ReportModelLoader.h"
#include "report/ReportPdf.h"
#include "report/ZelExcelOperation.h"
#include "report/ZelReportRenderer.h"
#include "report/ZelWordOperation.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* const kUsage = "report PROJECTFILE (--pdf OUT | --docx OUT | --xlsx OUT | --images DIR) "
                           "[--models A,B,...] [--rows 1|2] [--cols 1|2] [--params FILE] [--summary-page] "
                           "[--pass-rule I|II|III] | report PROJECTFILE --summary [--pass-rule I|II|III]\n"
                           "  halvix-cli report FOLDER.vyp --pdf OUT [--piles A.vyn,B.vyn,...]";

struct Job {
    QString project;
    QString target;
    ReportData data;
    ZelReportRenderer renderer;
    QJsonObject out; // what the writer adds to the printed object
};

// One output kind per row. A writer returns an empty string on success, else the message.
using Writer = QString (*)(Job& job);

QString writePdf(Job& job)
{
    QString error;
    if (!ReportPdf::write(job.renderer, job.target, &error))
        return error;
    job.out.insert(QStringLiteral("pages"), job.renderer.pageCount());
    return QString();
}

// As the Word export used to leave them: <DIR>/tmpImages/<project base name>_<page>.png. Every page
// is drawn and written in a private folder first; only when all are whole do they get their
// names, so a failure leaves the folder as it was. A name that held a file is said in "replaced".
QString writeImages(Job& job)
{
    const QString folder = job.target + QStringLiteral("/tmpImages");
    const QString base = QFileInfo(job.project).completeBaseName();
    QString error = outputguard::problem(folder, job.project);
    if (!error.isEmpty() || !ZelReportRenderer::makeImageFolder(folder, &error))
        return error;
    officefile::ScratchFolder scratch(folder + QLatin1Char('/') + base);
    std::vector<std::unique_ptr<officefile::Draft>> drafts;
    job.renderer.setImageMode(true);
    job.renderer.startPass();
    QImage image;
    for (int page = 1; page <= job.renderer.pageCount(); ++page) {
        const QString path = QStringLiteral("%1/%2_%3.png").arg(folder, base).arg(page);
        const QString unsafe = outputguard::problem(path, job.project);
        if (!unsafe.isEmpty())
            return unsafe;
        job.renderer.renderPageImage(image);
        const QByteArray png = ZelReportRenderer::encodePng(image);
        drafts.push_back(std::make_unique<officefile::Draft>(path, ProjectIo::system(), &scratch));
        if (png.isEmpty() || !drafts.back()->begin(&error)
            || drafts.back()->device()->write(png) != png.size())
            return error.isEmpty() ? officefile::writeFailedText() : error;
    }
    QJsonArray images, replaced;
    for (const auto& draft : drafts) {
        const bool existed = SafeFile::exists(draft->target());
        if (!draft->commit(&error))
            return QStringLiteral("%1 已写入%2页图片，其余未写入。").arg(error).arg(images.size());
        images.append(draft->target());
        if (existed)
            replaced.append(draft->target());
    }
    job.out.insert(QStringLiteral("pages"), images.size());
    job.out.insert(QStringLiteral("images"), images);
    if (!replaced.isEmpty())
        job.out.insert(QStringLiteral("replaced"), replaced);
    return QString();
}

// Runs an export job on this thread as the window's worker runs it on its own: what it reported
// last, and the reason of a failure.
template <typename Worker> QString runJob(Worker& worker, void (Worker::*job)())
{
    QString reason;
    int last = -1;
    QObject::connect(&worker, &Worker::jobFailed, [&](const QString& r) { reason = r; });
    QObject::connect(&worker, &Worker::progressPrompt, [&](int p) { last = p; });
    (worker.*job)();
    if (last == 1)
        return QString();
    // One line on stderr: the reason's line feeds become spaces.
    return QStringLiteral("操作失败！") + reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString writeDocx(Job& job)
{
    ZelWordOperation word;
    word.setParams(job.renderer.params());
    word.setModelList(job.data.records);
    word.setWaveList(job.data.waves);
    word.setSummary(job.data.summary);
    word.setOutputFile(job.target, true);
    const QString error = runJob(word, &ZelWordOperation::createPuxWordDoWorker);
    if (error.isEmpty())
        job.out.insert(QStringLiteral("pages"), job.renderer.pageCount());
    return error;
}

QString writeXlsx(Job& job)
{
    ZelExcelOperation excel;
    excel.setExcelHeader(excelresult::columnTitles());
    excel.setModelList(job.data.records);
    excel.setSummary(job.data.summary);
    excel.setOutputFile(job.target);
    const QString error = runJob(excel, &ZelExcelOperation::createZelNewExcelDoWorker);
    if (error.isEmpty())
        job.out.insert(QStringLiteral("pages"), 1); // one sheet
    return error;
}

struct Output {
    const char* option;
    Writer write; // null: not part of this build
    bool allModels; // takes every model whatever --models says (the Excel table)
    bool withWaves;
};

const Output kOutputs[] = {
    {"--pdf", &writePdf, false, true},
    {"--images", &writeImages, false, true},
    {"--docx", &writeDocx, false, true},
    {"--xlsx", &writeXlsx, true, false},
};

// The site summary of the project as it stands: counts, classes, short bolts, pass rate.
int printSummary(const QString& project, const PassRule& rule)
{
    cli::recoverProject(project, false);
    SiteSummary summary;
    QString error;
    if (!readSiteSummary(project, rule, summary, &error))
        return cli::fail(QStringLiteral("%1: %2").arg(project, error));
    cli::printJson(summary.toJson());
    return cli::Ok;
}

int runReport(const QStringList& arguments)
{
    if (cli::isVynReport(arguments))
        return cli::runVynReport(arguments);
    QStringList valueOptions = {QStringLiteral("--models"), QStringLiteral("--rows"),
        QStringLiteral("--cols"), QStringLiteral("--params"), QStringLiteral("--pass-rule")};
    for (const Output& o : kOutputs)
        valueOptions << QLatin1String(o.option);
    const cli::Args args(
        arguments, valueOptions, {QStringLiteral("--summary"), QStringLiteral("--summary-page")});
    const QString cmd = QStringLiteral("report");
    if (!args.ok())
        return cli::badUsage(cmd, args.error());
    if (args.positional().size() != 1)
        return cli::badUsage(cmd, QStringLiteral("report needs one PROJECTFILE"));
    PassRule rule;
    if (args.has(QStringLiteral("--pass-rule"))
        && !PassRule::fromKey(args.value(QStringLiteral("--pass-rule")), rule))
        return cli::badUsage(
            cmd, QStringLiteral("--pass-rule takes I, II or III (the lowest class that passes)"));
    if (args.has(QStringLiteral("--summary"))) {
        for (const Output& o : kOutputs)
            if (args.has(QLatin1String(o.option)))
                return cli::badUsage(
                    cmd, QStringLiteral("--summary prints the summary; give no output file"));
        return printSummary(args.positional().first(), rule);
    }
    const Output* output = nullptr;
    for (const Output& o : kOutputs) {
        if (!args.has(QLatin1String(o.option)))
            continue;
        if (output)
            return cli::badUsage(cmd, QStringLiteral("give one of --pdf, --docx, --xlsx, --images"));
        output = &o;
    }
    if (!output)
        return cli::badUsage(cmd, QStringLiteral("give one of --pdf, --docx, --xlsx, --images"));
    auto gridValue = [&](const char* option, int& value) {
        const QString v = args.value(QLatin1String(option), QStringLiteral("1"));
        if (v != QLatin1String("1") && v != QLatin1String("2"))
            return false;
        value = v.toInt();
        return true;
    };
    ReportParams params = ReportParams::defaults();
    if (!gridValue("--rows", params.rows) || !gridValue("--cols", params.cols))
        return cli::badUsage(cmd, QStringLiteral("--rows and --cols take 1 or 2"));
    params.summaryPage = args.has(QStringLiteral("--summary-page"));
    if (params.summaryPage && output->allModels)
        return cli::badUsage(cmd,
            QStringLiteral(
                "--summary-page goes with --pdf, --docx or --images (a workbook always has its sheet 汇总)"));
    if (!output->write)
        return cli::fail(QStringLiteral("%1: this output is not built in this version of halvix-cli")
                             .arg(QLatin1String(output->option)));

    Job job;
    job.project = args.positional().first();
    job.target = args.value(QLatin1String(output->option));
    if (job.target.isEmpty())
        return cli::badUsage(cmd, QStringLiteral("%1 needs a file name").arg(QLatin1String(output->option)));
    // The site's own files are never an output (the page images are checked one by one).
    if (output->write != &writeImages) {
        const QString unsafe = outputguard::problem(job.target, job.project);
        if (!unsafe.isEmpty())
            return cli::fail(unsafe);
    }

    QByteArray paramBytes;
    if (args.has(QStringLiteral("--params"))) {
        const QString name = args.value(QStringLiteral("--params"));
        QFile f;
        QString why;
        // A regular file of one block: a FIFO or a device is refused without waiting on it.
        if (!inputfile::open(name, sizeof(ProjectInfoBlock), f, &why))
            return cli::fail(QStringLiteral("%1: 参数导入失败，请重试！ (%2)").arg(name, why));
        paramBytes = f.read(sizeof(ProjectInfoBlock) + 1);
        ProjectInfoBlock check;
        if (!ProjectInfoBlock::fromFileBytes(paramBytes, check))
            return cli::fail(QStringLiteral("%1: 参数导入失败，请重试！ (not a 1024-byte parameter file)")
                                 .arg(f.fileName()));
    }

    QStringList all;
    QString error;
    ReportData probe;
    if (!ReportModelLoader::loadFile(job.project, {}, false, probe, &error, &all))
        return cli::fail(QStringLiteral("%1: %2").arg(job.project, error));
    all.sort(Qt::CaseSensitive); // the project panel's model list order
    QStringList names = all;
    if (args.has(QStringLiteral("--models")) && !output->allModels)
        names = args.value(QStringLiteral("--models")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (names.isEmpty())
        return cli::fail(QStringLiteral("%1: 至少要有一个模型！").arg(job.project));
    if (!ReportModelLoader::loadFile(job.project, names, output->withWaves, job.data, &error))
        return cli::fail(QStringLiteral("%1: %2").arg(job.project, error));
    if (job.data.isEmpty())
        return cli::fail(
            QStringLiteral("%1: no model could be read: %2").arg(job.project, job.data.leftOutText()));
    if (!paramBytes.isEmpty())
        std::memcpy(&job.data.block, paramBytes.constData(), sizeof(ProjectInfoBlock));
    // The whole site's summary, whatever models the report holds: for the first page and the
    // workbook's second sheet.
    if (params.summaryPage || output->allModels) {
        auto summary = std::make_shared<SiteSummary>();
        if (!readSiteSummary(job.project, rule, *summary, &error))
            return cli::fail(QStringLiteral("%1: %2").arg(job.project, error));
        job.data.summary = summary;
    }

    params.block = job.data.block;
    job.renderer.setParams(params);
    job.renderer.setReportData(job.data);
    const QString message = output->write(job);
    if (!message.isEmpty())
        return cli::fail(message);

    QJsonObject out = job.out;
    out.insert(QStringLiteral("models"), job.data.count());
    out.insert(QStringLiteral("output"), job.target);
    if (!job.data.leftOut.isEmpty()) {
        QJsonArray left;
        for (int i = 0; i < job.data.leftOut.size(); ++i)
            left.append(QJsonObject{{QStringLiteral("name"), job.data.leftOut.at(i)},
                {QStringLiteral("error"), job.data.leftOutReasons.value(i)}});
        out.insert(QStringLiteral("leftOut"), left);
    }
    cli::printJson(out);
    return cli::Ok;
}

const cli::CliCommand report("report", 90, kUsage, &runReport);

} // namespace
