// SPDX-License-Identifier: GPL-3.0-or-later
// 批量判读: the review table of a site of 24 bolts read in one go (some accepted, two reviewed by
// the engineer), also at 1280 x 720 spread over the window (展开); the report's first page 检测结果汇总 of
// that site (through the PDF and pdftoppm, as a viewer shows it); and the start page with its recent files
// and samples.
#include "ScreenshotScene.h"

#include "base/RecentFiles.h"
#include "base/SettingsStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/StartPage.h"
#include "project/SiteReview.h"
#include "project/ui/ReviewTableModel.h"
#include "project/ui/ZelReviewWidget.h"
#include "report/ReportModelLoader.h"
#include "report/ReportPdf.h"
#include "report/ZelReportRenderer.h"
#include "samplegen/SampleReadingSet.h"
#include "samplegen/SampleSite.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

namespace {

// 24 bolts of the reading's echo model (whole, short, buried, with voids), two of them modelled
// and evaluated by the engineer.
QString writeSite(ScreenshotContext& ctx, const QString& folder)
{
    // Constant options, seed included, so each call asks for the same set of bolts whatever the
    // folder.
    samplegen::ReadingSetOptions options;
    options.bolts = 24;
    options.cables = 0;
    options.seed = 5;
    samplegen::SampleSite site;
    site.name = QStringLiteral("slope-k12");
    site.block.setText(ProjectInfoBlock::ProjectName, QStringLiteral("示例高速公路边坡锚固工程"));
    site.block.setText(ProjectInfoBlock::ItemName, QStringLiteral("K12+100至K12+400段"));
    site.block.setText(ProjectInfoBlock::ReportNo, QStringLiteral("HX-2026-0021"));
    site.block.setText(ProjectInfoBlock::TestingOrg, QStringLiteral("示例检测中心"));
    int i = 0;
    for (samplegen::ReadingPointSpec spec : samplegen::readingSetSpecs(options)) {
        // i is raised before it is used, so it counts from 1 and the names run from M01 to M24,
        // padded to two digits.
        spec.name = QStringLiteral("M%1").arg(++i, 2, 10, QLatin1Char('0'));
        samplegen::SamplePoint p;
        p.data = samplegen::makeReadingPoint(spec).data;
        // Positions are 12 m apart in rows of eight. Bolt 1 gives K12+112 in row 1, bolt 9 gives
        // K12+208 in row 2, and bolt 24 gives K12+388 in row 3, still inside the section named in
        // the block.
        p.data.testPos = QStringLiteral("K12+%1 左侧边坡 第%2排").arg(100 + 12 * i).arg((i - 1) / 8 + 1);
        site.points.append(p);
    }
    // Zero-based indexes, so these are M05 and M12. The site needs at least 12 points for them to
    // exist.
    for (int k : {4, 11}) {
        site.points[k].modelled = true;
        site.points[k].ampRatio = 0.24;
        site.points[k].compactness = 88.0f;
        site.points[k].qualityGrade = 1;
    }
    QString error;
    const QString parent = QDir(ctx.workDir()).filePath(folder);
    if (!site.write(parent, &error)) {
        ctx.setError(error);
        // A null string is the failure signal; callers test it with isEmpty() and stop, the
        // message being already set.
        return QString();
    }
    // The site name is spelled out again here, so a change to site.name above must be made in this
    // path too.
    return parent + QStringLiteral("/slope-k12/slope-k12.abp");
}

// The window with the site read and the six most certain whole bolts accepted.
bool readAndAccept(ScreenshotContext& ctx, MainWindow& window, const QString& project)
{
    if (!window.openFile(project)) {
        ctx.setError(QStringLiteral("cannot open %1").arg(project));
        return false;
    }
    window.actionFileBatchRead->trigger();
    // Must come before the rows are examined, since the loop below chooses them by the proposals
    // of the reading.
    window.finishBatchReading();
    ZelReviewWidget* review = window.reviewWidget();
    QTableView* view = review->view();
    int accepted = 0;
    // Goes from the last row upwards and stops at six, or at the top with fewer if not enough rows
    // qualify. The same r indexes the view's model and the review model, so both must keep the
    // same row order.
    for (int r = view->model()->rowCount() - 1; r >= 0 && accepted < 6; --r) {
        const ReviewRow& row = review->model()->reviewRow(r);
        // Takes only rows that have a proposal, are not already modelled and fall in the Rest
        // tier, which leaves the engineer's own two bolts out.
        if (row.bProposal && !row.bModelled && row.tier() == ReviewRow::Rest) {
            // Select without Clear adds to the selection, so the rows pile up and a single click
            // on the accept button handles them together.
            view->selectionModel()->select(
                view->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ++accepted;
        }
    }
    review->acceptButton()->click();
    // Drops the accepted rows from the selection, so the picture shows just the first row picked.
    view->clearSelection();
    view->selectRow(0);
    return true;
}

bool sceneReview(ScreenshotContext& ctx)
{
    for (const QSize size : {ScreenshotContext::windowSize(), QSize(1280, 720)}) {
        // The folder is named after the width, so each size gets a freshly written site, and rows
        // accepted in one pass do not carry over into the next.
        const QString project = writeSite(ctx, QString::number(size.width()));
        if (project.isEmpty())
            return false;
        MainWindow window;
        ScreenshotContext::showAsWindow(&window);
        window.resize(size);
        if (!readAndAccept(ctx, window, project))
            return false;
        // A third of the window for the table, as a user drags it at a glance.
        window.resizeDocks({window.reviewDock()}, {size.height() * 2 / 5}, Qt::Vertical);
        // The small screen shows the table over the whole window (展开).
        if (size.width() < ScreenshotContext::kWidth)
            window.reviewWidget()->expandButton()->click();
        // Every width other than kWidth maps to the second name, so a third size would overwrite
        // that picture unless it gets a name of its own.
        const QString name = size.width() == ScreenshotContext::kWidth
            ? QStringLiteral("review-table.png")
            : QStringLiteral("review-table-1280.png");
        if (!ctx.save(&window, name))
            return false;
    }
    return true;
}

bool sceneSummaryPage(ScreenshotContext& ctx)
{
    const QString project = writeSite(ctx, QStringLiteral("summary"));
    if (project.isEmpty())
        return false;
    {
        // The window lives only in this block and is destroyed before the report is loaded. What
        // follows works from the project path alone, not from the window's state.
        MainWindow window;
        ScreenshotContext::showAsWindow(&window);
        if (!readAndAccept(ctx, window, project))
            return false;
    }
    QStringList names;
    ReportData probe, data;
    QString error;
    if (!ReportModelLoader::loadFile(project, {}, false, probe, &error, &names)
        || !ReportModelLoader::loadFile(project, names, true, data, &error)) {
        ctx.setError(error);
        return false;
    }
    // Held by a shared pointer because the report data keeps it. It is filled and attached before
    // setReportData(), so the renderer receives the data with its summary.
    auto summary = std::make_shared<SiteSummary>();
    if (!readSiteSummary(project, PassRule(), *summary, &error)) {
        ctx.setError(error);
        return false;
    }
    data.summary = summary;
    ReportParams params = ReportParams::defaults();
    params.block = data.block;
    // Asks for the summary page, which comes first in the PDF; that is why converting page 1 alone
    // is enough below.
    params.summaryPage = true;
    ZelReportRenderer renderer;
    renderer.setParams(params);
    renderer.setReportData(data);
    const QString pdf = QDir(ctx.workDir()).filePath(QStringLiteral("summary.pdf"));
    if (!ReportPdf::write(renderer, pdf, &error)) {
        ctx.setError(error);
        return false;
    }
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
            pdf, QDir(ctx.outDir()).filePath(QStringLiteral("summary-page"))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ctx.setError(
            QStringLiteral("pdftoppm failed: %1").arg(QString::fromLocal8Bit(p.readAllStandardError())));
        return false;
    }
    return true;
}

bool sceneStartPage(ScreenshotContext& ctx)
{
    const QString bolt = ctx.sampleSite(ScreenshotContext::Site::AnchorBolt);
    const QString cable = ctx.sampleSite(ScreenshotContext::Site::AnchorCable);
    if (bolt.isEmpty() || cable.isEmpty())
        return false;
    // The entries are added before the window is built, so the start page can find them when it is
    // created.
    RecentFiles recent;
    for (const QString& f : {bolt, cable})
        recent.add(f);
    MainWindow window;
    ScreenshotContext::showAsWindow(&window);
    // No project is opened, so the window still shows its start page. The result is kept so that
    // the two entries are removed even when saving fails.
    const bool ok = ctx.save(&window, QStringLiteral("start-page.png"));
    // Takes out the same two paths that were added, so the samples do not stay among the recent
    // files.
    for (const QString& f : {bolt, cable})
        recent.remove(f);
    return ok;
}

} // namespace

static const ScreenshotScene reviewScene("review", &sceneReview);
static const ScreenshotScene summaryPageScene("summary-page", &sceneSummaryPage);
static const ScreenshotScene startPageScene("start-page", &sceneStartPage);
