// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportPdf.h"

#include "project/ProjectIo.h"
#include "report/OfficeFile.h"
#include "report/ZelReportRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace ReportPdf {

namespace {

// Draws pages into a PDF draft and puts it under its final name only after a check. write refuses
// an empty report, takes the renderer out of image mode and hands writePages a drawer. writePages
// runs the page loop with a painter on the draft's device, then commits the draft with pdfProblem
// as the check. A failure returns false, with a message in *error when the caller gave one.
QString tr(const char* text)
{
    return QCoreApplication::translate("ReportPdf", text);
}

// Qt's PDF engine writes its trailer last: a file that does not end with it was cut short.
QString pdfProblem(const QString& path, qint64 expected)
{
    QFile f(path);
    // The floor of 64 bytes also keeps the seek to expected - 32 inside the file.
    if (!f.open(QIODevice::ReadOnly) || f.size() != expected || expected < 64)
        return officefile::writeFailedText();
    f.seek(expected - 32);
    if (!f.read(32).contains("%%EOF"))
        return officefile::writeFailedText();
    return QString();
}

} // namespace

bool writePages(int pages, const QString& title, const PageDrawer& drawPage, const QString& path,
    QString* error, const std::function<void(int)>& progress, ProjectIo* io)
{
    QString message;
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QString shown = QDir::toNativeSeparators(path);
    officefile::Draft draft(path, io ? *io : ProjectIo::system());
    if (!draft.begin(&message))
        return fail(tr("无法写入PDF文件“%1”（%2）。").arg(shown, officefile::reasonText(message)));
    {
        // This block closes painter and writer before the bytes are counted and committed. The
        // painter is declared second so that it goes first, on the early returns too.
        QPdfWriter pdf(draft.device());
        pdf.setResolution(kResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        pdf.setCreator(QStringLiteral("Halvix"));
        pdf.setTitle(title);
        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(tr("无法开始绘制PDF文件“%1”。").arg(shown));
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !pdf.newPage()) {
                painter.end();
                return fail(tr("无法在PDF文件“%1”中开始第%2页。").arg(shown).arg(page + 1));
            }
            drawPage(painter, page);
            // Integer steps: three pages give 40, 70 and 100. The 100 comes before the commit, so
            // only the return value tells success.
            if (progress)
                progress(10 + 90 * (page + 1) / pages);
        }
        if (!painter.end())
            return fail(tr("无法完成PDF文件“%1”。").arg(shown));
    }
    const qint64 bytes = draft.written();
    if (!draft.commit(&message, [bytes](const QString& file) { return pdfProblem(file, bytes); }))
        return fail(tr("无法保存PDF文件“%1”（%2）。").arg(shown, officefile::reasonText(message)));
    return true;
}

bool write(ZelReportRenderer& renderer, const QString& path, QString* error,
    const std::function<void(int)>& progress, ProjectIo* io)
{
    const int pages = renderer.pageCount();
    if (pages <= 0) {
        if (error)
            *error = tr("至少要有一个模型！");
        return false;
    }
    renderer.setImageMode(false);
    return writePages(
        pages, QStringLiteral("检测报告"),
        [&renderer](QPainter& painter, int page) {
            // drawPage gets no page number, so the pass must start here, once, and the pages must
            // follow in order.
            if (page == 0)
                renderer.startPass();
            renderer.drawPage(&painter);
        },
        path, error, progress, io);
}

} // namespace ReportPdf
